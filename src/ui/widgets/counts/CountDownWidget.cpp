#include "ui/widgets/counts/CountDownWidget.h"

#include "engine/base/FrameLoop.h"
#include "engine/base/Runtime.h"

namespace kestrel::ui {

void CountDownWidget::Resume(std::function<void()> onResume) {
    _resume = std::move(onResume);
    _resumeTime = 0;
    _animator->SetTrigger("Play");
}

void CountDownWidget::Cancel() {
    _resume = nullptr;
    _resumeTime.reset();
}

void CountDownWidget::Update() {
    if (!_resumeTime) {
        return;
    }
    // A stall must not use the countdown up: it could then end before a timeline has sent the pause that it lifts.
    *_resumeTime += std::min(PerGame<FrameTime>().UnscaledDelta, FrameTime::MaxDelta);
    if (*_resumeTime >= _timeToResume && _resume) {
        // A copy, as the action may cancel the countdown.
        const std::function<void()> resume = _resume;
        resume();
    }
}

} // namespace kestrel::ui
