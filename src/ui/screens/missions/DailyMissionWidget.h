#pragma once
// A card of the daily missions tab: the mission's picture, its goal, a bar of the progress made, the rewards
// (experience first) and a claim button; or, for a slot that a higher level opens, that level.

#include "core/container/DiContainer.h"
#include "engine/animation/Animator.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/scene/ComponentServices.h"
#include "missions/Mission.h"

#include <functional>
#include <map>

namespace kestrel::economy {
class IPlayerProgressionDataController;
}

namespace kestrel::ui {

class IUISpritesProvider;

/// One reward of a card: its currency's icon and the amount.
class DailyMissionRewardWidget final : public Component {
public:
    struct Context {
        std::shared_ptr<Sprite> RewardIcon;
        int RewardAmount = 0;
    };

    void ApplyContext(const Context& context);
    /// Where the reward flies from when it is paid.
    [[nodiscard]] Vec3 RewardPosition() const;

    KESTREL_FIELDS(_rewardIcon, _rewardAmountLabel)

private:
    Ref<Image> _rewardIcon;
    Ref<Label> _rewardAmountLabel;
};

/// Shows one daily mission. The card only presents: it hands a claim to the tab's action, which claims through the
/// daily missions service, and pays the experience and rewards inside that claim, so that they are paid exactly when
/// the mission was claimed and one profile write holds both.
class DailyMissionWidget final : public Component {
public:
    /// Claims the mission, paying through the grant first; true when it was claimed.
    using ClaimAction = std::function<bool(DataTag missionId, const missions::MissionGrant& grant)>;

    using Dependencies = Needs<economy::IPlayerProgressionDataController&, const IUISpritesProvider&>;
    DailyMissionWidget(economy::IPlayerProgressionDataController& progression, const IUISpritesProvider& sprites)
        : _playerProgressionDataController(progression), _spritesProvider(sprites) {}
    /// The pattern in a template, which is only copied.
    DailyMissionWidget() = default;

    void UpdateWidget(const missions::MissionSnapshot& mission, std::shared_ptr<Sprite> sprite, ClaimAction onClaim);
    /// A slot opened while the tab is shown: its new mission, from the start.
    void UnlockWidget(const missions::MissionSnapshot& mission, std::shared_ptr<Sprite> sprite, ClaimAction onClaim);
    void SetWidgetAsLockedWithRequiredPlayerLevel(int playerLevel);
    void SetEmpty();

    /// The claim button's tap; nothing unless the mission is ready to be claimed.
    void OnClaimClicked();

    [[nodiscard]] bool IsReadyToBeClaimed() const { return _isReadyToBeClaimed; }
    [[nodiscard]] bool IsLocked() const { return _locked; }
    [[nodiscard]] DataTag MissionId() const { return _mission.Id(); }
    [[nodiscard]] const std::map<DataTag, Ref<DailyMissionRewardWidget>>& RewardWidgets() const {
        return _dailyMissionRewardWidgets;
    }

    void OnEnable() override;
    void OnDisable() override;

    KESTREL_FIELDS(_missionImage, _descriptionText, _progressText, _claimButtonText, _lockedPlayerLevelRequiredText,
                   _missionContent, _lockedContent, _completedBar, _progressBar, _claimedMark, _breadCrumb,
                   _progressSlider, _claimButton, _rewardsContainer, _dailyMissionRewardWidget, _animator)

private:
    void SetupWidget(const missions::MissionSnapshot& mission, std::shared_ptr<Sprite> sprite, ClaimAction onClaim);
    void SetMissionState(int progress, int goal, bool completed, bool claimed);
    void SetProgressUI(int progress, int goal);
    void StateClaim();
    void ShowRewards(bool shown);
    void ClearRewards();
    Ref<DailyMissionRewardWidget> AddReward(DataTag currency, int amount);
    /// Flies the experience and each reward from its widget into the top bar.
    void PresentRewards(const missions::MissionSnapshot& mission);
    void Trigger(std::string_view state);

    Ref<Image> _missionImage;
    Ref<Label> _descriptionText;
    Ref<Label> _progressText;
    Ref<Label> _claimButtonText;
    Ref<Label> _lockedPlayerLevelRequiredText;
    Ref<SceneObject> _missionContent; ///< Everything of an open slot.
    Ref<SceneObject> _lockedContent;  ///< What a locked slot shows instead.
    Ref<SceneObject> _completedBar;
    Ref<SceneObject> _progressBar;
    Ref<SceneObject> _claimedMark;
    Ref<SceneObject> _breadCrumb;
    Ref<Slider> _progressSlider;
    Ref<Button> _claimButton;
    Ref<SceneObject> _rewardsContainer;
    Ref<DailyMissionRewardWidget> _dailyMissionRewardWidget;
    Ref<Animator> _animator;

    ServiceRef<economy::IPlayerProgressionDataController> _playerProgressionDataController;
    ServiceRef<const IUISpritesProvider> _spritesProvider;
    std::map<DataTag, Ref<DailyMissionRewardWidget>> _dailyMissionRewardWidgets;
    std::vector<Ref<DailyMissionRewardWidget>> _rewardWidgets; ///< Every one made, in order.
    missions::MissionSnapshot _mission;
    ClaimAction _onClaimAction;
    bool _isReadyToBeClaimed = false;
    bool _locked = false;
    Subscription _click;
};

} // namespace kestrel::ui
