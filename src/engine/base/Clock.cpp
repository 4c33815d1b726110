/*
 * Serves wall and monotonic time from the device until frames take over, then from tick counters
 * that move only when advanced. A stopwatch keeps no clock: it looks up the current one at each
 * reading, banks finished spans and adds the running one.
 */
#include "engine/base/Clock.h"

#include "engine/base/Runtime.h"

#include <ctime>

namespace kestrel::engine {
namespace {

TimeSpan ReadDeviceClock(clockid_t id) {
    timespec now{};
    clock_gettime(id, &now);
    // Ticks are 100 ns, so 250 ns past a second adds 2; the rest is dropped.
    return TimeSpan(now.tv_sec * TimeSpan::TicksPerSecond + now.tv_nsec / 100);
}

} // namespace

Clock& Clock::Current() {
    if (!Runtime::Exists()) {
        // Without a runtime there is no per-game clock, so callers share this one.
        static Clock device;
        return device;
    }
    return PerGame<Clock>();
}

DateTime Clock::UtcNow() const {
    return _followsFrames ? DateTime(_wallTicks, DateTimeKind::Utc)
                          : DateTime::UnixEpoch() + ReadDeviceClock(CLOCK_REALTIME);
}

TimeSpan Clock::Monotonic() const {
    return _followsFrames ? TimeSpan(_monotonicTicks) : ReadDeviceClock(CLOCK_BOOTTIME);
}

TimeSpan Clock::DeviceMonotonic() const {
    return ReadDeviceClock(CLOCK_BOOTTIME);
}

void Clock::FollowFrames(DateTime start) {
    // Stored before the flag, so a thread that sees the flag set also finds the start time. UtcNow
    // labels these ticks UTC, hence the conversion.
    _wallTicks = (start.Kind() == DateTimeKind::Local ? start.ToUniversalTime() : start).Ticks();
    _followsFrames = true;
}

void Clock::Advance(TimeSpan span) {
    _wallTicks = (DateTime(_wallTicks) + span).Ticks();
    _monotonicTicks = (TimeSpan(_monotonicTicks) + span).Ticks();
}

Stopwatch Stopwatch::StartNew() {
    Stopwatch stopwatch;
    stopwatch.Start();
    return stopwatch;
}

Stopwatch Stopwatch::StartNewOnDevice() {
    Stopwatch stopwatch;
    // Must precede Start, whose first reading already picks the clock by this flag.
    stopwatch._onDevice = true;
    stopwatch.Start();
    return stopwatch;
}

void Stopwatch::Start() {
    // Starting a running stopwatch keeps its earlier start.
    if (!_startedAt) {
        _startedAt = Now();
    }
}

void Stopwatch::Stop() {
    // Banked before the start is cleared, or the running span would be lost.
    _measured = Elapsed();
    _startedAt.reset();
}

void Stopwatch::Reset() {
    _measured = {};
    _startedAt.reset();
}

void Stopwatch::Restart() {
    Reset();
    Start();
}

TimeSpan Stopwatch::Elapsed() const {
    // With 3 s banked, resumed at 10 s and read at 12 s, this gives 5 s.
    return _startedAt ? _measured + (Now() - *_startedAt) : _measured;
}

TimeSpan Stopwatch::Now() const {
    const Clock& clock = Clock::Current();
    return _onDevice ? clock.DeviceMonotonic() : clock.Monotonic();
}

} // namespace kestrel::engine
