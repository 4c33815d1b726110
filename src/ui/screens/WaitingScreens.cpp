/*
 * Runs wipes as tasks that end true when their clip finishes, or false when another wipe takes
 * over, and shows loading progress as a percentage.
 */
#include "ui/screens/WaitingScreens.h"

namespace kestrel::ui {

Task<bool> ScreenTransition::Begin(std::string_view trigger) {
    SetActive(true);
    _animator->Advance(0);
    _animator->SetTrigger(trigger);
    Finish(false);
    return _tcs.emplace().GetTask();
}

bool ScreenTransition::IsShown() const {
    return Active() && (_tcs || _animator->CurrentState().Name != "Clear");
}

void ScreenTransition::Finish(bool reachedEnd) {
    // Emptied before the result is set, so that a continuation may begin another wipe.
    if (const auto wipe = std::exchange(_tcs, std::nullopt)) {
        wipe->TrySetResult(reachedEnd);
    }
}

void ScreenLoadingBar::SetLoadingBarProgress(float progress) {
    _loadingText->SetText(Format("{0:0.0} %", progress * 100));
    _slider->SetValue(progress);
}

} // namespace kestrel::ui
