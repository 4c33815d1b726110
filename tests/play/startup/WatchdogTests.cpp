// The game itself, in its window, with only its main thread stopped: as a main thread caught in a loop or a wait would
// be, while the process's other threads run on.
#include "engine/base/Files.h"
#include "play/support/Play.h"
#include "startup/lastgood/CrashWatch.h"
#include "support/ChildProcess.h"
#include "support/WrittenFile.h"

#include <gmock/gmock.h>

#include <cstring>
#include <sys/ptrace.h>
#include <sys/wait.h>

namespace kestrel {
namespace {

using namespace std::chrono_literals;

TEST(Watchdog, TheGameNotesAMainThreadThatStopsAnswering) {
    const SaveFolder saves;
    saves.WriteVeteran();
    std::filesystem::create_directories(saves.Path() / "services");
    // The built-in services keep the account that the start registers, an answer that only frames of the window's
    // loop can bring: the watch is under way by then.
    const WrittenFile registered(saves.Path() / "services", "accounts.json");
    const WrittenFile note(saves.Path(), startup::CrashWatch::Key);
    ChildProcess game({BinFolder() / "kestrel", "--data-dir", saves.Path().string(), "--services", "builtin"},
                      {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen"});
    ASSERT_TRUE(registered.Await(60s)) << "the game registered no account: " << game.ErrorOutput();
    ASSERT_EQ(::ptrace(PTRACE_SEIZE, game.Id(), nullptr, nullptr), 0) << std::strerror(errno);
    ASSERT_EQ(::ptrace(PTRACE_INTERRUPT, game.Id(), nullptr, nullptr), 0) << std::strerror(errno);
    int status = 0;
    ASSERT_EQ(::waitpid(game.Id(), &status, __WALL), game.Id());
    ASSERT_TRUE(WIFSTOPPED(status)) << "the main thread did not stop";
    // The game's own period of 10 s, with room: a watchdog that never started fails here, not at the test's time-out.
    const bool noted = note.Await(20s);
    game.Signal(SIGKILL);
    EXPECT_EQ(game.Wait(), 128 + SIGKILL);
    ASSERT_TRUE(noted) << "the watchdog never noted the stuck main thread";
    EXPECT_EQ(ReadFile(saves.Path() / startup::CrashWatch::Key), "the main thread stopped answering for 10 s");
}

} // namespace
} // namespace kestrel
