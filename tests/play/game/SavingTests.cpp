#include "core/storage/FileStorage.h"
#include "engine/base/Files.h"
#include "engine/base/Random.h"
#include "play/support/Play.h"
#include "ui/screens/SaveNoticeSystem.h"

#include <gmock/gmock.h>

#include <csignal>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrel {
namespace {

/// A disk as good as full for this process, from its making until `MakeRoom` or its end: no file may grow past 16
/// bytes.
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &_roomy);
        const rlimit full{16, _roomy.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
    }
    FullDisk(const FullDisk&) = delete;
    ~FullDisk() { MakeRoom(); }

    void MakeRoom() const { setrlimit(RLIMIT_FSIZE, &_roomy); }

private:
    rlimit _roomy{};
};

/// The buffers of transactional writes beside the profile.
std::vector<std::string> Buffers(const SaveFolder& saves) {
    std::vector<std::string> buffers;
    for (const auto& entry : std::filesystem::directory_iterator(saves.Path())) {
        if (core::FileStorage::IsBuffer(entry.path().filename())) {
            buffers.push_back(entry.path().filename());
        }
    }
    return buffers;
}

/// The stored profile without the missions, which a first start gives the player and writes at once.
std::string WithoutMissions(const std::string& stored) {
    profile::Profile profile = profile::Profile::FromText(stored);
    static_cast<profile::MissionsProfile&>(profile) = {};
    return profile.ToText();
}

} // namespace

TEST(Saving, AKillAtAnyMomentLeavesTheOldOrTheNewProgressAndTheNextStartKeepsIt) {
    const SaveFolder saves;
    saves.WriteVeteran();
    std::optional<Play> play(saves);
    play->ReachHome();
    profile::PlayerProgressionProfile& progress = play->Shared().Profile->ProgressionProfile();

    // Each copy of the running game saves in every frame, and notes here what it is about to save.
    void* page = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    auto& saving = *new (page) std::atomic<int>(0);
    Random moments(7);
    for (int round = 0; round < 200; ++round) {
        const int before = saving = saves.ReadProfile().Runs;
        const pid_t copy = fork();
        while (copy == 0) {
            progress.SetRuns(++saving);
            play->Systems().Run();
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

    const std::string saved = ReadFile(saves.Path() / "profile");
    RecordProperty("buffers left", static_cast<int>(Buffers(saves).size()));
    play.reset();
    Play next(saves);
    next.ReachHome();
    EXPECT_THAT(Buffers(saves), testing::IsEmpty());
    EXPECT_EQ(saves.ReadProfile().Runs, profile::Profile::FromText(saved).Runs);
    EXPECT_THAT(next.Errors(), testing::IsEmpty());
}

TEST(Saving, TheBuffersOfKilledWritesAreGoneAfterTheNextStartAndTheProfileIsIntact) {
    const SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) {
        veteran.Runs = 41;
        veteran.Wallet->front().Count = 1234;
    });
    const std::string stored = ReadFile(saves.Path() / "profile");
    // Ten writes killed at as many points, each with its buffer aside; the first had written nothing yet.
    for (std::uint64_t kill = 0; kill < 10; ++kill) {
        WriteFile(saves.Path() / fmt::format("{:016x}.tmp", 0x05c1885d492c9d52 * (kill + 1)),
                  stored.substr(0, stored.size() * kill / 10));
    }
    ASSERT_EQ(Buffers(saves).size(), 10u);
    // And those of a bundle being staged, a catalogue and a setting, in the folders of their own.
    const std::vector<std::filesystem::path> elsewhere = {saves.Path() / "cache/bundles/00c0ffee00c0ffee.tmp",
                                                          saves.Path() / "cache/catalog/1234567890abcdef.tmp",
                                                          saves.Path() / "settings/fedcba0987654321.tmp"};
    for (const std::filesystem::path& buffer : elsewhere) {
        WriteFile(buffer, "cut short");
    }

    Play game(saves);
    game.ReachHome();
    EXPECT_THAT(Buffers(saves), testing::IsEmpty());
    for (const std::filesystem::path& buffer : elsewhere) {
        EXPECT_FALSE(std::filesystem::exists(buffer)) << buffer;
    }
    EXPECT_EQ(WithoutMissions(ReadFile(saves.Path() / "profile")), WithoutMissions(stored));
    EXPECT_EQ(game.Shared().Profile->ProgressionProfile().Runs(), 41);
    EXPECT_THAT(game.Errors(), testing::IsEmpty());
}

