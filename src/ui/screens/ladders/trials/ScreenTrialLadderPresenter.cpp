/*
 * Runs the trial ladder: it turns a trial into rungs and a score bar, plays the climb from the
 * previous total to the new one, and handles claims, tooltips and the ways out. Present comes
 * first; it builds everything at the previous total and then arms the climb, which Tick advances
 * until it ends or is stopped. Rungs, their states and the bar's marks share one index, the step's
 * place in the trial, and SetRungState keeps them in agreement. The stored trial id gates claiming
 * and continuing, and is empty when the trial was not found.
 */
#include "ui/screens/ladders/trials/ScreenTrialLadderPresenter.h"

#include "core/logging/Logs.h"
#include "economy/boards/BoardService.h"
#include "economy/boxes/MysteryBoxes.h"
#include "economy/rewards/RewardConfigs.h"
#include "economy/rewards/RewardService.h"
#include "economy/riders/RiderRoster.h"
#include "engine/base/Math.h"
#include "gamedata/Currencies.h"
#include "run/track/themes/Districts.h"
#include "trials/ITrialsService.h"
#include "ui/library/UITransition.h"
#include "ui/localization/LocalizationHelper.h"
#include "ui/screens/ladders/trials/ScreenTrialLadder.h"
#include "ui/screens/rewards/RewardContexts.h"
#include "ui/screens/rewards/RewardSequence.h"
#include "ui/screens/trials/TrialScreenLinks.h"
#include "ui/screens/trials/TrialsStrings.h"
#include "ui/sprites/UISpritesProvider.h"

#include <cmath>

