/*
 * Slows down frames and rescales time for testing. The frame delay waits inside its own run until
 * the time since its last run fills the budget, then records the overshoot in a moving average
 * that shortens later waits. The time scale system only writes the shared scale, from a table
 * indexed by digit.
 */
#include "debug/systems/DebugTimeSystems.h"

#include "core/features/DebugSettings.h"
#include "engine/base/Application.h"
#include "engine/input/Input.h"

#include <thread>

namespace kestrel::debug {
namespace {

// The wait loop ends only when time passes, so a clock that follows frames has to be advanced by
// hand.
void Sleep(int milliseconds) {
    Clock& clock = Clock::Current();
    if (clock.FollowsFrames()) {
        clock.Advance(TimeSpan::FromMilliseconds(milliseconds));
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

} // namespace

float MovingAverage::Push(float value) {
    // Swaps the oldest value for the new one instead of adding up the window again. In a window of
    // ten, a first push of 5 gives a mean of 0.5.
    _sum = _sum - _values[_index] + value;
    _values[_index] = value;
    _index = (_index + 1) % _values.size();
    _average = _sum / static_cast<float>(_values.size());
    return _average;
}

DebugFrameDelaySystem::DebugFrameDelaySystem() : DebugFrameDelaySystem(Sleep, PerGame<Application>().TargetFrameRate) {}

DebugFrameDelaySystem::DebugFrameDelaySystem(SleepFunction sleep, int targetFrameRate)
    : _sleep(std::move(sleep)), _range(RangeFor(targetFrameRate)) {}

void DebugFrameDelaySystem::Run(EcsSystems&) {
    const core::DebugSettings& debug = *_shared->Debug;
    if (!debug.FrameDelayEnabled) {
        return;
    }
    if (_timer.IsRunning()) {
        const int target = std::clamp<int>(debug.FrameDelayTargetFPS, _range.Min, _range.Max);
        const float budget = 1000.0f / static_cast<float>(target);
        // A target of 50 gives a budget of 20 ms; with a mean overshoot of 2 the wait stops at 18.
        while (budget - _overhead.Average() > static_cast<float>(_timer.ElapsedMilliseconds())) {
            _sleep(1);
        }
        _overhead.Push(std::max(0.0f, static_cast<float>(_timer.ElapsedMilliseconds()) - budget));
    }
    _timer.Restart();
}

void DebugTimeScaleSystem::Run(EcsSystems&) {
    const Input& input = PerGame<Input>();
    // Digits typed into a text field are the field's.
    if (_shared->Time.Paused || input.IsTextInputActive()) {
        return;
    }
    for (int digit = 1; digit <= 9; ++digit) {
        const std::string main = std::to_string(digit);
        if (input.WasKeyPressed(main) || input.WasKeyPressed("Keypad " + main)) {
            // Digit 1 is entry 0, a standstill; digit 4 brings back normal speed.
            _shared->Time.Scale = Scales[digit - 1];
        }
    }
}

} // namespace kestrel::debug
