/*
 * Shows a span of time as text and raises `RefreshEvent` at a pace set by what was shown last: the
 * slow pace for spans of an hour or more, the fast one otherwise.
 */
#include "ui/widgets/counts/TimerWidget.h"

#include "engine/base/FrameLoop.h"
#include "engine/scene/SceneObject.h"
#include "ui/localization/CountdownFormat.h"

namespace kestrel::ui {

void TimerWidget::SetTimer(TimeSpan timeSpan) {
    _refreshTimerText->SetText("<sprite name=\"cooldown\"> " + ShowFormat(timeSpan));
    _timerRefreshFrequency = timeSpan.Hours() < 1 ? RefreshEverySecondTimeFrequency : RefreshEveryMinuteTimeFrequency;
    const bool expired = timeSpan == TimeSpan::Zero();
    if (_header) {
        _header->SetActive(!expired);
    }
    if (_expiredHeader) {
        _expiredHeader->SetActive(expired);
    }
}

void TimerWidget::SetOffline() {
    _refreshTimerText->SetText("<sprite name=\"offline\">");
    _timerRefreshFrequency = RefreshEverySecondTimeFrequency;
}

void TimerWidget::SetActive(bool active) {
    Object().SetActive(active);
}

void TimerWidget::Update() {
    _timeAccumulated += PerGame<FrameTime>().Delta;
    if (_timeAccumulated >= _timerRefreshFrequency) {
        // The remainder is dropped and not carried over, so a long frame raises one event and not
        // several.
        _timeAccumulated = 0;
        RefreshEvent.Raise();
    }
}

} // namespace kestrel::ui