namespace kestrel::ui {
namespace {

using BarState = TrialLadderProgressBarWidget::WidgetState;

// Keeps the order of the steps, so that threshold i, rung i and mark i belong to the same step.
std::vector<gamedata::LadderStep> Thresholds(std::span<const trials::TrialLadderStep> steps) {
    std::vector<gamedata::LadderStep> thresholds;
    for (const trials::TrialLadderStep& step : steps) {
        thresholds.push_back({.Id = step.LadderStepId, .Score = step.Score, .ScoreText = step.ScoreText});
    }
    return thresholds;
}

// Under the default rounding mode std::nearbyint takes a half to its even neighbour, so 2.5 gives
// 2 and 3.5 gives 4.
int RoundHalfToEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

// For a ladder of 3000 in a viewport of 1000, height 1000 gives -(1000 - 150) = -850. Height 100
// falls below the range and gives 0, and height 2900 is held at -2000.
float TrialLadderScrollPosition(float height, float ladderHeight, float viewportHeight) {
    // std::clamp requires an upper bound that is not below the lower one, so a ladder shorter than
    // its viewport gets 0 here and does not scroll.
    const float maximum = std::max(ladderHeight - viewportHeight, 0.0f);
    return -std::clamp(height - viewportHeight * TrialLadderPointerRoom, 0.0f, maximum);
}

// The screen creates its presenter from its own constructor, so the screen reference may only be
// stored here, not used. The services are held by reference and have to outlive the presenter,
// while the transition and the reward sequence are shared and kept alive by it.
ScreenTrialLadderPresenter::ScreenTrialLadderPresenter(ScreenTrialLadder& screen, DiContainer& container)
    : _screen(screen),
      _container(container),
      _trialsService(container.Get<trials::ITrialsService>()),
      _rewardService(container.Get<economy::IRewardService>()),
      _mysteryBoxProvider(container.Get<economy::IMysteryBoxProvider>()),
      _description(container.Get<TrialLadderDescription>()),
      _transition(container.Resolve<UITransition>()),
      _rewardSequence(container.Resolve<RewardSequence>()) {}

// A climb left from an earlier call is dropped first, since its heights belong to the old ladder.
// The new ladder is built before the climb is armed because PresentProgress reads its heights from
// the bar that BuildLadder sets up.
void ScreenTrialLadderPresenter::Present(const std::string& trialId) {
    _interpolation.reset();
    const std::optional<trials::Trial> trial = _trialsService.TryGetTrial(trialId);
    if (!trial) {
        // The ladder stays as it was, and its buttons do nothing.
        _trialId.clear();
        return;
    }
    _trialId = trialId;
    _screen.SetScoreText(trial->PreviousProgress);
    BuildLadder(*trial, trial->PreviousProgress, trial->Progress);
    if (trial->Progress > trial->PreviousProgress) {
        PresentProgress(trial->PreviousProgress, trial->Progress);
        // The previous total becomes the current one, so the climb is shown once.
        _trialsService.SetProgress(trialId, trial->Progress);
    }
}

// Rungs are set by the previous total even when the new one is higher, so that the climb has
// something to unlock. With steps at 100, 200 and 300, a previous total of 100 and a new one of
// 250, the first starts as available and the others as locked; Tick later frees the second, and
// the third stays locked.
void ScreenTrialLadderPresenter::BuildLadder(const trials::Trial& trial, int previousScore, int highScore) {
    const TrialLadderBuilder builder({.Description = _description,
                                      .Characters = _container.Get<economy::CharactersDataConfig>(),
                                      .Districts = _container.Get<run::IDistrictDataProvider>(),
                                      .Boards = _container.Get<economy::IBoardService>(),
                                      .Sprites = _container.Get<IUISpritesProvider>(),
                                      .RiderLadderRewards = _container.Get<economy::IRiderLadderRewardConfig>()},
                                     _screen.Object());

    TrialLadderProgressBar& bar = _screen.ProgressBar();
    const Ref<SceneObject>& content = _screen.ContentParent();
    // The bar stands among the rungs and stays.
    const Ref<UIRect>& keep = _screen.ProgressBarRect();
    // The rungs of the ladder shown before have to go, or they would stand among the new ones.
    // Without a bar rect to keep, every child is removed.
    for (const Ref<SceneObject>& child : content->Children()) {
        if (!keep || child.Get() != &keep->Object()) {
            DestroyImmediate(child);
        }
    }

    _rungs = builder.CreateLadder(trial.LadderSteps, content, LadderType::Trials);
    // Has to be as long as the rungs, because SetRungState checks its index against the rungs
    // alone before it writes a state.
    _states.assign(_rungs.size(), RewardState::None);
    for (std::size_t i = 0; i < _rungs.size(); ++i) {
        LadderStepInstance& rung = _rungs[i];
        if (rung.Button) {
            // The bindings capture this presenter by plain pointer, so a button must not call them
            // after the presenter is gone.
            rung.Button->SetBindings([this](TrialLadderButtonWidget& button, const std::string& id,
                                            std::span<const gamedata::Reward> r) { OnClaim(button, id, r); },
                                     [this](TrialLadderButtonWidget& button, const std::string& id,
                                            const gamedata::Reward& reward) { OnTooltip(button, id, reward); });
        }
    }

    const std::vector<gamedata::LadderStep> thresholds = Thresholds(trial.LadderSteps);
    bar.Build(thresholds, previousScore, highScore, [this](const AssetRef& sound) { _screen.PlayAudio(sound); });
    for (std::size_t i = 0; i < _rungs.size(); ++i) {
        const trials::TrialLadderStep& step = _rungs[i].Step;
        // A recorded claim wins over the comparison of scores. A step whose score equals the total
        // counts as reached.
        const bool claimed = std::ranges::find(*trial.RewardsClaimed, step.LadderStepId) != trial.RewardsClaimed->end();
        SetRungState(i, claimed                      ? RewardState::Claimed
                        : previousScore < step.Score ? RewardState::Locked
                                                     : RewardState::Available);
    }

    // Set before the ScrollTo below, which limits the scroll by this height. A padding of 40 and
    // five steps of 200 give 1040.
    _ladderHeight = _screen.LadderPadding() + static_cast<float>(bar.ElementHeight() * _rungs.size());
    _screen.ContentParent()->GetComponent<UIRect>()->RebuildLayout();
    ScrollTo(bar.CalculateScoreToHeight(previousScore));
}

// Works out once what stays the same during the climb, and leaves both timers at 0. The bar must
// already be built for these scores to have heights.
void ScreenTrialLadderPresenter::PresentProgress(int previousScore, int newScore) {
    _previousScore = previousScore;
    TrialLadderProgressBar& bar = _screen.ProgressBar();
    TrialLadderScoreInterpolation climb;
    climb.CurrentScore = previousScore;
    climb.NewScore = newScore;
    climb.FromHeight = bar.CalculateScoreToHeight(previousScore);
    climb.ToHeight = bar.CalculateScoreToHeight(newScore);
    climb.Duration = _description.PresentationDuration;
    // With a duration of 2 seconds the factor is 0.5, so a frame of 0.1 seconds advances the climb
    // by 0.05. A duration of zero or less takes the factor 1, which avoids a division by zero and
    // makes the climb last one second.
    climb.DurationDiv = climb.Duration > 0 ? 1 / climb.Duration : 1;
    climb.HeightDelta = climb.ToHeight - climb.FromHeight;
    climb.ScoreDelta = newScore - previousScore;
    climb.DelayDuration = _description.PresentationDelay;
    climb.AnimationCurve = _description.PresentationAnimationCurve;
    _interpolation = std::move(climb);
}

// While the transition is not hidden, neither the delay nor the climb uses up any time. After the
// delay, each frame moves the bar, the scroll position and the shown score on from one shared time
// between 0 and 1.
void ScreenTrialLadderPresenter::Tick(float delta) {
    if (!_interpolation || (_transition && _transition->State() != UITransition::TransitionState::Hidden)) {
        return;
    }
    TrialLadderScoreInterpolation& climb = *_interpolation;
    const Ref<TrialLadderProgressBarWidget>& bars = _screen.ProgressBar().ProgressBars();
    bool ended = false;
    // The frame that completes the delay does not climb yet. With a delay of 0.5 seconds and
    // frames of 0.2, three frames wait and the fourth starts the climb.
    if (climb.DelayTime < climb.DelayDuration) {
        climb.DelayTime += delta;
    } else {
        if (bars) {
            // Tested before the time advances, so that the first climbing frame reports the start
            // and later ones report progress.
            bars->SetState(climb.InterpolationTime == 0 ? BarState::StartProgress : BarState::InProgress);
        }
        // The clamp makes a long last frame end exactly at 1 instead of running past the new
        // total.
        climb.InterpolationTime = std::clamp(climb.InterpolationTime + delta * climb.DurationDiv, 0.0f, 1.0f);
        const float height =
            climb.FromHeight + climb.AnimationCurve.Evaluate(climb.InterpolationTime) * climb.HeightDelta;
        if (bars) {
            bars->SetProgress(height);
        }
        ScrollTo(height);
        ended = Approximately(climb.InterpolationTime, 1);
        if (ended && bars) {
            bars->SetState(BarState::EndProgress);
        }
    }
    // The number grows evenly with time while the height follows the curve, so the two can differ
    // midway. From 100 to 201 at half time, 50.5 rounds to 50 and the label shows 150.
    const int shown =
        climb.CurrentScore + RoundHalfToEven(climb.InterpolationTime * static_cast<float>(climb.ScoreDelta));
    _screen.SetScoreText(shown);
    for (std::size_t i = 0; i < _rungs.size(); ++i) {
        LadderStepInstance& rung = _rungs[i];
        // Frees a step once the count has reached it. Steps at or below the old total were settled
        // by BuildLadder, and the test for the locked state keeps a claimed step from becoming
        // available again.
        if (!rung.Activated && rung.Step.Score > _previousScore && rung.Step.Score <= shown &&
            _states[i] == RewardState::Locked) {
            rung.Activated = true;
            SetRungState(i, RewardState::Available);
        }
    }
    // The reference used above points into the optional, so the climb is cleared only after its
    // last use.
    if (ended) {
        _interpolation.reset();
    }
}

void ScreenTrialLadderPresenter::ScrollTo(float height) {
    const Ref<ScrollView>& scroller = _screen.Scroller();
    if (!scroller || !scroller->Content) {
        return;
    }
    const float viewport = _screen.ScrollViewport()->Size().y;
    const Vec2 position = scroller->Content->AnchoredPosition();
    // Speed left over from the player's own scrolling would carry the content away from the
    // position set next.
    scroller->Velocity = Vec2(0);
    scroller->Content->SetAnchoredPosition(
        {position.x, TrialLadderScrollPosition(height + _screen.LadderBottomPadding(), _ladderHeight, viewport)});
}

// State changes go through here so that the stored state, band, button, tiles and bar mark agree.
// An index past the rungs is ignored, and a missing band, button or mark is skipped. Tiles need no
// such test, since the builder keeps only those it could make.
void ScreenTrialLadderPresenter::SetRungState(std::size_t index, RewardState state) {
    if (index >= _rungs.size()) {
        return;
    }
    _states[index] = state;
    LadderStepInstance& rung = _rungs[index];
    if (rung.Background) {
        rung.Background->SetState(state);
    }
    if (rung.Button) {
        rung.Button->SetState(state);
    }
    for (const Ref<TrialLadderButtonContentWidget>& tile : rung.Content) {
        tile->SetState(state);
    }
    const std::span<const Ref<TrialLadderProgressBarStepWidget>> marks = _screen.ProgressBar().Marks();
    if (index < marks.size() && marks[index]) {
        marks[index]->SetState(state);
        marks[index]->SetStepSprite(state);
    }
}

// The steps run in a fixed order: check, record, grant, present, repaint. A refusal at either of
// the first two leaves the rung's state as it was.
void ScreenTrialLadderPresenter::OnClaim(TrialLadderButtonWidget& button, const std::string& stepId,
                                         std::span<const gamedata::Reward> rewards) {
    // Made sure of whole before anything is recorded: a step that cannot pay all it shows is not claimed.
    if (const auto refused = std::ranges::find_if_not(
            rewards, [this](const gamedata::Reward& reward) { return economy::CanGrant(reward, _mysteryBoxProvider); });
        refused != rewards.end()) {
        Logs::Game().ErrorFormat("The trial's step {0} is not claimed: {1} is nothing that it can grant", stepId,
                                 DataTags::NameOf(refused->RewardType));
        return;
    }
    // Recorded before it is granted, so that a second press grants nothing.
    if (_trialId.empty() || !_trialsService.TryClaimLadderReward(_trialId, stepId)) {
        return;
    }
    const std::vector<economy::ClaimResult> results = _rewardService.ClaimAllInstantly(rewards);
    // Every box of the step is opened and paid here, not only the one that is presented.
    _rewardSequence->PresentReward(results);
    // The rung is found by the address of the pressed button, not by the step's id.
    for (std::size_t i = 0; i < _rungs.size(); ++i) {
        if (_rungs[i].Button && &*_rungs[i].Button == &button) {
            SetRungState(i, RewardState::Claimed);
        }
    }
}

// Only a reward whose item is a known mystery box opens the contents screen; for another reward
// the press has no effect.
void ScreenTrialLadderPresenter::OnTooltip(TrialLadderButtonWidget&, const std::string&,
                                           const gamedata::Reward& reward) {
    const DataTag item = gamedata::Currencies::GetCurrencyTypes(reward).Item;
    const gamedata::MysteryBox* box = _mysteryBoxProvider.TryGetMysteryBox(item);
    if (!box) {
        return;
    }
    auto context = std::make_shared<ScreenMysteryBoxContentActivationContext>();
    context->MysteryBox = *box;
    UILayouts::Get(DataTags::Layouts::MainMenu).Show(DataTags::Screens::MysteryBoxContents, std::move(context));
}

// Only the id is kept between calls, so the trial is fetched again here. The result is held by
// value and can still be read after the ladder is hidden.
void ScreenTrialLadderPresenter::OnContinue() {
    const std::optional<trials::Trial> trial = _trialId.empty() ? std::nullopt : _trialsService.TryGetTrial(_trialId);
    if (!trial) {
        return;
    }
    UILayouts::Get(DataTags::Layouts::MainMenu).Hide(ScreenTrialLadder::Tag);
    // The rider selection is opened on this trial, whatever it showed before.
    ShowTrialRiderSelection({.TrialId = trial->Id,
                             .Name = TrialsStrings::TrialTitle(trial->LocalizationKey),
                             .NameIdentifier = trial->NameIdentifier});
}

void ScreenTrialLadderPresenter::OnClose() {
    UILayouts::Get(DataTags::Layouts::MainMenu).Hide(ScreenTrialLadder::Tag);
}

} // namespace kestrel::ui
