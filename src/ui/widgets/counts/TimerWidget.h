/*
 * Declares a label for remaining time that does not count down by itself: it asks for a new value
 * at intervals, and its text changes when one is set.
 */
#pragma once

#include "engine/base/Signal.h"
#include "engine/base/TimeSpan.h"
#include "engine/canvas/graphics/Label.h"

namespace kestrel::ui {

/// The time left until something. Its owner answers `RefreshEvent` with `SetTimer` or `SetOffline`.
class TimerWidget final : public Component {
public:
    // Both intervals are in seconds.
    static constexpr float RefreshEverySecondTimeFrequency = 1;
    static constexpr float RefreshEveryMinuteTimeFrequency = 60;

    Signal<> RefreshEvent;

    void SetTimer(TimeSpan timeSpan);
    void SetOffline();
    void SetActive(bool active);

    // The first request comes a full interval after enabling, so a text that must be right at once
    // has to be set directly.
    void OnEnable() override { _timeAccumulated = 0; }
    void Update() override;

    KESTREL_FIELDS(_header, _expiredHeader, _refreshTimerText)
    KESTREL_OPTIONAL(_header, _expiredHeader)

private:
    Ref<SceneObject> _header;
    Ref<SceneObject> _expiredHeader;
    Ref<Label> _refreshTimerText;
    float _timeAccumulated = 0;
    float _timerRefreshFrequency = RefreshEverySecondTimeFrequency;
};

} // namespace kestrel::ui
