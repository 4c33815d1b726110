#pragma once

#include "engine/canvas/controls/Controls.h"
#include "engine/scene/ComponentServices.h"
#include "gamedata/DataTags.h"
#include "run/trials/TrialsScreenContext.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/trials/ScreenTrialsPresenter.h"

#include <map>

namespace kestrel::ui {

/// The trials the player holds, one card each, opened by the trials tab of home's bar. Opened on a trial, after its
/// run, it also shows that trial's ladder above the list. The cards exist only while the screen is shown.
class ScreenTrials final : public UIScreenOf<ScreenTrials>, public IWithActivationContext {
public:
    static constexpr DataTag Tag = DataTags::Screens::Trials;
    using Context = run::TrialsScreenContext;

    using Dependencies = Needs<trials::ITrialsService&, const IUISpritesProvider&, const net::INetworkService&,
                               const net::IRemoteContentService&, profile::IProfileService&,
                               const economy::IUnlockService&, const gamedata::PlayerLadder&>;
    ScreenTrials(trials::ITrialsService& trialsService, const IUISpritesProvider& spritesProvider,
                 const net::INetworkService& networkService, const net::IRemoteContentService& remoteContentService,
                 profile::IProfileService& profileService, const economy::IUnlockService& unlockService,
                 const gamedata::PlayerLadder& levelRewards);
    /// The pattern in a template, which is only copied.
    ScreenTrials() = default;
    ~ScreenTrials() override;

    void ApplyContext(const UIActivationContext& context) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Rebuilds every card from the trials service.
    void RefreshList();
    void DestroyWidgets();
    /// Shown while there is no card, saying why.
    void RefreshEmptyNotice();
    [[nodiscard]] const std::map<std::string, Ref<TrialWidget>>& TrialWidgets() const { return _trialWidgets; }
    [[nodiscard]] Ref<TrialWidget> FindWidget(const std::string& trialId) const;
    [[nodiscard]] ScreenTrialsPresenter& Presenter() const { return *_presenter; }

    KESTREL_FIELDS_AFTER(UIScreen, _trialWidget, _contentParent, _infoButton, _emptyNotice)

private:
    Ref<TrialWidget> _trialWidget;
    Ref<SceneObject> _contentParent;
    Ref<Button> _infoButton;
    /// A label, shown while there is no trial to list.
    Ref<SceneObject> _emptyNotice;

    std::unique_ptr<ScreenTrialsPresenter> _presenter;
    std::map<std::string, Ref<TrialWidget>> _trialWidgets;
    Subscription _info;
};

} // namespace kestrel::ui
