#pragma once

#include "engine/canvas/Canvas.h"
#include "engine/canvas/controls/Pointer.h"
#include "engine/scene/ComponentServices.h"
#include "engine/tasks/Cancellation.h"
#include "gamedata/DataTags.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/preview/CharacterPreviewStage.h"
#include "ui/screens/trials/ScreenTrialRiderSelectionPresenter.h"

#include <map>

namespace kestrel::ui {

/// The trial rider selection, before each try of a trial: the trial's riders, the chosen one in 3D (turned by a
/// drag), its tries left, the countdown to the trial's end, and a play area that offers Play, an advert for one more
/// try, or says why neither can be had. Cancel returns to the trials.
class ScreenTrialRiderSelection final : public UIScreenOf<ScreenTrialRiderSelection>,
                                        public IWithActivationContext,
                                        public IDragHandler,
                                        public ITrialRiderSelectionView {
public:
    static constexpr DataTag Tag = DataTags::Screens::TrialRiderSelection;

    /// What the screen is opened on.
    struct ScreenContext : UIActivationContext {
        std::string TrialId;
        std::string Name; ///< The trial's shown name.
        std::string NameIdentifier;
    };

    using Dependencies =
        Needs<trials::ITrialsService&, run::IGameModeService&, economy::IRiderService&, ads::IAdService&,
              const net::INetworkService&, const IUISpritesProvider&, const economy::CharactersDataConfig&, EcsWorld&>;
    ScreenTrialRiderSelection(trials::ITrialsService& trials, run::IGameModeService& gameModes,
                              economy::IRiderService& riders, ads::IAdService& ads, const net::INetworkService& network,
                              const IUISpritesProvider& sprites, const economy::CharactersDataConfig& characters,
                              EcsWorld& ecsWorld)
        : _trials(trials),
          _gameModes(gameModes),
          _riders(riders),
          _ads(ads),
          _network(network),
          _sprites(sprites),
          _characters(characters),
          _ecsWorld(ecsWorld) {}
    /// The pattern in a template, which is only copied.
    ScreenTrialRiderSelection() = default;

    void ApplyContext(const UIActivationContext& context) override;
    void OnDrag(const PointerEvent& event) override;

    void SetTrialName(std::string_view name) override;
    void SetBanner(std::shared_ptr<Sprite> banner) override;
    void ClearRiderWidgets() override;
    void CreateRiderWidget(const TrialRiderSelectionWidget::WidgetContext& context) override;
    void UpdateRiderWidget(DataTag rider, bool selected, bool unlocked, bool spent, bool hasWatchedAd) override;
    void ShowPlayState(PlayButtonState state, std::string_view unlockRequirement) override;
    void SetTriesLeft(int tickets) override;
    void SetTimer(TimeSpan left) override;
    void SetOffline() override;
    void SetPlayInteractable(bool interactable) override;
    void SetAdInteractable(bool interactable) override;
    void ShowRider(const AssetRef& character) override;
    void ShowLadder(const TrialLadderRequest& request) override;
    void Close() override;

    [[nodiscard]] const std::string& TrialId() const { return _trialId; }
    /// Null while the screen is not shown.
    [[nodiscard]] ScreenTrialRiderSelectionPresenter* Presenter() const { return _presenter.get(); }
    [[nodiscard]] const std::map<DataTag, Ref<TrialRiderSelectionWidget>>& Widgets() const { return _widgets; }
    /// Once the shown rider stands in its greeting.
    [[nodiscard]] bool IsPreviewShown() const { return _previewCanvasGroup && _previewCanvasGroup->Alpha == 1; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    KESTREL_FIELDS_AFTER(UIScreen, _riderWidgetTemplate, _trialNameText, _unlockRequirementText, _triesLeftText,
                         _continueButton, _cancelButton, _rewardsButton, _playWithAdButton, _offlineAdButton,
                         _contentParent, _unavailablePanel, _expiredPanel, _spentRiderPanel, _triesLeftPanel, _banner,
                         _timerWidget, _timerCaption, _previewImage, _previewRimImage, _preview, _previewCanvasGroup,
                         _greetTimeout)

private:
    Task<> ShowRiderPreview(AssetRef character, CancellationToken token);
    void CancelPreview();
    void DestroyRiderWidgets(bool now);

    Ref<TrialRiderSelectionWidget> _riderWidgetTemplate;
    Ref<Label> _trialNameText;
    Ref<Label> _unlockRequirementText;
    Ref<Label> _triesLeftText;
    Ref<Button> _continueButton;
    Ref<Button> _cancelButton;
    Ref<Button> _rewardsButton;
    Ref<Button> _playWithAdButton;
    Ref<Button> _offlineAdButton;
    Ref<SceneObject> _contentParent;
    Ref<SceneObject> _unavailablePanel;
    Ref<SceneObject> _expiredPanel;
    Ref<SceneObject> _spentRiderPanel;
    Ref<SceneObject> _triesLeftPanel;
    Ref<Image> _banner;
    Ref<TimerWidget> _timerWidget;
    Ref<SceneObject> _timerCaption; ///< Says what the countdown is for, which means nothing offline.
    Ref<RawImage> _previewImage;
    Ref<RawImage> _previewRimImage;
    Ref<CharacterPreviewStage> _preview;
    Ref<CanvasGroup> _previewCanvasGroup;
    float _greetTimeout = 4; ///< Seconds to wait for the greeting before the rider is shown as it stands.

    ServiceRef<trials::ITrialsService> _trials;
    ServiceRef<run::IGameModeService> _gameModes;
    ServiceRef<economy::IRiderService> _riders;
    ServiceRef<ads::IAdService> _ads;
    ServiceRef<const net::INetworkService> _network;
    ServiceRef<const IUISpritesProvider> _sprites;
    ServiceRef<const economy::CharactersDataConfig> _characters;
    ServiceRef<EcsWorld> _ecsWorld;

    std::string _trialId;
    std::string _nameIdentifier;
    std::shared_ptr<ScreenTrialRiderSelectionPresenter> _presenter;
    std::map<DataTag, Ref<TrialRiderSelectionWidget>> _widgets;
    std::optional<CancellationSource> _previewShowing;
    std::vector<Subscription> _subscriptions;
};

} // namespace kestrel::ui
