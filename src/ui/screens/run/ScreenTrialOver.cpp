#include "ui/screens/run/ScreenTrialOver.h"

#include "run/flow/RunEvents.h"
#include "run/flow/SharedData.h"
#include "run/timeline/TimelineEvents.h"

namespace kestrel::run {
namespace {

void CountUp(const Ref<ui::UIInterpolatedNumber>& number, int end) {
    if (number) {
        number->Begin = 0;
        number->End = end;
        number->Blend = 0;
    }
}

} // namespace

void ScreenTrialOver::ApplyContext(const ui::UIActivationContext& context) {
    const auto* earned = dynamic_cast<const Context*>(&context);
    _context = earned ? std::optional(*earned) : std::nullopt;
}

void ScreenTrialOver::OnEnable() {
    _continueButton->Interactable = true;
    _continueClicked = _continueButton->Clicked.Subscribe([this] { Continue(); });
    _sharedData->TimelineEvents.Push(AddTimelineAnimatorEvent{_animatorTag, _animator});
    _animator->SetTrigger("Reset");
    StartAnimating();
}

void ScreenTrialOver::OnDisable() {
    _continueClicked.Reset();
    _sharedData->TimelineEvents.Push(RemoveTimelineAnimatorEvent{_animatorTag});
    _context.reset();
}

void ScreenTrialOver::StartAnimating() {
    // Without a try the numbers stay at nothing, not at what an earlier showing counted.
    const Context earned = _context.value_or(Context(0, 0, 0));
    CountUp(_coins, earned.CoinsEarned);
    CountUp(_score, earned.ScoreEarned);
    CountUp(_scoreOutline, earned.ScoreEarned);
    CountUp(_xp, earned.XpEarned);
    if (!_context) {
        return;
    }
    _animator->SetBool("Playing", true);
    // The trial's end shows this screen after the run has been credited.
    _progressView->UpdateInterpolatorCredited(earned.XpEarned);
}

void ScreenTrialOver::Continue() {
    // The run is credited as the run-over state begins; leaving before it would lose the try.
    if (!_continueButton->Interactable || _sharedData->State.Current != GameState::RunOver) {
        return;
    }
    _continueButton->Interactable = false;
    _sharedData->Events.Push(StateChangeEvent{GameState::Transition});
}

} // namespace kestrel::run
