#pragma once

#include "core/container/DiContainer.h"
#include "engine/animation/Animation.h"
#include "engine/scene/ComponentServices.h"
#include "ui/screens/missions/DailyMissionWidget.h"
#include "ui/screens/missions/MissionTabs.h"

#include <deque>
#include <map>

namespace kestrel::ads {
class IAdService;
}
namespace kestrel::missions {
class IDailyMissionsService;
}
namespace kestrel::profile {
class IProfileService;
}

namespace kestrel::ui {

/// The daily missions: a card for each, then a locked card for each slot that a higher level opens. It counts down to
/// the day's new missions by the server's clock, and replaces them when that time comes; without a connection or a
/// server time it says so and replaces nothing. Once a day, with enough missions claimed, a video brings new ones.
class TabDailyMissions final : public UITab {
public:
    using Dependencies =
        Needs<missions::IDailyMissionsService&, profile::IProfileService&, ads::IAdService&, const IUISpritesProvider&>;
    TabDailyMissions(missions::IDailyMissionsService& service, profile::IProfileService& profileService,
                     ads::IAdService& adService, const IUISpritesProvider& spritesProvider)
        : _dailyMissionsService(service),
          _profileService(profileService),
          _adService(adService),
          _spritesProvider(spritesProvider) {}
    /// The pattern in a template, which is only copied.
    TabDailyMissions() = default;

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    /// The cards of open slots by mission, and the locked cards in order.
    [[nodiscard]] const std::map<DataTag, Ref<DailyMissionWidget>>& MissionWidgets() const { return _unlockedWidgets; }
    [[nodiscard]] const std::deque<Ref<DailyMissionWidget>>& LockedWidgets() const { return _lockedWidgets; }
    [[nodiscard]] bool IsRefreshOffered() const { return _refreshWithAdsButton->Object().ActiveSelf(); }
    void OnRefreshDailyMissionsWithAd();

    KESTREL_FIELDS(_timerCountText, _timerDescriptionText, _refreshWithAdsButton, _content, _missionWidget,
                   _blackoutAnimationEffect)

private:
    void RebuildMissionWidgets();
    void MarkResetSeen();
    void UpdateRefreshMissionsWithAdsButton();
    /// Keeps the list clear of the button for new missions while it is shown.
    void FitListAboveRefreshButton();
    [[nodiscard]] Ref<DailyMissionWidget> MakeWidget();
    [[nodiscard]] std::shared_ptr<Sprite> MissionSprite(DataTag missionId) const;
    bool OnMissionClaimed(DataTag missionId, const missions::MissionGrant& grant);

    Ref<Label> _timerCountText;
    Ref<Label> _timerDescriptionText;
    Ref<Button> _refreshWithAdsButton;
    Ref<SceneObject> _content;
    Ref<DailyMissionWidget> _missionWidget;
    Ref<Animation> _blackoutAnimationEffect;

    ServiceRef<missions::IDailyMissionsService> _dailyMissionsService;
    ServiceRef<profile::IProfileService> _profileService;
    ServiceRef<ads::IAdService> _adService;
    ServiceRef<const IUISpritesProvider> _spritesProvider;
    std::map<DataTag, Ref<DailyMissionWidget>> _unlockedWidgets;
    std::vector<Ref<DailyMissionWidget>> _order; ///< Every card, in the order of the list.
    std::deque<Ref<DailyMissionWidget>> _lockedWidgets;
    Subscription _refreshClick;
    int _builtForReset = -1;        ///< The service's count of resets that the cards show.
    std::optional<bool> _wasOnline; ///< Whether the game was online at the last frame.
    bool _adRunning = false;
};

} // namespace kestrel::ui
