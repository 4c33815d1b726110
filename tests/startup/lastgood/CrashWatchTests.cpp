#include <gmock/gmock.h>

#include "startup/lastgood/CrashWatch.h"
#include "support/TestFolders.h"
#include "support/TestRuntime.h"
#include "support/WrittenFile.h"

namespace kestrel::startup {
namespace {

using namespace std::chrono_literals;

/// The watchdog's own timing, shortened: a stuck main thread shows within a fraction of a second.
constexpr WatchdogTiming Quick{.StuckAfter = 300ms, .LookEvery = 10ms};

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
