#include <gmock/gmock.h>

#include "startup/lastgood/CrashWatch.h"
#include "support/TestFolders.h"
#include "support/TestRuntime.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace kestrel::startup {
namespace {

using namespace std::chrono_literals;

/// The watchdog's own timing, shortened: a stuck main thread shows within a fraction of a second.
constexpr WatchdogTiming Quick{.StuckAfter = 300ms, .LookEvery = 10ms};

/// Waits, for at most `patience`, until a file named `name` is written in `folder`: the watchdog writes from its own
/// thread, so the test learns of it from the system, not by looking again and again.
class WrittenFile {
public:
    WrittenFile(const std::filesystem::path& folder, std::string name)
        : _watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), _name(std::move(name)) {
        EXPECT_GE(::inotify_add_watch(_watch, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO), 0);
    }
    ~WrittenFile() { ::close(_watch); }
    WrittenFile(const WrittenFile&) = delete;
    WrittenFile& operator=(const WrittenFile&) = delete;

    bool Await(std::chrono::milliseconds patience) const {
        const auto until = std::chrono::steady_clock::now() + patience;
        for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
            pollfd ready{_watch, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
            if (::poll(&ready, 1, static_cast<int>(left.count()) + 1) <= 0) {
                continue;
            }
            alignas(inotify_event) char events[4096];
            const ssize_t count = ::read(_watch, events, sizeof(events));
            for (ssize_t at = 0; at < count;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (event->len > 0 && _name == event->name) {
                    return true;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return false;
    }

private:
    int _watch;
    std::string _name;
};

TEST(CrashWatch, TheWatchdogWaitsWhileFramesEndAndNotesAMainThreadThatStops) {
    TestRuntime game;
    const TempFolder data;
    const WrittenFile note(data.Path(), CrashWatch::Key);
    {
        CrashWatch crashes(data.Path(), true, Quick);
        // Three times the period, ending frames all along.
        for (const auto until = std::chrono::steady_clock::now() + 3 * Quick.StuckAfter;
             std::chrono::steady_clock::now() < until;) {
            game.Step();
        }
        EXPECT_FALSE(std::filesystem::exists(data.Path() / CrashWatch::Key)) << "frames were ending";
        // The main thread now ends no frame: the watchdog's own thread must see it, with no look from here.
        ASSERT_TRUE(note.Await(5s)) << "the watchdog never noted the stuck main thread";
    }
    EXPECT_EQ(CrashWatch::TakeNote(data.Path(), Log::Null), "the main thread stopped answering for 0.3 s");
}

TEST(CrashWatch, AFrontEndWithoutAWatchdogNotesNoWait) {
    TestRuntime game;
    const TempFolder data;
    const WrittenFile note(data.Path(), CrashWatch::Key);
    {
        const CrashWatch crashes(data.Path(), false, Quick);
        EXPECT_FALSE(note.Await(3 * Quick.StuckAfter));
    }
    EXPECT_EQ(CrashWatch::TakeNote(data.Path(), Log::Null), std::nullopt);
}

} // namespace
} // namespace kestrel::startup