TEST(Saving, WithAFullDiskTheGamePlaysOnAndSavesOnceThereIsRoom) {
    const SaveFolder saves;
    saves.WriteVeteran();
    FullDisk disk;

    Play play(saves);
    play.StartRun();
    play.Reach("ScreenRevive", 3600);
    play.Press("tapToContinue");
    play.Press("continueButton");
    play.Reach("Home");
    play.Step(90);
    const int runsWhileFull = saves.ReadProfile().Runs;

    disk.MakeRoom();
    play.Step(61);
    EXPECT_EQ(runsWhileFull, 1);
    EXPECT_THAT(play.Errors(), testing::Contains("Failed writing profile to storage"));
    EXPECT_EQ(saves.ReadProfile().Runs, 2);
}

/// Counts the showings of a text and how long the longest lasted, frame by frame.
struct NoticeWatch {
    std::string Text;
    int Showings = 0;
    int LongestFrames = 0;
    int _frames = 0;

    void Frame(const Play& play) {
        if (!play.ShowsText(Text)) {
            _frames = 0;
            return;
        }
        Showings += _frames == 0;
        LongestFrames = std::max(LongestFrames, ++_frames);
    }
};

TEST(Saving, AFullDiskIsToldAgainForEachRunThatItLosesLongEnoughToReadButNotForEachRetry) {
    const SaveFolder saves;
    saves.WriteVeteran();
    FullDisk disk;

    Play play(saves);
    play.ReachHome();
    play.Shared().Profile->ProgressionProfile().SetRuns(7);
    NoticeWatch notice{"Progress cannot be saved: File too large"};
    for (int frame = 0; frame < 900; ++frame) {
        play.Step();
        notice.Frame(play);
    }
    EXPECT_EQ(notice.Showings, 1) << "the retries, once a second, tell nothing new";
    EXPECT_GE(notice.LongestFrames, 5 * 60) << "in view for some seconds";
    EXPECT_EQ(saves.ReadProfile().Runs, 1);

    play.StartRun();
    play.Press("pause");
    play.Press("finishGame");
    play.Press("continueButton");
    ASSERT_TRUE(play.Until(
        [&] {
            notice.Frame(play);
            return play.Shows("ScreenMain") && notice.Showings == 2;
        },
        1200))
        << "the run that could not be saved is told";

    disk.MakeRoom();
    play.Step(61 + 8 * 60);
    EXPECT_EQ(saves.ReadProfile().Runs, 8);
    EXPECT_FALSE(play.ShowsText(notice.Text));
}

/// Whether the text is shown in front of the control: drawn after it, over whatever screen holds it.
bool ShownOver(const Play& play, std::string_view text, std::string_view control) {
    const std::vector<VisibleElement> elements = play.Elements();
    const auto told = std::ranges::find(elements, text, &VisibleElement::Text);
    const auto under = std::ranges::find(elements, control, &VisibleElement::Name);
    return told != elements.end() && under != elements.end() && told > under;
}

TEST(Saving, ProgressThatCannotBeSavedIsToldOverTheRevivePromptAndOverTheRunsEnd) {
    const SaveFolder saves;
    saves.WriteVeteran();
    FullDisk disk;
    const std::string_view notice = "Progress cannot be saved: File too large";

    Play play(saves);
    play.StartRun();
    play.Reach("ScreenRevive", 3600);
    EXPECT_TRUE(play.Until([&] { return ShownOver(play, notice, "tapToContinue"); }, 120))
        << "the run waiting for a revive is not kept";
    play.Step(int(ui::SaveNoticeSystem::NoticeSeconds * 60) + 60);
    play.Press("tapToContinue");
    EXPECT_TRUE(play.Until([&] { return ShownOver(play, notice, "continueButton"); }, 600))
        << "the run that ended is not kept";
}

} // namespace kestrel
