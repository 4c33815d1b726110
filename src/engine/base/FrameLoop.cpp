/*
 * Updates the clock and the frame's times before raising the phases in array order, so that
 * listeners read the current frame's values.
 */
#include "engine/base/FrameLoop.h"

#include "engine/base/Clock.h"
#include "engine/base/EngineLog.h"

#include <algorithm>

namespace kestrel::engine {

Subscription FrameLoop::On(FramePhase phase, std::function<void()> listener) {
    return _phases[static_cast<int>(phase)].Subscribe([listener = std::move(listener)] { LogFailure(listener); });
}

void FrameLoop::RunFrame(double elapsedSeconds) {
    FrameTime& time = PerGame<FrameTime>();
    ++time.Frame;
    Clock::Current().Advance(TimeSpan::FromSeconds(elapsedSeconds));
    time.UnscaledDelta = static_cast<float>(elapsedSeconds);
    time.UnscaledTotal += elapsedSeconds;
    // The cap comes before Scale: a long frame gives MaxDelta * Scale here, while UnscaledTotal
    // and the clock take it whole.
    time.Delta = std::min(time.UnscaledDelta, FrameTime::MaxDelta) * time.Scale;
    time.Total += time.Delta;
    for (const Signal<>& phase : _phases) {
        phase.Raise();
    }
}

} // namespace kestrel::engine
