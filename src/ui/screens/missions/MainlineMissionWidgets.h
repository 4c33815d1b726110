#pragma once
// The mainline tab's parts: a set of missions with its header, its polaroid, claimed once the whole set is, and two
// strips of rewards (those of its missions and that of the set); and one mission of a set.

#include "engine/animation/Animator.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "missions/mainline/MainlineMissionSet.h"

#include <functional>

namespace kestrel::economy {
class ICurrencyConfig;
}

namespace kestrel::ui {

class IUISpritesProvider;

enum class MissionWidgetState { InProgress, Completed, Claimed };

/// One reward of a strip: an amount in its currency's colour, and the currency's icon.
class MissionRewardWidget final : public Component {
public:
    struct Context {
        std::string Text;
        Color Color = Color::White;
        std::shared_ptr<Sprite> Icon;
    };

    void SetContext(const Context& context);

    KESTREL_FIELDS(_rewardText, _rewardImage)

private:
    Ref<Label> _rewardText;
    Ref<Image> _rewardImage;
};

/// A strip of rewards under a header, replaced by a "claimed" line once the set is claimed.
class MainlineMissionRewardsWidget final : public Component {
public:
    struct Context {
        std::string HeaderText;
        std::vector<MissionRewardWidget::Context> MissionRewardContexts;
        missions::MainlineMissionSet::State MissionSetState = missions::MainlineMissionSet::State::InProgress;
    };

    void SetContext(const Context& context);
    void SetState(missions::MainlineMissionSet::State state);
    [[nodiscard]] int RewardCount() const { return static_cast<int>(_rewardInstances.size()); }

    KESTREL_FIELDS(_headerText, _content, _claimedText, _rewardContent, _rewardTemplate)

private:
    Ref<Label> _headerText;
    Ref<SceneObject> _content;
    Ref<SceneObject> _claimedText;
    Ref<SceneObject> _rewardContent;
    Ref<MissionRewardWidget> _rewardTemplate;
    std::vector<Ref<SceneObject>> _rewardInstances;
};

/// One mission of a set: its goal, a bar, and a claim button while it waits to be claimed.
class MainlineMissionWidget final : public Component {
public:
    struct Context {
        MissionWidgetState State = MissionWidgetState::InProgress;
        std::string Description;
        std::string ClaimText;
        std::string ProgressText;
        int AmountToComplete = 0;
        int Progress = 0;
        std::shared_ptr<Sprite> LockedSprite;
        std::function<void()> OnClaimCallback;
    };

    void SetContext(Context context);
    void PlayClaimAnimation();
    [[nodiscard]] MissionWidgetState State() const { return _state; }
    /// The claim button's tap.
    void OnClaimClicked();

    void OnEnable() override;
    void OnDisable() override;

    KESTREL_FIELDS(_iconLocked, _iconUnlocked, _description, _animator, _progressSlider, _progressText, _claimButton,
                   _claimButtonText, _claimedMark)

private:
    void SetState(MissionWidgetState state);

    Ref<Image> _iconLocked;
    Ref<Image> _iconUnlocked;
    Ref<Label> _description;
    Ref<Animator> _animator;
    Ref<Slider> _progressSlider;
    Ref<Label> _progressText;
    Ref<Button> _claimButton;
    Ref<Label> _claimButtonText;
    Ref<SceneObject> _claimedMark;
    MissionWidgetState _state = MissionWidgetState::InProgress;
    std::function<void()> _onClaimCallback;
    Subscription _click;
};

/// One set of the mainline missions. Its polaroid is covered while the set is in progress, can be tapped once every
/// mission of it is claimed, and shows its picture once the set is claimed.
class MainlineMissionSetWidget final : public Component {
public:
    using State = missions::MainlineMissionSet::State;

    struct Context {
        std::string HeaderText;
        std::string PolaroidText;
        State MissionSetState = State::InProgress;
        std::shared_ptr<Sprite> PolaroidSprite;
        std::function<void(Vec3 from)> OnClickCallback;
        std::vector<MissionRewardWidget::Context> MissionsRewardContexts;
        std::vector<MissionRewardWidget::Context> MissionSetRewardContexts;
    };

    void SetContext(Context context);
    void SetState(State state);
    void RefreshCurrentState() { SetState(_currentState); }
    /// A mission widget in the list of the set, built through the container of `contextSceneObject`.
    Ref<MainlineMissionWidget> InstantiateWidget(const SceneObject& contextSceneObject);
    void SetActive(bool active) { Object().SetActive(active); }
    [[nodiscard]] State CurrentState() const { return _currentState; }
    /// The polaroid's tap.
    void OnPolaroidClicked();

    void OnEnable() override;
    void OnDisable() override;

    KESTREL_FIELDS(_headerText, _missionWidgetTemplate, _missionsContent, _polaroidText, _polaroidImage, _polaroid,
                   _polaroidCover, _polaroidBreadcrumb, _polaroidButton, _polaroidRewardStart, _polaroidAnimator,
                   _horizontalTear, _missionsRewardsWidget, _missionSetRewardsWidget)

private:
    Ref<Label> _headerText;
    Ref<MainlineMissionWidget> _missionWidgetTemplate;
    Ref<SceneObject> _missionsContent;
    Ref<Label> _polaroidText;
    Ref<Image> _polaroidImage;
    Ref<SceneObject> _polaroid;
    Ref<SceneObject> _polaroidCover; ///< Hides the picture until the set is claimed.
    Ref<SceneObject> _polaroidBreadcrumb;
    Ref<Button> _polaroidButton;
    Ref<SceneObject> _polaroidRewardStart; ///< Where the set's rewards fly from.
    Ref<Animator> _polaroidAnimator;
    Ref<SceneObject> _horizontalTear;
    Ref<MainlineMissionRewardsWidget> _missionsRewardsWidget;
    Ref<MainlineMissionRewardsWidget> _missionSetRewardsWidget;
    State _currentState = State::InProgress;
    std::function<void(Vec3)> _onClaimCallback;
    Subscription _click;
};

/// Builds what the mission and reward widgets show.
namespace MissionWidgetsHelper {

[[nodiscard]] MissionWidgetState GetState(const missions::MissionSnapshot& mission);
[[nodiscard]] std::string GetClaimedText(MissionWidgetState state);
[[nodiscard]] MainlineMissionWidget::Context GetContext(const missions::MissionSnapshot& mission,
                                                        std::shared_ptr<Sprite> missionLockedSprite,
                                                        std::function<void()> onClickCallback);
/// One context per reward, in order; then, when `xp` is given, one for experience.
[[nodiscard]] std::vector<MissionRewardWidget::Context> GetContexts(std::span<const gamedata::Reward> rewards,
                                                                    std::optional<int> xp,
                                                                    const economy::ICurrencyConfig& currencyConfig,
                                                                    const IUISpritesProvider& sprites);
/// The rewards of the set's first mission with its experience; empty for a set without missions.
[[nodiscard]] std::vector<MissionRewardWidget::Context>
GetMissionsRewardContexts(const missions::MainlineMissionSet& set, const economy::ICurrencyConfig& currencyConfig,
                          const IUISpritesProvider& sprites);
[[nodiscard]] std::vector<MissionRewardWidget::Context>
GetMissionSetRewardContexts(const missions::MainlineMissionSet& set, const economy::ICurrencyConfig& currencyConfig,
                            const IUISpritesProvider& sprites);

} // namespace MissionWidgetsHelper

} // namespace kestrel::ui
