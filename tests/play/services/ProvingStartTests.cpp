#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "engine/base/Files.h"
#include "engine/json/JsonCodec.h"
#include "net/content/BundleFormat.h"
#include "play/support/PackageFiles.h"
#include "play/support/Play.h"
#include "startup/ProvingStart.h"
#include "support/ChildProcess.h"

// The proving start on its own, as the game starts it: its verdict is the content's alone, the same however fast or
// slow the device, and it plays the ways that a player of the device can take with the content, a newcomer's among
// them.

namespace kestrel {
namespace {

using namespace testing;

/// What one proving start said, and how long it took.
struct Proof {
    startup::ProvingVerdict Verdict;
    int Status = -1;
    double Seconds = 0;
};

/// Lets the process run only a quarter of the time until it ends, as a device crowded by other work would: it is held
/// still and let go again, over and over. The pace of the holding is the point, so it goes by the wall.
void Crowded(ChildProcess& game) {
    while (game.IsRunning()) {
        game.Signal(SIGSTOP);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        game.Signal(SIGCONT);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

/// Proves a bundle of these files laid over the package, on a copy of `players` (a data folder), by a start of the game
/// given `deadline` seconds of wall time. `meanwhile` acts on the process while it runs.
Proof Prove(const net::BundleArchive::Files& files, const SaveFolder& players, double deadline = 60,
            const std::function<void(ChildProcess&)>& meanwhile = {}) {
    const TempFolder scratch;
    std::filesystem::copy(players.Path(), scratch.Path() / "data", std::filesystem::copy_options::recursive);
    const net::UnpackedBundle bundle =
        net::UnpackedBundle::Unpack(net::BundleArchive::Pack(files), std::int64_t{1} << 30, scratch.Path());
    WriteFile(scratch.Path() / "stack", bundle.File().string() + "\n");
    const auto started = std::chrono::steady_clock::now();
    ChildProcess game({(BinFolder() / "kestrel").string(), "--package", (BinFolder() / "package").string(),
                       "--data-dir", (scratch.Path() / "data").string(), "--services", "none", "--verdict",
                       (scratch.Path() / "verdict.json").string(), "--prove-deadline", fmt::format("{}", deadline),
                       "--prove-content", (scratch.Path() / "stack").string()});
    if (meanwhile) {
        meanwhile(game);
    }
    Proof proof;
    proof.Status = game.Wait();
    proof.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    proof.Verdict = FromJson<startup::ProvingVerdict>(Json::Parse(ReadFile(scratch.Path() / "verdict.json")));
    for (const auto& left : std::filesystem::directory_iterator(scratch.Path())) {
        EXPECT_THAT(left.path().filename().string(), Not(StartsWith("newcomer"))) << "the newcomer's folder stays";
    }
    return proof;
}

/// A player who has finished the tutorial.
struct Veteran : SaveFolder {
    Veteran() { WriteVeteran(); }
};

/// The package's movement config with the rider's speeds at 0: home comes, and the run never ends.
net::BundleArchive::Files StandingRider() {
    const std::string name = "config/PlayerMovementConfig.json";
    return {{name, Replaced(Replaced(PackageFile(name), R"("SpeedStart": 18)", R"("SpeedStart": 0)"),
                            R"("SpeedEnd": 36)", R"("SpeedEnd": 0)")}};
}

TEST(ProvingStart, ATutorialPromptThatWaitsForNoGestureIsRefusedForTheNewcomerAVeteranNeverSees) {
    const std::string prompt = "track/objects/tutorial/WaitUp.template.json";
    const Veteran veteran;
    // The package's own click of a control, which the questions of a newcomer's first start play before any bank of
    // sounds is loaded.
    const Proof good = Prove({{"audio/Button.json", PackageFile("audio/Button.json")}}, veteran);
    EXPECT_THAT(good.Verdict.Faults, IsEmpty());
    EXPECT_TRUE(good.Verdict.Passed());
    EXPECT_EQ(good.Status, 0);

    const Proof still =
        Prove({{prompt, Replaced(PackageFile(prompt), R"("gesture": "Up")", R"("gesture": "None")")}}, veteran);
    EXPECT_EQ(still.Status, 1);
    EXPECT_FALSE(still.Verdict.CutShort);
    ASSERT_THAT(still.Verdict.Faults, SizeIs(1));
    EXPECT_THAT(still.Verdict.Faults[0],
                StartsWith(prompt +
                           ": a newcomer's first start did not come through home, every screen, each shop and the "
                           "tutorial within "));
    EXPECT_THAT(still.Verdict.Faults[0], HasSubstr("waits for the gesture None"));
    std::cerr << fmt::format("a good bundle proven in {:.2f} s, {} frames; the prompt refused in {:.2f} s: {}\n",
                             good.Seconds, good.Verdict.Frames, still.Seconds, still.Verdict.Faults[0]);
}

TEST(ProvingStart, ARunThatNeverEndsIsRefusedAtTheSameFrameOnAFastAndAnOverloadedDevice) {
    const Veteran veteran;
    const Proof fast = Prove(StandingRider(), veteran);
    const Proof slow = Prove(StandingRider(), veteran, 120, Crowded);
    ASSERT_THAT(fast.Verdict.Faults, SizeIs(1));
    EXPECT_THAT(fast.Verdict.Faults[0],
                StartsWith("config/PlayerMovementConfig.json: the start did not come through home and a run within "));
    EXPECT_EQ(slow.Verdict.Faults, fast.Verdict.Faults);
    EXPECT_EQ(slow.Verdict.Frames, fast.Verdict.Frames);
    EXPECT_FALSE(slow.Verdict.CutShort);
    EXPECT_GT(slow.Seconds, 2 * fast.Seconds) << "the device was not slower";
    std::cerr << fmt::format("refused at {} frames in {:.2f} s, and at {} frames in {:.2f} s on a crowded device\n",
                             fast.Verdict.Frames, fast.Seconds, slow.Verdict.Frames, slow.Seconds);
}

TEST(ProvingStart, AWallDeadlineThatComesBeforeTheFramesDecideSaysNothingOfTheContent) {
    const Veteran veteran;
    const struct {
        std::string_view kind;
        net::BundleArchive::Files files;
        double deadline;
        std::function<void(ChildProcess&)> meanwhile;
    } cases[] = {
        {"a run that never ends, on a device too slow for its frames", StandingRider(), 0.3, {}},
        {"a good bundle on a device too crowded for its deadline", {{"track/Greeting.txt", "downloaded"}}, 1, Crowded},
    };
    for (const auto& [kind, files, deadline, meanwhile] : cases) {
        const Proof proof = Prove(files, veteran, deadline, meanwhile);
        EXPECT_TRUE(proof.Verdict.CutShort) << kind;
        EXPECT_THAT(proof.Verdict.Faults, IsEmpty()) << kind;
        EXPECT_FALSE(proof.Verdict.Passed()) << kind;
        EXPECT_NE(proof.Status, 0) << kind;
    }
}

TEST(ProvingStart, EndedFromOutsideItSaysSoByTheSignalAndItsOwnCrashLeavesANote) {
    const Veteran veteran;
    for (const int signal : {SIGTERM, SIGKILL, SIGSEGV}) {
        const TempFolder scratch;
        std::filesystem::copy(veteran.Path(), scratch.Path() / "data", std::filesystem::copy_options::recursive);
        WriteFile(scratch.Path() / "stack", "");
        ChildProcess game({(BinFolder() / "kestrel").string(), "--package", (BinFolder() / "package").string(),
                           "--data-dir", (scratch.Path() / "data").string(), "--services", "none", "--verdict",
                           (scratch.Path() / "verdict.json").string(), "--prove-content",
                           (scratch.Path() / "stack").string()});
        // Into its second way, the newcomer's, whose game writes its first events in the folder made beside the copy.
        const auto newcomer = [&] {
            return std::ranges::any_of(std::filesystem::directory_iterator(scratch.Path()), [](const auto& entry) {
                return entry.path().filename().string().starts_with("newcomer") &&
                       std::filesystem::exists(entry.path() / "vorn_analytics");
            });
        };
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!newcomer() && game.IsRunning() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(newcomer()) << signal;
        // A fatal signal from outside stands for the game's own crash, which the game cannot tell from it.
        game.Signal(signal);
        EXPECT_EQ(game.Wait(), 128 + signal) << signal;
        EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "verdict.json")) << signal;
        const std::filesystem::path note = scratch.Path() / "data/crashNote";
        if (signal == SIGSEGV) {
            EXPECT_EQ(std::filesystem::exists(note) ? ReadFile(note) : "(no note)", "the game crashed on signal 11");
        } else {
            EXPECT_FALSE(std::filesystem::exists(note)) << signal;
        }
    }
}

} // namespace
} // namespace kestrel
