/*
 * Leaves a note on disk when the process crashes or its main thread stalls, and reads it back at
 * the next start. The constructor fills a process-wide record, then installs signal and terminate
 * handlers that write from it, while a watchdog thread compares frame counts and writes through
 * the same WriteOnce. Whichever comes first wins, so one CrashWatch leaves one note at most.
 */
#include "startup/lastgood/CrashWatch.h"

#include "engine/base/FrameLoop.h"
#include "engine/base/Runtime.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <csignal>
#include <exception>
#include <mutex>

namespace kestrel::startup {
namespace {

constexpr std::array FatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

/// What the handlers write, made before any of them can run.
struct Prepared {
    const engine::PreparedStoredFile* Note = nullptr;
    std::array<std::string, FatalSignals.size()> SignalTexts;
    std::string Uncaught;
    std::atomic<bool> Written{false};
    std::terminate_handler PreviousTerminate = nullptr;
};
// Global because a signal handler is given only the signal's number.
Prepared prepared;

// The exchange lets one caller through: an uncaught exception writes its own text, and the SIGABRT
// that std::abort then raises finds Written set and does not replace it.
void WriteOnce(std::string_view text) {
    if (prepared.Note && !prepared.Written.exchange(true)) {
        std::ignore = prepared.Note->Write(text);
    }
}

extern "C" void OnFatalSignal(int number) {
    for (std::size_t i = 0; i < FatalSignals.size(); ++i) {
        if (FatalSignals[i] == number) {
            WriteOnce(prepared.SignalTexts[i]);
        }
    }
    // The handler was reset as it ran: the signal now ends the process as it would have.
    std::raise(number);
}

[[noreturn]] void OnTerminate() {
    WriteOnce(prepared.Uncaught);
    std::abort();
}

} // namespace

CrashWatch::CrashWatch(const std::filesystem::path& dataFolder, bool watchdog, WatchdogTiming timing)
    : _note(dataFolder / Key), _timing(timing), _since(std::chrono::steady_clock::now()) {
    for (std::size_t i = 0; i < FatalSignals.size(); ++i) {
        prepared.SignalTexts[i] = fmt::format("the game crashed on signal {}", FatalSignals[i]);
    }
    prepared.Uncaught = "the game crashed on an exception that nothing caught";
    prepared.Written = false;
    // Set after the texts, since WriteOnce takes a non-null Note as leave to write.
    prepared.Note = &_note;
    struct sigaction action{};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND puts back the default action as the handler is entered, and SA_NODEFER leaves
    // the signal unblocked, so the raise inside the handler ends the process there and then.
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (const int number : FatalSignals) {
        sigaction(number, &action, nullptr);
    }
    prepared.PreviousTerminate = std::set_terminate(OnTerminate);
    _beat = engine::PerGame<engine::FrameLoop>().On(engine::FramePhase::EndOfFrame, [this] { ++_frames; });
    if (watchdog) {
        _watchdog = std::jthread([this](const std::stop_token& stop) {
            std::mutex mutex;
            std::condition_variable_any wake;
            std::unique_lock lock(mutex);
            while (!stop.stop_requested()) {
                // The predicate is never true, so the wait ends on the interval or on a stop
                // request, which spares the join a full LookEvery.
                std::ignore = wake.wait_for(lock, stop, _timing.LookEvery, [] { return false; });
                if (!stop.stop_requested()) {
                    Look(std::chrono::steady_clock::now());
                }
            }
        });
    }
}

CrashWatch::~CrashWatch() {
    // The thread must be gone before Note is cleared, as Look writes through it.
    StopWatching();
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : FatalSignals) {
        sigaction(number, &action, nullptr);
    }
    std::set_terminate(prepared.PreviousTerminate);
    prepared.Note = nullptr;
}

bool CrashWatch::Look(std::chrono::steady_clock::time_point now) {
    const std::uint64_t frames = _frames;
    if (frames != _lastSeen) {
        _lastSeen = frames;
        _since = now;
        return false;
    }
    // With the default 10 s and the last change seen at 0 s, a look at 9 s gives false without
    // touching _noted, one at 10 s writes, and one at 11 s finds _noted set.
    if (now - _since < _timing.StuckAfter || _noted.exchange(true)) {
        return false;
    }
    WriteOnce(fmt::format("the main thread stopped answering for {:g} s",
                          std::chrono::duration<double>(_timing.StuckAfter).count()));
    return true;
}

void CrashWatch::StopWatching() {
    if (_watchdog.joinable()) {
        _watchdog.request_stop();
        _watchdog.join();
    }
}

std::optional<std::string> CrashWatch::TakeNote(const std::filesystem::path& dataFolder, const Log& log) {
    const std::filesystem::path path = dataFolder / Key;
    engine::StoredFile note = engine::ReadStoredFile(path, 4096);
    if (note.IsMissing()) {
        return std::nullopt;
    }
    std::string text;
    if (note.IsRead()) {
        text = std::move(note).TakeBytes();
    } else {
        log.WarningFormat("The note of the last start's crash ({0}) cannot be read: {1}", Key, note.Why());
        text = "the game crashed, and its note cannot be read";
    }
    // Removed even when it was unreadable, or the same crash would be taken again at the next
    // start.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    // Only what the game writes is shown: a note made by something else reads as a crash all the same.
    if (text.empty() || !text.starts_with("the ") || std::ranges::any_of(text, [](char c) { return c < ' '; })) {
        // The texts written above all begin with "the " and hold no control characters; a new one
        // must do the same, or its words are lost here.
        text = "the game crashed";
    }
    return text;
}

} // namespace kestrel::startup
