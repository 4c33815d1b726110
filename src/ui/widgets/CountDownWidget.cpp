/*
 * Adds up unscaled frame time after Resume and calls the stored action when _timeToResume is
 * reached; an empty _resumeTime means that no countdown runs.
 */
#include "ui/widgets/CountDownWidget.h"

#include "run/flow/SharedData.h"

namespace kestrel::ui {

void CountDownWidget::InjectMembers(Injector& injector) {
    injector.Fill(*this, _sharedData);
}

void CountDownWidget::Resume(std::function<void()> onResume) {
    _resume = std::move(onResume);
    // Zero, unlike empty, lets Update count.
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
    *_resumeTime += _sharedData->Time.DeltaUnscaled;
    if (*_resumeTime >= _timeToResume && _resume) {
        // A copy, as the action may cancel the countdown.
        const std::function<void()> resume = _resume;
        resume();
    }
}

} // namespace kestrel::ui
