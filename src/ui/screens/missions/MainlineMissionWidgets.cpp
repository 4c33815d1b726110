/*
 * Draws mainline mission sets: single missions, strips of rewards and the polaroid that stands for
 * the whole set. The helpers at the end turn snapshots and configs into contexts, SetContext
 * copies a context into the controls, and SetState then chooses what is visible and which
 * animation plays. The widgets remember their state, and a mission widget applies it again when it
 * is enabled. Claims leave through stored callbacks, and a click handler does not change the state
 * itself, so the owner has to set the claimed look afterwards.
 */
#include "ui/screens/missions/MainlineMissionWidgets.h"

#include "core/container/SceneObjectContext.h"
#include "economy/rewards/RewardConfigs.h"
#include "gamedata/DataTags.h"
#include "ui/localization/CountFormat.h"
#include "ui/localization/LocalizationHelper.h"
#include "ui/screens/missions/MissionsStrings.h"
#include "ui/sprites/UISpritesProvider.h"

namespace kestrel::ui {

namespace {

/// Where the polaroid stands among the set's parts: above the reward strips once it shows its picture.
constexpr int PolaroidAboveRewardsIndex = 1;
constexpr int PolaroidBelowRewardsIndex = 4;

// Widgets without an animator are allowed: they change their visible parts and skip the pose.
void Play(const Ref<Animator>& animator, std::string_view state) {
    if (animator) {
        animator->Play(AnimatorId(state));
    }
}

} // namespace

void MissionRewardWidget::SetContext(const Context& context) {
    _rewardText->SetText(context.Text);
    _rewardText->Tint = context.Color;
    _rewardImage->Sprite = context.Icon;
}

// Replaces the whole strip on each call: the old copies are destroyed and one is made from the
// template for each reward, in the order given.
void MainlineMissionRewardsWidget::SetContext(const Context& context) {
    _headerText->SetText(context.HeaderText);
    for (const Ref<SceneObject>& reward : _rewardInstances) {
        if (reward) {
            Destroy(*reward);
        }
    }
    _rewardInstances.clear();
    for (const MissionRewardWidget::Context& reward : context.MissionRewardContexts) {
        const Ref<SceneObject> instance = Instantiate(_rewardTemplate->Object(), _content);
        instance->SetLocalScale(Vec3(1));
        // Switched on explicitly, so that the copy shows even when the template itself is kept
        // inactive.
        instance->SetActive(true);
        instance->GetComponent<MissionRewardWidget>()->SetContext(reward);
        _rewardInstances.push_back(instance);
    }
    // Comes last because SetState goes through _rewardInstances; called earlier, it would miss the
    // copies just made.
    SetState(context.MissionSetState);
}

// Splits the three set states in two: InProgress and Completed both show the header and rewards,
// while Claimed swaps them for the claimed text.
void MainlineMissionRewardsWidget::SetState(missions::MainlineMissionSet::State state) {
    const bool open = state != missions::MainlineMissionSet::State::Claimed;
    _headerText->Object().SetActive(open);
    _rewardContent->SetActive(open);
    for (const Ref<SceneObject>& reward : _rewardInstances) {
        if (reward) {
            reward->SetActive(open);
        }
    }
    _claimedText->SetActive(!open);
}

void MainlineMissionWidget::SetContext(Context context) {
    _progressSlider->SetMinValue(0);
    // Goal before progress, so that the value is placed in the new range and not in that of the
    // context before.
    _progressSlider->SetMaxValue(static_cast<float>(context.AmountToComplete));
    _progressSlider->SetValueWithoutNotify(static_cast<float>(context.Progress));
    _progressText->SetText(context.ProgressText);
    _claimButtonText->SetText(context.ClaimText);
    _iconLocked->Sprite = context.LockedSprite;
    _description->SetText(context.Description);
    _onClaimCallback = std::move(context.OnClaimCallback);
    SetState(context.State);
}

// Each state has its own control: the bar and its text for InProgress, the button for Completed,
// the mark for Claimed. The icon has two forms, and a completed mission keeps the locked one until
// it is claimed.
void MainlineMissionWidget::SetState(MissionWidgetState state) {
    _state = state;
    _progressSlider->Object().SetActive(state == MissionWidgetState::InProgress);
    _progressText->Object().SetActive(state == MissionWidgetState::InProgress);
    _claimButton->Object().SetActive(state == MissionWidgetState::Completed);
    _claimedMark->SetActive(state == MissionWidgetState::Claimed);
    _iconUnlocked->Object().SetActive(state == MissionWidgetState::Claimed);
    _iconLocked->Object().SetActive(state != MissionWidgetState::Claimed);
    switch (state) {
    case MissionWidgetState::InProgress:
        Play(_animator, "InProgress");
        break;
    case MissionWidgetState::Completed:
        Play(_animator, "Completed");
        break;
    case MissionWidgetState::Claimed:
        Play(_animator, "Claimed");
        break;
    }
}

// SetState already plays the resting Claimed pose, so Claim has to be played after it to be the
// one seen. As _state is then Claimed, hiding and showing the widget returns to the resting pose
// and does not repeat the claim.
void MainlineMissionWidget::PlayClaimAnimation() {
    SetState(MissionWidgetState::Claimed);
    _claimButtonText->SetText(MissionWidgetsHelper::GetClaimedText(MissionWidgetState::Claimed));
    Play(_animator, "Claim");
}

void MainlineMissionWidget::OnClaimClicked() {
    // The state check makes further taps harmless once the owner has moved the widget to Claimed;
    // until then each tap calls the callback again.
    if (_state == MissionWidgetState::Completed && _onClaimCallback) {
        _onClaimCallback();
    }
}

void MainlineMissionWidget::OnEnable() {
    _click = _claimButton->Clicked.Subscribe([this] { OnClaimClicked(); });
    // The animator forgets its pose while the widget is hidden.
    SetState(_state);
}

void MainlineMissionWidget::OnDisable() {
    _click.Reset();
}

void MainlineMissionSetWidget::SetContext(Context context) {
    _headerText->SetText(context.HeaderText);
    _polaroidImage->Sprite = context.PolaroidSprite;
    _polaroidText->SetText(context.PolaroidText);
    // The braces fill the strip's context by position: header, rewards, state. Both strips get the
    // state of the set, not of a single mission, so they turn to their claimed text together.
    _missionsRewardsWidget->SetContext({Localization::GetString(MissionsStrings::MissionsRewardsHeader),
                                        std::move(context.MissionsRewardContexts), context.MissionSetState});
    _missionSetRewardsWidget->SetContext({Localization::GetString(MissionsStrings::MissionSetRewardsHeader),
                                          std::move(context.MissionSetRewardContexts), context.MissionSetState});
    SetState(context.MissionSetState);
    _onClaimCallback = std::move(context.OnClickCallback);
}

// Shows the picture once the set is claimed and the cover until then. Completed is the state that
// asks for a tap, with the breadcrumb on and the button enabled.
void MainlineMissionSetWidget::SetState(State state) {
    _currentState = state;
    _polaroidImage->Object().SetActive(state == State::Claimed);
    _polaroidCover->SetActive(state != State::Claimed);
    _polaroidBreadcrumb->SetActive(state == State::Completed);
    // This is what keeps taps out in the other states, because OnPolaroidClicked does not look at
    // _currentState.
    _polaroidButton->Interactable = state == State::Completed;
    // Moves the polaroid among its siblings: index 1 when claimed, 4 in the two states before.
    _polaroid->SetSiblingIndex(state == State::Claimed ? PolaroidAboveRewardsIndex : PolaroidBelowRewardsIndex);
    switch (state) {
    case State::InProgress:
        Play(_polaroidAnimator, "Locked");
        break;
    case State::Completed:
        Play(_polaroidAnimator, "Completed");
        break;
    case State::Claimed:
        Play(_polaroidAnimator, "Claimed");
        break;
    }
    _missionsRewardsWidget->SetState(state);
}

// Adds one mission widget to the set and returns it without a context; the caller has to call
// SetContext on it.
Ref<MainlineMissionWidget> MainlineMissionSetWidget::InstantiateWidget(const SceneObject& contextSceneObject) {
    const Ref<SceneObject> widget =
        core::DIHelpers::InstantiateWithContext(contextSceneObject, _missionWidgetTemplate->Object(), _missionsContent);
    widget->SetLocalScale(Vec3(1));
    widget->SetActive(true);
    // Counted after the new widget is in: with two children the tear stays hidden, and the third
    // turns it on.
    _horizontalTear->SetActive(_missionsContent->ChildCount() > 2);
    return widget->GetComponent<MainlineMissionWidget>();
}

void MainlineMissionSetWidget::OnPolaroidClicked() {
    // Without a start object there is no position to hand over, so the tap does not claim at all.
    if (_onClaimCallback && _polaroidRewardStart) {
        _onClaimCallback(_polaroidRewardStart->Position());
    }
}

void MainlineMissionSetWidget::OnEnable() {
    _click = _polaroidButton->Clicked.Subscribe([this] { OnPolaroidClicked(); });
    // Worked out again here, since the number of children may have changed since the last widget
    // was made.
    _horizontalTear->SetActive(_missionsContent->ChildCount() > 2);
    RefreshCurrentState();
}

void MainlineMissionSetWidget::OnDisable() {
    _click.Reset();
}

namespace MissionWidgetsHelper {

// Completion is tested first, so a claimed flag on an unfinished mission has no effect and gives
// InProgress.
MissionWidgetState GetState(const missions::MissionSnapshot& mission) {
    if (mission.IsComplete()) {
        return mission.IsClaimed() ? MissionWidgetState::Claimed : MissionWidgetState::Completed;
    }
    return MissionWidgetState::InProgress;
}

// InProgress gets the claim wording too, which is ready on the button when the mission completes.
std::string GetClaimedText(MissionWidgetState state) {
    return Localization::GetString(state == MissionWidgetState::Claimed ? MissionsStrings::RewardClaimed
                                                                        : MissionsStrings::RewardClaim);
}

MainlineMissionWidget::Context GetContext(const missions::MissionSnapshot& mission,
                                          std::shared_ptr<Sprite> missionLockedSprite,
                                          std::function<void()> onClickCallback) {
    // Worked out once, so that the state and the claim text in the context cannot disagree.
    const MissionWidgetState state = GetState(mission);
    return {.State = state,
            .Description = LocalizationHelper::GetStringFormat(
                Format(MissionsStrings::Description, mission.Data.LocalizationId.Text()),
                ToText(mission.Data.AmountToComplete, "N0")),
            .ClaimText = GetClaimedText(state),
            .ProgressText = CountFormat(mission.Progress.Progress, mission.Data.AmountToComplete),
            .AmountToComplete = mission.Data.AmountToComplete,
            .Progress = mission.Progress.Progress,
            .LockedSprite = std::move(missionLockedSprite),
            .OnClaimCallback = std::move(onClickCallback)};
}

// Makes one entry for each reward in the order given, then one for the experience. Two rewards and
// an xp of 50 give three entries, the last reading "50".
std::vector<MissionRewardWidget::Context> GetContexts(std::span<const gamedata::Reward> rewards, std::optional<int> xp,
                                                      const economy::ICurrencyConfig& currencyConfig,
                                                      const IUISpritesProvider& sprites) {
    std::vector<MissionRewardWidget::Context> contexts;
    const auto add = [&](DataTag currency, int value) {
        const economy::CurrencyReference& reference = currencyConfig.GetCurrencyConfig(currency);
        contexts.push_back({Format("{0}", value), reference.Color, sprites.GetSprite(reference.Icon)});
    };
    for (const gamedata::Reward& reward : rewards) {
        add(reward.RewardType, reward.Value);
    }
    // Tests whether a value is there, not its size: an xp of 0 still gets an entry, and nullopt
    // gets none.
    if (xp) {
        add(DataTags::PlayerStats::XP, *xp);
    }
    return contexts;
}

// Reads the first mission alone and lets it stand for the whole set, so a later mission that pays
// something else would not show here. A set without missions gives an empty list.
std::vector<MissionRewardWidget::Context> GetMissionsRewardContexts(const missions::MainlineMissionSet& set,
                                                                    const economy::ICurrencyConfig& currencyConfig,
                                                                    const IUISpritesProvider& sprites) {
    const std::optional<missions::MissionSnapshot> first = set.TryGetFirstMission();
    if (!first) {
        return {};
    }
    return GetContexts(first->Data.Rewards, first->Data.XP, currencyConfig, sprites);
}

std::vector<MissionRewardWidget::Context> GetMissionSetRewardContexts(const missions::MainlineMissionSet& set,
                                                                      const economy::ICurrencyConfig& currencyConfig,
                                                                      const IUISpritesProvider& sprites) {
    // The set's own reward carries no separate experience value, hence nullopt.
    return GetContexts(set.MissionSetRewards, std::nullopt, currencyConfig, sprites);
}

} // namespace MissionWidgetsHelper

} // namespace kestrel::ui
