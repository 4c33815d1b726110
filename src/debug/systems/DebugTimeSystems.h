#pragma once

#include "engine/base/Clock.h"
#include "engine/ecs/Ecs.h"
#include "run/flow/SharedData.h"

namespace kestrel::debug {

/// The mean of the last few values; until the window has filled, the missing ones count as 0.
class MovingAverage {
public:
    explicit MovingAverage(int windowSize) : _values(windowSize, 0.0f) {}
    float Push(float value);
    [[nodiscard]] float Sum() const { return _sum; }
    [[nodiscard]] float Average() const { return _average; }

private:
    std::vector<float> _values;
    std::size_t _index = 0;
    float _sum = 0;
    float _average = 0;
};

/// Holds each frame back until `FrameDelayTargetFPS` would allow the next, so that a fast machine plays like a slow
/// one. It learns how far it overshoots and aims that much earlier.
class DebugFrameDelaySystem final : public IEcsRunSystem {
public:
    /// Milliseconds; the real thread sleeps, while a clock that follows the frames is moved on instead.
    using SleepFunction = std::function<void(int milliseconds)>;

    /// Frames per second. Fixed when the system is made: `Max` is the frame rate that the game then aims at, at
    /// least 10.
    struct TargetRange {
        int Min = 10;
        int Max = 10;
    };
    [[nodiscard]] static TargetRange RangeFor(int targetFrameRate) { return {10, std::max(10, targetFrameRate)}; }

    DebugFrameDelaySystem();
    explicit DebugFrameDelaySystem(SleepFunction sleep, int targetFrameRate);

    [[nodiscard]] const TargetRange& Range() const { return _range; }

    void Run(EcsSystems&) override;
    [[nodiscard]] const MovingAverage& Overhead() const { return _overhead; }

private:
    SleepFunction _sleep;
    TargetRange _range;
    Stopwatch _timer;
    MovingAverage _overhead{10};
    EcsShared<run::SharedData> _shared{this};
};

/// Digits 1 to 9 set the time scale, from a standstill to four times normal speed; the highest digit of a frame wins.
class DebugTimeScaleSystem final : public IEcsRunSystem {
public:
    static constexpr float Scales[] = {0, 0.1f, 0.5f, 1, 1.3f, 1.6f, 2, 3, 4};

    void Run(EcsSystems&) override;

private:
    EcsShared<run::SharedData> _shared{this};
};

} // namespace kestrel::debug
