// The files that the game keeps for itself, when something other than a file has their names.
#include "engine/base/EngineLog.h"
#include "engine/base/Files.h"
#include "play/support/Play.h"
#include "support/ChildProcess.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;

/// The warnings of a game from its start, kept past its end.
struct Warnings {
    // Both members are shared pointers because the log hook takes copies of them. The lines and
    // their lock then live as long as either the hook or this object does, and a test can still
    // read them once its game is gone.
    std::shared_ptr<std::mutex> Mutex = std::make_shared<std::mutex>();
    std::shared_ptr<std::vector<std::string>> Lines = std::make_shared<std::vector<std::string>>();

    // The returned function captures the two pointers and not `this`, so it does not depend on
    // where this object lives. The lock it takes is the one that `Naming` holds while it reads.
    [[nodiscard]] std::function<void(startup::Game&)> Hook() const {
        return [mutex = Mutex, lines = Lines](startup::Game&) {
            PerGame<EngineLog>().AddHook([=](LogType type, std::string_view, std::string_view text) {
                if (type == LogType::Warning) {
                    const std::lock_guard lock(*mutex);
                    lines->emplace_back(text);
                }
            });
        };
    }
    // Gives copies in the order of logging, made under the lock, so a warning that comes later
    // cannot change a result already handed out.
    [[nodiscard]] std::vector<std::string> Naming(std::string_view name) const {
        const std::lock_guard lock(*Mutex);
        std::vector<std::string> naming;
        std::ranges::copy_if(*Lines, std::back_inserter(naming),
                             [&](const std::string& line) { return line.find(name) != std::string::npos; });
        return naming;
    }
};

// Looks at the name itself and follows no link, so a link that leads nowhere or to itself still
// counts as standing. An error gives an unknown status, which reads as false instead of throwing.
bool Stands(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

} // namespace

TEST(StoredFiles, AFifoForThePreferencesAndALoopForTheProfileAreSetAsideAndARunStarts) {
    const SaveFolder saves;
    saves.WriteConsent();
    // The target is relative and is the link's own name, so following it comes back to the link
    // without end.
    fs::create_symlink("profile", saves.Path() / "profile");
    // A blocking open of a FIFO for reading waits for a writer, and none ever comes here. A start
    // that opened it like a plain file would hang.
    ASSERT_EQ(::mkfifo((saves.Path() / "preferences.json").c_str(), 0600), 0);
    const Warnings warnings;
    {
        // The scope ends the game before the folder is looked at, so whatever it writes while
        // closing is judged too.
        Play play(saves, warnings.Hook());
        play.StartRun();
        play.Step(120);
        EXPECT_THAT(play.Errors(), IsEmpty());
    }
    EXPECT_TRUE(fs::is_fifo(saves.Path() / "preferences.json.corrupt"));
    EXPECT_TRUE(fs::is_symlink(saves.Path() / "profile.corrupt"));
    EXPECT_TRUE(fs::is_regular_file(saves.Path() / "profile")) << "the new profile is saved";
    // `ElementsAre` with one matcher also asks for exactly one such warning, so saying it twice
    // fails.
    EXPECT_THAT(warnings.Naming("preferences.json"),
                testing::ElementsAre(HasSubstr("a FIFO has its name; it is kept as preferences.json.corrupt")));
    EXPECT_THAT(warnings.Naming("profile.corrupt"),
                testing::ElementsAre(HasSubstr("a loop of links has its name; it is kept as profile.corrupt")));
}

TEST(StoredFiles, AStoredTagThatNamesNothingInTheGameDataReadsAsTheDefaultAndIsSavedSo) {
    const SaveFolder saves;
    // Each field gets a number of its own, so that a warning can be matched to the field it is
    // about.
    saves.WriteVeteran([](profile::Profile& player) {
        player.Character = 987654;
        player.SelectedBoard = 987655;
        player.District = 987656;
    });
    const Warnings warnings;
    {
        Play play(saves, warnings.Hook());
        play.StartRun();
        play.Step(120);
        EXPECT_THAT(play.Errors(), IsEmpty());
    }
    for (const char* field :
         {"character: DataTag(987654)", "selectedBoard: DataTag(987655)", "district: DataTag(987656)"}) {
        EXPECT_THAT(warnings.Naming(std::string("Stored profile: ") + field), testing::SizeIs(1)) << field;
    }
    // Read from the folder after the game has ended, so this checks what was stored and not only
    // what the game used in memory.
    const profile::Profile stored = saves.ReadProfile();
    EXPECT_EQ(stored.Character, profile::ProfileDefaults::Rider);
    EXPECT_EQ(stored.SelectedBoard, profile::ProfileDefaults::Board);
    EXPECT_EQ(stored.District, profile::ProfileDefaults::District);

    // The defaults themselves name something, the default board too, which its own field of the data holds.
    const Warnings again;
    {
        // A second start on the same folder with an empty list of warnings. A default that named
        // nothing would be reported here again.
        Play play(saves, again.Hook());
        play.ReachHome();
    }
    EXPECT_THAT(again.Naming("Stored profile: "), IsEmpty());
}

TEST(StoredFiles, ALockThatIsNoFileIsSetAsideWhileALiveGameStillKeepsItsFolder) {
    // A folder, a link to itself and a FIFO. Each is laid before the game starts in a folder made
    // anew for it.
    const std::function<void(const fs::path&)> lays[] = {
        [](const fs::path& lock) { fs::create_directory(lock); },
        [](const fs::path& lock) { fs::create_symlink(lock.filename(), lock); },
        [](const fs::path& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); },
    };
    for (const auto& lay : lays) {
        const SaveFolder saves;
        saves.WriteVeteran();
        lay(saves.Path() / ".lock");
        // Noted before the start, so that the thing kept can be compared with the thing laid: it
        // must have been moved as it was.
        const fs::file_type laid = fs::symlink_status(saves.Path() / ".lock").type();
        Play play(saves);
        play.ReachHome();
        EXPECT_EQ(fs::symlink_status(saves.Path() / ".lock.corrupt").type(), laid);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(saves.Path() / ".lock")));

        // `play` is still alive here and holds the folder. The second game is a process of its
        // own, so its exit code and its error output can be checked.
        ChildProcess second({BinFolder() / "kestrel-drive", "--services", "none", "--data-dir", saves.Path()});
        EXPECT_EQ(second.Wait(), 1);
        EXPECT_THAT(second.ErrorOutput(), HasSubstr("another game is already using"));
        EXPECT_FALSE(Stands(saves.Path() / ".lock.corrupt.1")) << "a live lock is never set aside";
    }
}

TEST(StoredFiles, ALockThatLinksToAFileElsewhereLeavesThatFileUntouched) {
    const SaveFolder saves;
    const SaveFolder elsewhere;
    saves.WriteVeteran();
    const fs::path target = elsewhere.Path() / "notes.txt";
    engine::WriteFile(target, "kept");
    fs::create_symlink(target, saves.Path() / ".lock");
    Play play(saves);
    play.ReachHome();
    EXPECT_EQ(engine::ReadFile(target), "kept");
    // A `flock` lock belongs to one opening of a file. This separate opening would therefore be
    // refused if the running game had locked the target through the link, even though both are in
    // one process.
    const int other = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << "the file elsewhere was taken for the lock";
    ::close(other);
    EXPECT_TRUE(fs::is_symlink(saves.Path() / ".lock.corrupt"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(saves.Path() / ".lock")));
}

} // namespace kestrel
