/*
 * Presents claimed rewards one after another, with an optional mystery box to open first and an
 * optional overview at the end. ApplyContext resets all state and takes step 0; after that `_step`
 * counts through the claims to the last step, and taps, the timeline's signal and closing unlock
 * screens push it on through RunRewardSequence. A step that has to wait stays in
 * `_delayedStepAction`, and Update retries it each frame while `_currentDelay` grows. The context
 * must be applied before the screen is enabled, or OnEnable logs an error and has the screen
 * hidden in the next frame. OnDisable ends the sequence, unloads the screen and runs the end
 * callback last.
 */
#include "ui/screens/rewards/ScreenMysteryBoxReward.h"

#include "core/container/SceneObjectContext.h"
#include "core/logging/Logs.h"
#include "economy/rewards/CurrencyPresenter.h"
#include "economy/rewards/RewardService.h"
#include "engine/base/Exception.h"
#include "engine/timeline/Tracks.h"
#include "gamedata/Currencies.h"
#include "profile/ProfileService.h"
#include "run/flow/SharedData.h"
#include "run/quality/Quality.h"
#include "ui/screens/home/riders/ScreenRiderUnlockReward.h"
#include "ui/screens/rewards/ScreenBoardUnlockReward.h"
#include "ui/screens/rewards/ScreenReward.h"
#include "ui/screens/upgrades/UpgradePanelWidget.h"

