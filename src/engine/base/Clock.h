#pragma once

#include "engine/base/DateTime.h"

#include <atomic>

namespace kestrel::engine {

/// The game's wall clock and monotonic time. Both are the device's until `FollowFrames` hands them to whoever steps
/// the frames (the driver, a test). May be read from any thread.
class Clock {
public:
    /// The clock of the current game.
    static Clock& Current();

    [[nodiscard]] DateTime UtcNow() const;
    /// Time since an arbitrary start. Never runs backwards, and counts while the device is suspended.
    [[nodiscard]] TimeSpan Monotonic() const;
    /// The device's monotonic time, also while the clocks follow frames, under which `Monotonic` stands still within a
    /// frame. For reports of how long work took; nothing that the game decides may depend on it.
    [[nodiscard]] TimeSpan DeviceMonotonic() const;

    /// From now on the wall clock reads `start` and both clocks move only through `Advance`.
    /// Calling it again sets the wall clock and leaves monotonic time alone.
    void FollowFrames(DateTime start);
    [[nodiscard]] bool FollowsFrames() const { return _followsFrames; }
    /// Has no effect on what is read while the device's clocks are in use.
    void Advance(TimeSpan span);

private:
    std::atomic<bool> _followsFrames = false;
    std::atomic<int64_t> _wallTicks = 0;
    std::atomic<int64_t> _monotonicTicks = 0;
};

/// Measures monotonic time on the current game's `Clock`.
class Stopwatch {
public:
    [[nodiscard]] static Stopwatch StartNew();
    /// Measures the device's time, which goes on while the clocks follow frames: for reports, never for decisions.
    [[nodiscard]] static Stopwatch StartNewOnDevice();

    /// Resumes; the time measured so far is kept.
    void Start();
    void Stop();
    /// Stops and zeroes.
    void Reset();
    /// Zeroes and starts.
    void Restart();

    [[nodiscard]] bool IsRunning() const { return _startedAt.has_value(); }
    [[nodiscard]] TimeSpan Elapsed() const;
    [[nodiscard]] int64_t ElapsedMilliseconds() const { return Elapsed().Ticks() / TimeSpan::TicksPerMillisecond; }

private:
    [[nodiscard]] TimeSpan Now() const;

    TimeSpan _measured;
    std::optional<TimeSpan> _startedAt;
    bool _onDevice = false;
};

} // namespace kestrel::engine
