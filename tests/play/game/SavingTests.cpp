#include "engine/base/Random.h"
#include "engine/base/ScopeExit.h"
#include "play/support/Play.h"

#include <gmock/gmock.h>

#include <csignal>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrel {

TEST(Saving, AKillAtAnyMomentLeavesTheOldOrTheNewProgress) {
    const SaveFolder saves;
    saves.WriteVeteran();
    Play play(saves);
    play.ReachHome();
    profile::PlayerProgressionProfile& progress = play.Shared().Profile->ProgressionProfile();

    // Each copy of the running game saves in every frame, and notes here what it is about to save.
    void* page = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    auto& saving = *new (page) std::atomic<int>(0);
    Random moments(7);
    for (int round = 0; round < 200; ++round) {
        const int before = saving = saves.ReadProfile().Runs;
        const pid_t copy = fork();
        while (copy == 0) {
            progress.SetRuns(++saving);
            play.Systems().Run();
        }
        // One save is timed, so that the kill can fall anywhere within the next ones however slow the disk is.
        const auto startOf = [&](int save) {
            while (saving < before + save) {
                std::this_thread::yield();
            }
            return std::chrono::steady_clock::now();
        };
        const auto first = startOf(1);
        std::this_thread::sleep_for((startOf(2) - first) * moments.Range(0, 150) / 100);
        kill(copy, SIGKILL);
        waitpid(copy, nullptr, 0);
        ASSERT_THAT(saves.ReadProfile().Runs, testing::AnyOf(saving - 1, saving.load())) << round;
    }
    EXPECT_GT(saves.ReadProfile().Runs, 200);
    munmap(page, sizeof saving);
}

TEST(Saving, WithAFullDiskTheGamePlaysOnAndSavesOnceThereIsRoom) {
    const SaveFolder saves;
    saves.WriteVeteran();
    rlimit roomy{};
    getrlimit(RLIMIT_FSIZE, &roomy);
    const ScopeExit restore([&] { setrlimit(RLIMIT_FSIZE, &roomy); });
    const rlimit full{16, roomy.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);

    Play play(saves);
    play.StartRun();
    play.Reach("ScreenRevive", 3600);
    play.Press("tapToContinue");
    play.Press("continueButton");
    play.Reach("Home");
    play.Step(90);
    const int runsWhileFull = saves.ReadProfile().Runs;

    setrlimit(RLIMIT_FSIZE, &roomy);
    play.Step(61);
    EXPECT_EQ(runsWhileFull, 1);
    EXPECT_THAT(play.Errors(), testing::Contains("Failed writing profile to storage"));
    EXPECT_EQ(saves.ReadProfile().Runs, 2);
}

} // namespace kestrel