namespace kestrel::ui {

// Does for a context that does not reach the screen what OnDisable does for one that did: it
// settles the claims with the currency display, then runs the callback so that whatever waits for
// the end of the sequence can go on.
void ScreenMysteryBoxRewardContext::CannotShow() const {
    for (const economy::ClaimResult& result : ClaimedRewards) {
        ForgetUnshownCurrency(result);
    }
    if (EndOfSequenceCallback) {
        EndOfSequenceCallback();
    }
}
namespace {

// Overrides the position and scale that the instance brings from its template, so that boxes and
// rewards alike start at their parent's anchor in plain size.
void Place(SceneObject& object) {
    object.SetLocalPosition(Vec3(0));
    object.SetLocalScale(Vec3(1));
    UIRect::Of(object).SetAnchoredPosition(Vec2(0));
}

} // namespace

// After the tap on the box, BeginTimeline only plays the director; the first reward comes when a
// signal calls RunRewardSequence by that exact name. A timeline without the signal would leave the
// player at an opened box, so it is rejected here, as is a missing director or timeline.
void ScreenMysteryBoxReward::Check() const {
    if (_playableDirector && _playableDirector->Timeline) {
        for (const engine::SignalTrack* track : _playableDirector->Timeline->TracksOf<engine::SignalTrack>()) {
            if (std::ranges::count(track->Signals, "RunRewardSequence", &engine::TimelineSignal::Call) > 0) {
                return;
            }
        }
    }
    throw ContentException("the opening timeline of its director must call RunRewardSequence");
}

void ScreenMysteryBoxReward::ApplyContext(const UIActivationContext& context) {
    const auto* rewards = dynamic_cast<const ScreenMysteryBoxRewardContext*>(&context);
    if (!rewards) {
        return;
    }
    // The box of an earlier context goes first, and both references are emptied, so that a context
    // without a box or with an unknown one does not keep the old animator.
    if (_mysteryBox) {
        Destroy(*_mysteryBox);
    }
    _mysteryBox = {};
    _mysteryBoxAnimator = {};
    if (rewards->ShowMysteryBox) {
        const auto entry = std::ranges::find(_mysteryBoxWidgets, rewards->mysteryBox, &MysteryBoxWidget::DataTag);
        if (entry == _mysteryBoxWidgets.end() || !entry->MysteryBoxWidgetTemplate) {
            // An unknown box costs only its picture: the sequence still runs, and the tap to open
            // still leads to the rewards.
            Logs::UI().ErrorFormat("MysteryBox with DataTag {0} is not supported on the Mystery Box Reward Screen",
                                   rewards->mysteryBox.Id());
        } else {
            _mysteryBox = DIHelpers::InstantiateWithContext(Object(), entry->MysteryBoxWidgetTemplate, _firstStep);
            Place(*_mysteryBox);
            _mysteryBox->SetActive(true);
            _mysteryBoxAnimator = _mysteryBox->GetComponentInChildren<engine::Animator>();
        }
    }
    _context = *rewards;
    _firstStep->SetActive(false);
    _rewardStep->SetActive(false);
    _lastStep->SetActive(false);
    _tapToOpenText->SetActive(rewards->ShowMysteryBox);
    _tapToContinueText->SetActive(!rewards->ShowMysteryBox);
    ClearRewardWidgets();
    _claimedRewards = rewards->ClaimedRewards;
    _timelineStarted = false;
    _overviewLaidOut = false;
    _step = 0;
    _rewardOverviewIndex = 0;
    // Starting with the full delay lets the first reward appear without a wait; later ones start
    // from 0 in RunRewardSequenceDelayed.
    _currentDelay = _rewardDelay;
    // This must be empty before RunRewardSequence below, which returns at once while a step is
    // pending.
    _delayedStepAction = nullptr;
    _onRewardSequenceEnd = rewards->EndOfSequenceCallback;
    _tapToOpen = _tapToOpenButton->Clicked.Subscribe([this] { BeginTimeline(); });
    // Takes step 0 at once, so `_step` is 1 when this returns. With a box the sequence then rests
    // until the tap; without one OnEnable goes on to the first reward.
    RunRewardSequence();
}

void ScreenMysteryBoxReward::ClearRewardWidgets() {
    for (const Ref<RewardWidget>& widget : _rewardWidgets) {
        if (widget) {
            Destroy(widget->Object());
        }
    }
    _rewardWidgets.clear();
}

// With three claims, step 0 is First, 1 to 3 are Reward and 4 is Last. Without claims, step 1 is
// already Last.
ScreenMysteryBoxReward::RewardStep ScreenMysteryBoxReward::GetRewardStep() const {
    if (_step == 0) {
        return RewardStep::First;
    }
    return _step > RewardCount() ? RewardStep::Last : RewardStep::Reward;
}

// Picks the action for the current step and tries it immediately. A call that comes while a step
// is still waiting is dropped, so repeated taps or signals cannot skip a reward.
void ScreenMysteryBoxReward::RunRewardSequence() {
    // The sequence is over once the last step is done; only the screen's tap is left, which hides it.
    if (_delayedStepAction || !_context || _step > RewardCount() + 1) {
        return;
    }
    switch (GetRewardStep()) {
    case RewardStep::First:
        _delayedStepAction = &ScreenMysteryBoxReward::FirstStep;
        break;
    case RewardStep::Reward:
        _delayedStepAction = &ScreenMysteryBoxReward::NextRewardStep;
        break;
    case RewardStep::Last:
        _delayedStepAction = &ScreenMysteryBoxReward::LastStep;
        break;
    }
    UpdateStep();
}

// Sets the delay back to 0, so the next step waits until Update has counted up to `_rewardDelay`.
// The check comes first because a second tap would otherwise restart a wait that is already
// running.
void ScreenMysteryBoxReward::RunRewardSequenceDelayed() {
    if (_delayedStepAction) {
        return;
    }
    _currentDelay = 0;
    RunRewardSequence();
}

void ScreenMysteryBoxReward::UpdateStep() {
    if (!_delayedStepAction) {
        return;
    }
    // Waiting keeps the action for the next frame, Done moves on by one step and then rests until
    // something calls RunRewardSequence, and Skipped moves on and continues at once.
    const StepResult result = (this->*_delayedStepAction)();
    if (result == StepResult::Waiting) {
        return;
    }
    // Cleared before the sequence continues below, because RunRewardSequence does nothing while an
    // action is set.
    _delayedStepAction = nullptr;
    ++_step;
    if (result != StepResult::Skipped) {
        return;
    }
    // Nothing is left to tap for a skipped reward, so the list goes on by itself, and a last one still closes.
    if (!_context->ShowOverview && _step > RewardCount()) {
        Hide();
        return;
    }
    // This comes back into UpdateStep for the next step. `_currentDelay` is not reset, so a run of
    // skipped rewards passes in one call; each round raises `_step`, which ends it.
    RunRewardSequence();
}

ScreenMysteryBoxReward::StepResult ScreenMysteryBoxReward::FirstStep() {
    _firstStep->SetActive(_context->ShowMysteryBox);
    return StepResult::Done;
}

ScreenMysteryBoxReward::StepResult ScreenMysteryBoxReward::NextRewardStep() {
    if (_currentDelay < _rewardDelay) {
        return StepResult::Waiting;
    }
    _rewardStep->SetActive(true);
    // Step 0 belongs to the box, so step 1 shows the claim at index 0.
    const economy::ClaimResult& result = _claimedRewards[static_cast<std::size_t>(_step - 1)];
    const DataTag rewardType = result.ClaimedReward.RewardType;
    const DataTag base = Currencies::GetBaseCurrencyOrDefault(rewardType);
    // The callbacks below can run after this screen is gone, so they hold a reference that they
    // test before use instead of a bare pointer.
    const Ref<ScreenMysteryBoxReward> self(this);
    // Unlocks get a screen of their own and add nothing to `_rewardWidgets`, so they do not appear
    // in the overview. The step counts as done as soon as that screen is asked for;
    // OnUnlockScreenClosed carries the list on.
    if (base == DataTags::Currencies::RiderUnlock || base == DataTags::Currencies::BoardUnlock) {
        _firstStep->SetActive(false);
        // The unlock screen stands over this one with its own buttons, under which this prompt would still show.
        _tapToContinueText->SetActive(false);
        const auto closed = [self] {
            if (self) {
                self->OnUnlockScreenClosed();
            }
        };
        if (base == DataTags::Currencies::RiderUnlock) {
            auto unlock = std::make_shared<RiderUnlockContext>();
            unlock->Value = DataTag::Composite(rewardType, DataTags::Currencies::RiderUnlock);
            unlock->OnDisableCallback = closed;
            unlock->UseTransparentBackground = true;
            OwnLayout().Show(ScreenRiderUnlockReward::Tag, unlock);
        } else {
            auto unlock = std::make_shared<BoardUnlockRewardContext>();
            unlock->BoardDataTag = DataTag::Composite(rewardType, DataTags::Currencies::BoardUnlock);
            unlock->OnDisableCallback = closed;
            unlock->UseTransparentBackground = true;
            OwnLayout().Show(ScreenBoardUnlockReward::Tag, unlock);
        }
        return StepResult::Done;
    }

    const auto entry = std::ranges::find(_currencyToReward, base, &CurrencyToReward::Currency);
    if (entry == _currencyToReward.end() || !entry->Template) {
        Logs::UI().WarningFormat("No reward widget for the currency {0}", DataTags::NameOf(base));
        // No widget exists yet, so there is only the claim to settle before the list moves on.
        return SkipReward(result, {});
    }
    const Ref<RewardWidget> widget = DIHelpers::InstantiateWithContext(Object(), entry->Template, _rewardRoot);
    Place(widget->Object());
    if (base == DataTags::Currencies::Key && _context->ShowMysteryBox && _jackpotParticles) {
        _jackpotParticles->Object().SetActive(true);
        _jackpotParticles->Play();
    }
    const std::optional<economy::RewardLayoutData> layoutData = _rewardService->TryGetRewardLayoutData(result);
    if (!layoutData) {
        Logs::Game().ErrorFormat("Reward Type {0} not supported!", rewardType.Id());
        // The widget was already created for this claim and is not in `_rewardWidgets` yet, so
        // ClearRewardWidgets would not find it; SkipReward has to destroy it.
        return SkipReward(result, widget);
    }
    RewardContext context;
    context.LayoutData = *layoutData;
    context.ClaimResult = result;
    context.CurrencyBar = _currencyBarWidget;
    context.Anchor = _currencyBarWidget->GetAnchor(base);
    context.OnTapAction = [self] {
        if (self) {
            self->RunRewardSequenceDelayed();
        }
    };
    context.OnClosedRewardAction = [self] {
        if (self) {
            self->OnClosedRewardAction();
        }
    };
    _firstStep->SetActive(false);
    widget->Object().SetActive(true);
    widget->ApplyContext(context);
    // Added only once it has its context: BeginTimeline claims the last widget in this list, and
    // the overview arranges all of them.
    _rewardWidgets.push_back(widget);
    return StepResult::Done;
}

ScreenMysteryBoxReward::StepResult ScreenMysteryBoxReward::SkipReward(const economy::ClaimResult& result,
                                                                      const Ref<RewardWidget>& widget) {
    if (widget) {
        Destroy(widget->Object());
    }
    ForgetUnshownCurrency(result);
    return StepResult::Skipped;
}

// Runs again each frame until every preview is shown. It lays the overview out once, then reveals
// the widgets one by one as time passes.
ScreenMysteryBoxReward::StepResult ScreenMysteryBoxReward::LastStep() {
    if (_currentDelay < _rewardDelay) {
        return StepResult::Waiting;
    }
    // Counts the widgets and not the claims, so three claims of which two were unlocks or skipped
    // end without an overview.
    const int widgets = static_cast<int>(_rewardWidgets.size());
    if (widgets <= 1) {
        // No overview: the sequence is over, and the screen's next tap hides it.
        _step = RewardCount() + 1;
        _tapToContinueText->SetActive(true);
        return StepResult::Done;
    }
    if (!_overviewLaidOut) {
        // Besides keeping the layout to one pass, this flag stops BeginTimeline from claiming the
        // last widget again when the player taps during the overview.
        _overviewLaidOut = true;
        // The widgets move before their stage goes, so that none is switched off and loses its count.
        _lastStep->SetActive(true);
        ArrangeOverview();
        _firstStep->SetActive(false);
        _rewardStep->SetActive(false);
    }
    // Widget number i, counted from 0, is due i show delays after the reward delay: with delays of
    // 0.5 and 0.2 seconds, the third one appears at 0.9. The lower bound avoids a division by
    // zero, and the loop catches up when a long frame passes several due times.
    const float progress = (_currentDelay - _rewardDelay) / std::max(_overviewShowDelay, 0.01f);
    while (_rewardOverviewIndex < widgets && static_cast<float>(_rewardOverviewIndex) <= progress) {
        _rewardWidgets[static_cast<std::size_t>(_rewardOverviewIndex)]->ShowPreview();
        ++_rewardOverviewIndex;
    }
    if (_rewardOverviewIndex < widgets) {
        return StepResult::Waiting;
    }
    // UpdateStep adds one more: with three claims 4 becomes 5, which is past the limit in
    // RunRewardSequence and makes the next tap hide the screen.
    _step = RewardCount() + 1;
    return StepResult::Done;
}

// Needs at least one widget, because it divides by the number of columns and measures the first
// widget; LastStep calls it only with two or more. The first widget's size stands for all of them.
void ScreenMysteryBoxReward::ArrangeOverview() {
    // Rows of at most three, each reward as large as `_scale` allows within the overview.
    const int count = static_cast<int>(_rewardWidgets.size());
    const int columns = std::min(count, 3);
    // Division rounded up: five widgets in three columns give (5 + 2) / 3 = 2 rows.
    const int rows = (count + columns - 1) / columns;
    const Vec2 room = UIRect::Of(*_overviewRoot).Size();
    const Vec2 widgetSize = UIRect::Of(_rewardWidgets.front()->Object()).Size();
    const float scale = std::min({_scale, room.x / (static_cast<float>(columns) * widgetSize.x),
                                  room.y / (static_cast<float>(rows) * widgetSize.y)});
    const Vec2 cell = widgetSize * scale;
    for (int index = 0; index < count; ++index) {
        const Ref<RewardWidget>& widget = _rewardWidgets[static_cast<std::size_t>(index)];
        widget->Object().SetActive(true);
        widget->ConvertToPreview(_overviewRoot, scale);
        const int row = index / columns;
        // The last row may be shorter and is centred by its own count. Of five widgets, the last
        // two stand half a cell left and right of the middle, and the two rows half a cell above
        // and below it.
        const int inRow = std::min(columns, count - row * columns);
        const int column = index % columns;
        const Vec2 at{(static_cast<float>(column) - static_cast<float>(inRow - 1) / 2) * cell.x,
                      (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * cell.y};
        UIRect::Of(widget->Object()).SetAnchoredPosition(at);
        // The overview is only looked at; the screen's tap behind it closes it.
        if (const Ref<Button> button = widget->Object().GetComponent<Button>()) {
            button->SetEnabled(false);
        }
    }
}

// Without an overview, closing a reward closes the whole screen; with one, the list goes on
// through the tap action instead.
void ScreenMysteryBoxReward::OnClosedRewardAction() {
    if (_context && !_context->ShowOverview) {
        Hide();
    }
}

void ScreenMysteryBoxReward::OnUnlockScreenClosed() {
    OnClosedRewardAction();
    // Without an overview the screen has hidden; with one, the list goes on after the unlock.
    if (_context && _context->ShowOverview) {
        _tapToContinueText->SetActive(true);
        RunRewardSequenceDelayed();
    }
}

// Handles every tap on the screen, and `_step` decides its meaning: open the box, hide the
// finished screen, or claim the reward on show. A tap while the opening plays finds no widgets yet
// and changes only the prompt.
void ScreenMysteryBoxReward::BeginTimeline() {
    if (!_context) {
        return;
    }
    if (_step == 1 && !_timelineStarted && _context->ShowMysteryBox) {
        _timelineStarted = true;
        if (_playableDirector && _playableDirector->Timeline) {
            engine::Director& director = *_playableDirector;
            // The box is created anew for each context, so the timeline's track has to be pointed
            // at the current animator before each play.
            TimelineDirectorExtensions::SetTrackAnimator(director, _mysteryBoxAnimator,
                                                         DataTags::Animation::MysteryBoxReward);
            TimelineDirectorExtensions::SetSignalReceiver(director, Object().GetComponent<engine::SignalReceiver>());
            director.Play();
        } else {
            // Without an opening to wait for, the rewards follow at once.
            RunRewardSequence();
        }
    } else if (_step > RewardCount() + 1) {
        Hide();
    } else if (!_overviewLaidOut && !_rewardWidgets.empty()) {
        // "Tap to continue" stands below the reward, so a tap anywhere takes it.
        _rewardWidgets.back()->Claim();
    }
    ShowTapToContinueText();
}

void ScreenMysteryBoxReward::ShowTapToContinueText() {
    _tapToOpenText->SetActive(false);
    _tapToContinueText->SetActive(true);
}

void ScreenMysteryBoxReward::Hide() {
    OwnLayout().Hide(Tag);
}

void ScreenMysteryBoxReward::OnEnable() {
    _shared->Time.Paused = false;
    _currencyBarWidget->UpdateWidget(_profileService->PlayerProfile());
    // Presentation changes refresh the bar for as long as the screen is enabled; OnDisable drops
    // the subscription.
    _presentationChanged = economy::CurrencyPresenter::OnPresentationChanged().Subscribe(
        [this] { _currencyBarWidget->UpdateWidget(_profileService->PlayerProfile()); });
    if (!_context) {
        Logs::UI().Error("The mystery box reward screen was shown without rewards");
        // The layout is still showing this screen; the hide waits for the next frame.
        _hidePending = true;
        return;
    }
    if (!_context->ShowMysteryBox) {
        // ApplyContext has already taken step 0, so this shows the first claim. With a box, that
        // waits for the tap and the timeline.
        RunRewardSequence();
    }
    run::Quality::OverrideRenderPipeline(_overrideRenderPipelineAsset);
    // Remembers that the override was set here, so that OnDisable does not clear one after the
    // early return above.
    _overriding = true;
}

void ScreenMysteryBoxReward::Update() {
    if (std::exchange(_hidePending, false)) {
        Hide();
        return;
    }
    // Unscaled time keeps the delays the same whatever the game's time scale is.
    _currentDelay += PerGame<FrameTime>().UnscaledDelta;
    UpdateStep();
}

void ScreenMysteryBoxReward::OnDisable() {
    if (_jackpotParticles) {
        _jackpotParticles->Object().SetActive(false);
    }
    if (_playableDirector) {
        _playableDirector->Stop();
    }
    _tapToOpen = {};
    _presentationChanged = {};
    // Drops a step that was still waiting, so that it cannot run on a screen that has closed.
    _delayedStepAction = nullptr;
    // Whatever was not presented must not stay out of the bar: the screen is gone for good.
    for (const economy::ClaimResult& result : _claimedRewards) {
        ForgetUnshownCurrency(result);
    }
    if (std::exchange(_overriding, false)) {
        run::Quality::ClearOverrideRenderPipeline();
    }
    OwnLayout().Unload(Tag);
    // Emptied before the call, so the callback runs at most once for each context, even if the
    // screen is disabled again. It comes last, when the override is cleared and the unload has
    // been requested, so it can start whatever follows.
    if (const std::function<void()> callback = std::exchange(_onRewardSequenceEnd, {})) {
        callback();
    }
}

} // namespace kestrel::ui
