#pragma once

// The game notes its own crash in the data folder, so that the next start can take back what the crashed one played
// on: a fatal signal, an exception that nothing caught, or a main thread that stops answering. A kill leaves no note.

#include "core/logging/Log.h"
#include "engine/base/Files.h"
#include "engine/base/Signal.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace kestrel::startup {

/// How CrashWatch's watchdog looks: the game's own timing unless a test shortens it.
struct WatchdogTiming {
    /// A main thread that has ended no frame for this long has stopped answering.
    std::chrono::milliseconds StuckAfter{10'000};
    std::chrono::milliseconds LookEvery{1000};
};

/// Notes, for one process, a fatal signal or an uncaught exception (from handlers that make only async-signal-safe
/// calls on what was prepared beforehand) and, while it watches, a main thread that has not ended a frame for
/// `StuckAfter` (a thread of its own that looks at the frame count every `LookEvery`). Made by a front end of the game
/// once the game is made, on the main thread; one at a time.
class CrashWatch {
public:
    /// The note's key in the data folder.
    static constexpr const char* Key = "crashNote";

    /// Without `watchdog`, only crashes are noted, as for a front end whose main thread waits for its commands.
    CrashWatch(const std::filesystem::path& dataFolder, bool watchdog, WatchdogTiming timing = {});
    ~CrashWatch();
    CrashWatch(const CrashWatch&) = delete;
    CrashWatch& operator=(const CrashWatch&) = delete;

    /// The watchdog's look at `now`: notes a stuck main thread when the frame count has not moved for its StuckAfter.
    /// Gives whether it noted it. Any thread.
    bool Look(std::chrono::steady_clock::time_point now);
    /// The game is ending: from here on a main thread that waits is no fault.
    void StopWatching();

    /// Reads and removes the note that the last process left: why it ended, or nothing when it left none. A note that
    /// cannot be read counts as one, with a warning.
    [[nodiscard]] static std::optional<std::string> TakeNote(const std::filesystem::path& dataFolder, const Log& log);

private:
    engine::PreparedStoredFile _note;
    WatchdogTiming _timing;
    std::atomic<std::uint64_t> _frames{0};
    std::uint64_t _lastSeen = 0;
    std::chrono::steady_clock::time_point _since;
    std::atomic<bool> _noted{false};
    Subscription _beat;
    std::jthread _watchdog;
};

} // namespace kestrel::startup
