/*
 * Runs the loading and saving of a profile against files in the runtime's data folder. A test lays
 * a file there, lets a service load it into the shared player, changes that player, saves, and
 * then reads the files and the log lines back. The storages derived from FileStorage refuse writes
 * for as long as a flag is set, so that one test can follow both the refusal and the recovery.
 * Waiting for a task and letting time pass both happen by stepping the runtime. The last tests use
 * the same fixture for settings, levels and timers.
 */
#include "core/storage/FileStorage.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "gamedata/DataTags.h"
#include "profile/level/PlayerLevelService.h"
#include "profile/settings/PlayerSettingsService.h"
#include "profile/storage/ProfileStorages.h"
#include "profile/timers/TimerService.h"
#include "support/RecordingChannel.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

#include <future>
#include <sys/stat.h>

namespace kestrel::profile {
namespace {

// Fills the service's need for an unlocker of riders and does nothing, so the profiles in these
// tests gain no riders from it.
struct NoRiders : IInitialRiders {
    void UnlockInitialRiders() override {}
};

// A store whose disk can be filled and emptied again at will. It counts every attempt to write,
// failed or not, which lets a test tell retries from silence. The using declaration for
// WriteTransactional keeps the base's overloads visible, which the override would otherwise hide.
struct FlakyStorage : FileStorage {
    using FileStorage::FileStorage;
    using FileStorage::WriteTransactional;
    // Atomic because a test flips it from its own thread while an asynchronous save may be reading
    // it on another.
    std::atomic<bool> Full = false;
    std::atomic<int> Attempts = 0;

    void WriteTransactional(const std::string& key, const ByteStream& data) override {
        // Each attempt names a buffer of its own, as the disk's own failures do.
        ++Attempts;
        // The count is raised before the message is made, so two failures on one key name
        // profile.1.tmp and profile.2.tmp. Code that compared whole messages would take them for
        // two causes; only the part after the last colon stays the same.
        Full
            ? throw IOException(fmt::format("Could not write {}.{}.tmp: No space left on device", key, Attempts.load()))
            : FileStorage::WriteTransactional(key, data);
    }
};

/// A store in which nothing can be kept aside while it is stuck, as when the name to keep it under cannot be taken.
struct StuckStorage : FileStorage {
    using FileStorage::FileStorage;
    using FileStorage::WriteTransactional;
    // Set from the start, so that the very first load already fails to keep its file aside. A test
    // clears it to let the next save through.
    std::atomic<bool> Stuck = true;

    // The check comes before the base moves anything, so a refused move leaves the source where it
    // was. Only the destination is looked at.
    void Move(const std::string& sourceKey, const std::string& destinationKey) override {
        Refuse(destinationKey);
        FileStorage::Move(sourceKey, destinationKey);
    }
    // Writing is refused under the same names as moving, so a damaged file cannot be kept aside by
    // way of a copy either.
    void WriteTransactional(const std::string& key, const ByteStream& data) override {
        Refuse(key);
        FileStorage::WriteTransactional(key, data);
    }

private:
    // The prefix also covers numbered names such as profile.corrupt.1, so trying the next free
    // name does not help. The plain key "profile" passes, which means a save over the damaged file
    // would succeed on disk and show up in the test.
    void Refuse(const std::string& key) const {
        if (Stuck && key.starts_with("profile.corrupt")) {
            throw IOException(fmt::format("Could not replace {}: Is a directory", key));
        }
    }
};

// Members are initialised in the order they are declared: the runtime has to come first, because
// the folder is read from the Application that belongs to it.
struct ProfileServiceTest : testing::Test {
    TestRuntime Game;
    std::filesystem::path Folder = PerGame<Application>().DataFolder;
    // Handed to every service the fixture makes. A test reads here what a service has loaded, and
    // changes it here before a save.
    std::shared_ptr<PlayerProfile> Player = PlayerProfile::Empty();

    std::shared_ptr<RecordingChannel> Logged = std::make_shared<RecordingChannel>();

    // Makes a new service on each call, much as a new start of the game would, but over the same
    // player and log. The default storage is made anew at each call too, so a test that changes
    // the platform has to do so before it calls this.
    std::shared_ptr<ProfileService> Service(std::shared_ptr<IProfileStorage> storage = MakeDeviceProfileStorage()) {
        return std::make_shared<ProfileService>(Log(Logged), std::move(storage), Player, std::make_shared<NoRiders>());
    }
    // Lays the text under the plain name and loads it. The outcome is dropped, so tests that care
    // whether the profile was created or loaded call LoadOrInitialize themselves.
    void Load(ProfileService& service, const std::string& stored) {
        WriteFile(Folder / "profile", stored);
        Finish(service.LoadOrInitialize({}));
    }
    // Steps the runtime until the task is done instead of blocking the thread that drives the
    // frames. It works for tasks without a result as well, since returning a void expression is
    // allowed.
    template <class T>
    T Finish(Task<T> task) {
        Game.StepUntil([&] { return task.IsDone(); });
        return task.Result();
    }
    // Parses the file itself, without a service or the player in memory, so it shows what has
    // reached the disk. It suits only the plain file, not the encrypted one.
    int StoredRuns() const { return Profile::FromText(ReadFile(Folder / "profile")).Runs; }
};

} // namespace

TEST_F(ProfileServiceTest, ADamagedProfileIsKeptAsideAndTheGameStartsAfresh) {
    // The texts fail in different ways: cut short, empty, valid JSON that is no object, a number
    // beyond a double's range, a byte pair that is not valid UTF-8, and nesting so deep that a
    // parser calling itself for each bracket could run out of stack.
    for (const std::string& damaged :
         std::initializer_list<std::string>{R"({"runs":3,"wal)", "", "null", "[]", "5", R"({"runs":1e999})",
                                            "{\"displayName\":\"\xC3\x28\"}", std::string(100'000, '[')}) {
        WriteFile(Folder / "profile", damaged);
        const auto service = Service();
        // Only the first 40 characters go into a failure message, since the last case is 100,000
        // brackets long.
        EXPECT_EQ(Finish(service->LoadOrInitialize({})), ProfileInitialization::Created) << damaged.substr(0, 40);
        EXPECT_EQ(ReadFile(Folder / "profile.corrupt"), damaged);
        EXPECT_EQ(Player->CurrencyProfile().Keys(), 5);
        // Reset also deletes the file kept aside. Without it the next case would be kept under a
        // numbered name, and the check on profile.corrupt would read the old text.
        service->Reset();
        EXPECT_FALSE(exists(Folder / "profile.corrupt"));
    }
}

TEST_F(ProfileServiceTest, ADamagedFieldReadsAsItsDefaultAndTheRestIsKept) {
    namespace Tag = DataTags::Currencies;
    // The coins are raw JSON for the count of the first wallet entry, and the other text is one
    // more field of the profile. Where the damage lies in that other field, the coins are a
    // healthy 60000. The count 2147483648 is one more than an int holds, and 500.0 is refused for
    // its form although its value is whole.
    const struct {
        std::string coins, other, warning;
    } cases[] = {
        {R"("500")", "", R"(wallet[0].count: "500" is not a whole number, read as 0)"},
        {"1e300", "", "wallet[0].count: the number is out of range, read as 0"},
        {"2147483648", "", "wallet[0].count: the number is out of range, read as 0"},
        {"500.0", "", "wallet[0].count: 500.0 is not a whole number, read as 0"},
        {"null", "", "wallet[0].count: null is not a whole number, read as 0"},
        {"60000", R"("currentMainlineMissionSetIndex":-1)",
         "currentMainlineMissionSetIndex: the number is out of range, read as 0"},
        {"60000", R"("consent":null)", "consent: expected an object, found null, read as its default"},
        {"60000", R"("consent":{"dataProcessingState":"Maybe"})",
         R"(consent.dataProcessingState: "Maybe" is not one of None, Queued, Done, read as "Queued")"},
        {"60000", R"("dailyMissionLastReset":"yesterday")",
         R"(dailyMissionLastReset: "yesterday" is not a date and time, read as its default)"},
        {"60000", R"("timers":{"soon":{"identifier":1}})", R"(timers.soon: "soon" is not a whole number, left out)"},
        {"60000", R"("riderProfiles":[7])", "riderProfiles[0]: expected an object, found an integer, read as null"},
    };
    for (const auto& [coins, other, warning] : cases) {
        // The channel is shared by all cases, and the check below allows exactly one line.
        Logged->Lines.clear();
        // Doubled braces come out as single ones. With null coins and no other field this gives a
        // profile of 3 runs, a coin entry whose count is null and a key entry of 40.
        const std::string file =
            fmt::format(R"({{"runs":3,"wallet":[{{"dataTag":{},"count":{}}},{{"dataTag":{},"count":40}}]{}{}}})",
                        Tag::Coin.Id(), coins, Tag::Key.Id(), other.empty() ? "" : ",", other);
        const auto service = Service();
        WriteFile(Folder / "profile", file);
        EXPECT_EQ(Finish(service->LoadOrInitialize({})), ProfileInitialization::Loaded) << file;
        EXPECT_EQ(Player->ProgressionProfile().Runs(), 3) << file;
        EXPECT_EQ(Player->CurrencyProfile().Keys(), 40) << file;
        // A damaged count costs only that count: coins fall to 0 while the 3 runs and 40 keys
        // survive.
        EXPECT_EQ(Player->CurrencyProfile().Coins(), coins == "60000" ? 60000 : 0) << file;
        EXPECT_THAT(Logged->Lines, testing::ElementsAre(testing::AllOf(
                                       testing::HasSubstr("Stored profile: " + warning),
                                       testing::HasSubstr("; the file as it was is kept as profile.corrupt"))))
            << file;
        EXPECT_EQ(ReadFile(Folder / "profile.corrupt"), file);
        // The original has been kept aside by now, so this save may replace the damaged file with
        // the mended profile.
        service->Write();
        EXPECT_EQ(StoredRuns(), 3) << "played on, and saved over the damaged file";
        service->Reset();
    }
}

TEST_F(ProfileServiceTest, ACurrencyListedTwiceReadsAsTheLargerAmount) {
    namespace Tag = DataTags::Currencies;
    // The larger amount comes last for coins (500, 700) and first for keys (40, 9), so neither
    // taking the first entry nor taking the last would pass.
    Load(*Service(), fmt::format(R"({{"wallet":[{{"dataTag":{0},"count":500}},{{"dataTag":{1},"count":40}},)"
                                 R"({{"dataTag":{0},"count":700}},{{"dataTag":{1},"count":9}}]}})",
                                 Tag::Coin.Id(), Tag::Key.Id()));
    EXPECT_EQ(Player->CurrencyProfile().Coins(), 700);
    EXPECT_EQ(Player->CurrencyProfile().Keys(), 40);
    EXPECT_THAT(Logged->Lines, testing::ElementsAre(testing::HasSubstr("twice (500 and 700), read as 700"),
                                                    testing::HasSubstr("twice (40 and 9), read as 40")));
    // The doubles are merged in the record too, leaving one entry for each currency, so a later
    // change cannot land on one entry and be read from the other.
    EXPECT_EQ(Player->AsProfile().Wallet->size(), 2);
}

TEST_F(ProfileServiceTest, AnUnreadableProfileIsOneLineThatSaysWhy) {
    Load(*Service(), R"({"runs":3,"wal)");
    // A single matcher in ElementsAre fails on a second line, so the reason and the place where
    // the file is kept have to share one.
    EXPECT_THAT(Logged->Lines, testing::ElementsAre(testing::AllOf(
                                   testing::HasSubstr("Stored profile could not be read (parse error at line 1"),
                                   testing::HasSubstr("it is kept as profile.corrupt"))));
}

TEST_F(ProfileServiceTest, AProfileThatIsNoFileOrTooLargeIsKeptAsideUnreadInOneLine) {
    const std::filesystem::path profile = Folder / "profile";
    // Each case puts something under the profile's name that must not simply be read. Opening a
    // FIFO for reading can wait for a writer that never comes, and /dev/zero has no end. The last
    // file is one byte over the bound of 8388608. An ASSERT inside a lambda leaves only that
    // lambda, not the test.
    const struct {
        std::function<void()> lay;
        std::string why;
    } cases[] = {
        {[&] { std::filesystem::create_directory(profile); }, "a folder has its name; it is kept as profile.corrupt"},
        {[&] { ASSERT_EQ(::mkfifo(profile.c_str(), 0600), 0); }, "a FIFO has its name; it is kept as profile.corrupt"},
        {[&] { std::filesystem::create_symlink("/dev/zero", profile); },
         "a device has its name; it is kept as profile.corrupt"},
        {[&] { WriteFile(profile, std::string(StoredFileBound::Profile + 1, ' ')); },
         "it holds more than the 8388608 bytes that such a file may hold); it is kept as profile.corrupt,"},
    };
    for (const auto& [lay, why] : cases) {
        Logged->Lines.clear();
        lay();
        const auto service = Service();
        EXPECT_EQ(Finish(service->LoadOrInitialize({})), ProfileInitialization::Created) << why;
        EXPECT_THAT(Logged->Lines, testing::ElementsAre(testing::HasSubstr(why)));
        // Asks about the kept entry itself; a plain exists would follow the link to the device.
        EXPECT_TRUE(exists(std::filesystem::symlink_status(Folder / "profile.corrupt"))) << why;
        // Whatever had the name has been moved away, so the save can put an ordinary file in its
        // place, with the 0 runs of a new player.
        service->Write();
        EXPECT_EQ(StoredRuns(), 0) << why;
        // What was kept may be a folder, hence remove_all. Both names have to be free before the
        // next case lays its own entry.
        std::filesystem::remove_all(Folder / "profile.corrupt");
        std::filesystem::remove(profile);
    }
}

TEST_F(ProfileServiceTest, ADamagedFieldOfAProfileThatCannotBeKeptAsideIsNotWrittenOverUntilItIs) {
    // This inner store logs to nowhere, while the profile storage around it and the service log to
    // the fixture's channel.
    const auto storage = std::make_shared<StuckStorage>(Folder.string(), Log::Null, StoredFileBound::Cache);
    const auto service = Service(std::make_shared<PersistentProfileStorage>(Log(Logged), storage));
    const std::string file = R"({"runs":3,"xp":"many"})";
    Load(*service, file);
    EXPECT_EQ(Player->ProgressionProfile().Runs(), 3);
    // The load has mended the experience in memory, but the only copy of the original still lies
    // under the profile's name. Saving now would destroy it, so the file must stay as it is.
    service->Write();
    EXPECT_EQ(ReadFile(Folder / "profile"), file);
    storage->Stuck = false;
    // The same call now first keeps the original aside and then writes the mended profile.
    service->Write();
    EXPECT_EQ(ReadFile(Folder / "profile.corrupt"), file);
    EXPECT_EQ(StoredRuns(), 3);
}

TEST_F(ProfileServiceTest, EveryDamagedProfileIsKeptBesideThoseKeptBefore) {
    // No Reset comes between the loads, so the names have to count up: profile.corrupt, then .1,
    // then .2. The oldest file keeps the plain name and is not overwritten.
    for (const char* damaged : {R"({"first)", R"({"second)", R"({"third)"}) {
        Load(*Service(), damaged);
        EXPECT_EQ(Player->CurrencyProfile().Keys(), 5) << damaged;
    }
    EXPECT_EQ(ReadFile(Folder / "profile.corrupt"), R"({"first)");
    EXPECT_EQ(ReadFile(Folder / "profile.corrupt.1"), R"({"second)");
    EXPECT_EQ(ReadFile(Folder / "profile.corrupt.2"), R"({"third)");
    EXPECT_THAT(Logged->Lines, testing::Contains(testing::HasSubstr("it is kept as profile.corrupt.2")));
    // One Reset clears the numbered files as well, even from a service that has loaded nothing.
    Service()->Reset();
    EXPECT_FALSE(exists(Folder / "profile.corrupt.1"));
}

TEST_F(ProfileServiceTest, ADamagedProfileThatCannotBeKeptAsideIsNotWrittenOverUntilItIs) {
    const auto storage = std::make_shared<StuckStorage>(Folder.string(), Log::Null, StoredFileBound::Cache);
    const auto service = Service(std::make_shared<PersistentProfileStorage>(Log(Logged), storage));
    Load(*service, R"({"first)");
    EXPECT_EQ(Player->CurrencyProfile().Keys(), 5);
    Player->ProgressionProfile().SetRuns(2);
    // Saving at once and saving asynchronously are separate ways to the disk, and both have to
    // leave the unreadable original alone.
    service->Write();
    Finish(service->WriteAsync({}));
    EXPECT_EQ(ReadFile(Folder / "profile"), R"({"first)");
    // What is told to the player is only the cause, without the key from the exception's message.
    // Taking it clears it, so the second call finds nothing.
    EXPECT_EQ(service->TakeSaveFailure(), "Is a directory");
    EXPECT_EQ(service->TakeSaveFailure(), std::nullopt) << "told once";

    storage->Stuck = false;
    service->Write();
    EXPECT_EQ(ReadFile(Folder / "profile.corrupt"), R"({"first)");
    EXPECT_EQ(StoredRuns(), 2);
}

TEST_F(ProfileServiceTest, ImpossibleStoredAmountsReadAsZeroAndADamagedSnapshotCreditsNothing) {
    namespace Tag = DataTags::Currencies;
    // Builds a profile with 60000 coins around the raw text of an unfinished run. By default it
    // has 1 run and 5 keys; the last two cases make one of these negative instead.
    const auto stored = [](const std::string& run, int runs = 1, int keys = 5) {
        return fmt::format(R"({{"runs":{},"wallet":[{{"dataTag":{},"count":60000}},{{"dataTag":{},"count":{}}}],)"
                           R"("incompleteRun":{}}})",
                           runs, Tag::Coin.Id(), Tag::Key.Id(), keys, run);
    };
    // The numbers are what is expected after the unfinished run has had its chance to be credited.
    // A refused snapshot leaves 60000, 5 and 1. In the fourth case the runs of -1 read as 0, and
    // the healthy snapshot then adds 7 coins, 1 key and 1 run, giving 60007, 6 and 1. In the last
    // one the snapshot is empty, so the runs stay at 1.
    const struct {
        std::string file, warning;
        int coins, keys, runs;
    } cases[] = {
        {stored(R"({"time":5,"score":-100,"coins":-100000,"keys":-100,"xp":-100,"level":0})"),
         "incompleteRun holds impossible amounts", 60000, 5, 1},
        {stored(R"({"time":5,"score":10,"coins":-1,"keys":0,"xp":0,"level":0})"), "coins -1", 60000, 5, 1},
        {stored(R"({"time":-5,"score":0,"coins":0,"keys":0,"xp":0,"level":0})"), "time -5", 60000, 5, 1},
        {stored(R"({"time":5,"score":10,"coins":7,"keys":1,"xp":0,"level":0})", -1), "runs was -1, read as 0", 60007, 6,
         1},
        {stored(R"({"time":0,"score":0,"coins":0,"keys":0,"xp":0,"level":0})", 1, -3), "was -3, read as 0", 60000, 0,
         1},
    };
    for (const auto& [file, warning, coins, keys, runs] : cases) {
        Logged->Lines.clear();
        Load(*Service(), file);
        Player->ProgressionProfile().AddIncompleteRun();
        EXPECT_EQ(Player->CurrencyProfile().Coins(), coins) << file;
        EXPECT_EQ(Player->CurrencyProfile().Keys(), keys) << file;
        EXPECT_EQ(Player->ProgressionProfile().Runs(), runs) << file;
        EXPECT_THAT(Logged->Lines, testing::ElementsAre(testing::HasSubstr(warning))) << file;
    }
}

TEST_F(ProfileServiceTest, AFailingSaveIsLoggedOnceForEachCauseAndToldAgainForEachChangeItLoses) {
    const auto disk = std::make_shared<FlakyStorage>(Folder, Log::Null, StoredFileBound::Cache);
    // The storage's own log is silenced, so the line counts below are those of the service alone.
    const auto service = Service(std::make_shared<PersistentProfileStorage>(Log::Null, disk));
    disk->Full = true;
    for (int save = 0; save < 3; ++save) {
        Player->ProgressionProfile().SetRuns(save);
        service->Write();
        EXPECT_EQ(service->TakeSaveFailure(), "No space left on device") << "a change that is lost, " << save;
    }
    // Three saves have failed with three different file names in their messages, yet only the
    // first was logged, as two lines.
    EXPECT_EQ(Logged->Lines.size(), 2) << "the headline and the exception";
    // At 60 steps a second, 150 frames are two and a half seconds. That leaves room for two
    // retries, which with the three saves above makes five attempts.
    for (int frame = 0; frame < 150; ++frame) {
        service->WriteIfDirty();
        Game.Step();
    }
    EXPECT_EQ(disk->Attempts, 5) << "tried again once a second";
    EXPECT_EQ(service->TakeSaveFailure(), std::nullopt) << "the retries add nothing to tell";

    disk->Full = false;
    // Lets another second pass, since a retry that is not yet due would leave the file unwritten
    // even with room on the disk.
    Game.Step(60);
    service->WriteIfDirty();
    EXPECT_EQ(StoredRuns(), 2);
    // The save that went through has ended the first spell, so the same cause is logged afresh:
    // two more lines make four.
    disk->Full = true;
    service->Write();
    EXPECT_EQ(service->TakeSaveFailure(), "No space left on device") << "a new spell of failures";
    EXPECT_EQ(Logged->Lines.size(), 4);
}

TEST_F(ProfileServiceTest, AFailedWriteIsTriedAgainOnceASecond) {
    const auto disk = std::make_shared<FlakyStorage>(Folder, Log::Null, StoredFileBound::Cache);
    const auto service = Service(std::make_shared<PersistentProfileStorage>(Log::Null, disk));
    // Puts a file with 0 runs on the disk while there is room, so that the check during the
    // failures has something to read.
    service->Write();
    disk->Full = true;
    Player->ProgressionProfile().SetRuns(4);
    Finish(service->WriteAsync({}));
    // Cleared after the first failure, so that only the retries are counted: two within the 150
    // frames.
    disk->Attempts = 0;
    for (int frame = 0; frame < 150; ++frame) {
        service->WriteIfDirty();
        Game.Step();
    }
    EXPECT_EQ(disk->Attempts, 2);
    EXPECT_EQ(StoredRuns(), 0);

    disk->Full = false;
    Game.Step(60);
    service->WriteIfDirty();
    EXPECT_EQ(StoredRuns(), 4);
    // The change counts as saved only once a write has succeeded; until then the player stays
    // dirty, which is what makes WriteIfDirty try again.
    EXPECT_FALSE(Player->IsDirty());
}

TEST_F(ProfileServiceTest, ASlowWriteNeitherOverwritesNorHidesLaterChanges) {
    const auto service = Service();
    std::promise<void> release;
    // Keeps the worker busy until the promise is fulfilled, so that the asynchronous save started
    // below is held up behind it. The future is shared because that makes the lambda copyable.
    RunOnWorker([busy = release.get_future().share()] { busy.wait(); }).Forget();
    Player->ProgressionProfile().SetRuns(1);
    // This save belongs to the state with 1 run. While it waits, 2 runs are saved directly and 3
    // are set but not saved. Once released, it must neither put 1 over the 2 on disk nor mark the
    // 3 as saved.
    const Task<> slow = service->WriteAsync({});
    Player->ProgressionProfile().SetRuns(2);
    service->Write();
    Player->ProgressionProfile().SetRuns(3);
    release.set_value();
    Finish(slow);
    EXPECT_EQ(StoredRuns(), 2);
    EXPECT_TRUE(Player->IsDirty());
}

TEST_F(ProfileServiceTest, APhoneMovesAPlainProfileIntoTheEncryptedStore) {
    Player->ProgressionProfile().SetRuns(9);
    Service()->Write();
    // Has to come after the plain save above and before the services below, because the storage is
    // chosen when a service is made.
    PerGame<Application>().Platform = Platform::Android;
    // The first start finds the plain file and moves it; the second has only the encrypted copy to
    // read. Emptying the player before each start makes sure that the 9 runs come from the disk.
    for (int start = 0; start < 2; ++start) {
        Player->Replace({});
        EXPECT_EQ(Finish(Service()->LoadOrInitialize({})), ProfileInitialization::Loaded);
        EXPECT_EQ(Player->ProgressionProfile().Runs(), 9);
    }
    EXPECT_FALSE(exists(Folder / "profile"));
    // A field name that is in every plain profile must not be readable in the encrypted file.
    EXPECT_THAT(ReadFile(Folder / "enc/profile"), testing::Not(testing::HasSubstr("runs")));
}

TEST_F(ProfileServiceTest, APhoneMovesAMendedPlainProfileAndKeepsTheFileAsItWasAside) {
    namespace Tag = DataTags::Currencies;
    const std::string file =
        fmt::format(R"({{"runs":3,"wallet":[{{"dataTag":{},"count":"500"}}],"xp":12}})", Tag::Coin.Id());
    WriteFile(Folder / "profile", file);
    PerGame<Application>().Platform = Platform::Android;
    EXPECT_EQ(Finish(Service()->LoadOrInitialize({})), ProfileInitialization::Loaded);
    EXPECT_EQ(Player->ProgressionProfile().Runs(), 3);
    EXPECT_EQ(Player->CurrencyProfile().Coins(), 0);
    EXPECT_THAT(Logged->Lines,
                testing::ElementsAre(testing::AllOf(
                    testing::HasSubstr(R"(Stored profile: wallet[0].count: "500" is not a whole number)"),
                    testing::HasSubstr("kept as profile.corrupt"))));
    // The plain file leaves its old name even though it was damaged: its text moves to
    // profile.corrupt, and the mended profile goes into the encrypted store.
    EXPECT_FALSE(exists(Folder / "profile"));
    EXPECT_EQ(ReadFile(Folder / "profile.corrupt"), file);

    // The next start reads the encrypted copy, which holds the profile as it was mended.
    Logged->Lines.clear();
    Player->Replace({});
    EXPECT_EQ(Finish(Service()->LoadOrInitialize({})), ProfileInitialization::Loaded);
    EXPECT_EQ(Player->ProgressionProfile().Runs(), 3);
    EXPECT_EQ(Player->ProgressionProfile().XP(), 12);
    EXPECT_THAT(Logged->Lines, testing::IsEmpty());
    // The encrypted copy holds no damage, so a second start has no reason to keep anything aside
    // again.
    EXPECT_FALSE(exists(Folder / "profile.corrupt.1"));
}

TEST_F(ProfileServiceTest, DamagedSettingsAreReplacedAndMissingKeysReadAsOff) {
    const std::string defaults = R"({"music":true,"sfx":true,"qualityRecommendation":"NotChecked"})";
    // Each call lays the text, then reads it through a new storage and service, so nothing is
    // carried over from an earlier call.
    const auto load = [&](const std::string& text) {
        WriteFile(Folder / "playerSettings", text);
        const auto service = std::make_shared<PlayerSettingsService>(
            std::make_shared<PersistentGameSettingsStorage>(
                std::make_shared<FileStorage>(Folder, Log::Null, StoredFileBound::Cache)),
            nullptr, Log::Null);
        Finish(service->LoadOrInitializeAsync({}));
        return service->PlayerSettings().AsGameSettings();
    };
    for (const char* damaged : {"{", "null", "[]"}) {
        load(damaged);
        EXPECT_EQ(ReadFile(Folder / "playerSettings"), defaults) << damaged;
    }
    // A missing key differs from a missing file: music is on in the defaults, but reads as off
    // when a readable file leaves it out.
    EXPECT_FALSE(load(R"({"sfx":true})").IsMusicEnabled);
    // A damaged field reads as a missing one does, and the file is written again as it was read.
    for (const char* damaged : {R"({"music":1,"sfx":true})", R"({"qualityRecommendation":"Ultra","sfx":true})"}) {
        EXPECT_TRUE(load(damaged).IsSfxEnabled) << damaged;
        EXPECT_EQ(ReadFile(Folder / "playerSettings"),
                  R"({"music":false,"sfx":true,"qualityRecommendation":"NotChecked"})")
            << damaged;
    }
}

TEST_F(ProfileServiceTest, LevelsAreTakenOneAtATime) {
    MetaEventBus bus;
    const auto service = Service();
    // Two levels are on offer, the first for 100 experience and the second for 200.
    PlayerLevelService levels(*service, {{{100}, {200}}}, bus);
    levels.AddXp(350, XpSource::Game);
    // Gathering experience does not raise the level by itself; that waits for UpdateLevel.
    EXPECT_EQ(levels.LevelIndex(), 0);
    // From level 0, 350 pays for both levels, 100 + 200 = 300, and 50 is left over. Exactly 100 is
    // enough for the first.
    EXPECT_EQ(levels.CalculateNextLevel(0, 350), (IPlayerLevelService::NextLevel{2, 300}));
    EXPECT_EQ(levels.CalculateNextLevel(0, 100), (IPlayerLevelService::NextLevel{1, 100}));
    // A bar stands full at its level until the level is taken, and at the last level shows what is gathered.
    EXPECT_EQ(levels.HeldAtLevel(0, 99), (IPlayerLevelService::LevelProgress{0, 99, 100}));
    EXPECT_EQ(levels.HeldAtLevel(0, 350), (IPlayerLevelService::LevelProgress{0, 100, 100}));
    EXPECT_EQ(levels.HeldAtLevel(1, 250), (IPlayerLevelService::LevelProgress{1, 200, 200}));
    // Beyond the last level there is no price, so the goal is 0 and the 50 is shown uncapped.
    EXPECT_EQ(levels.HeldAtLevel(2, 50), (IPlayerLevelService::LevelProgress{2, 50, 0}));
    // Each update pays for one level: 350 - 100 = 250, then 250 - 200 = 50.
    for (const int left : {250, 50}) {
        ASSERT_TRUE(levels.HasPendingLevelUp());
        levels.UpdateLevel();
        EXPECT_EQ(levels.XP(), left);
    }
    EXPECT_FALSE(levels.HasPendingLevelUp());
}

TEST_F(ProfileServiceTest, ATimerRegisteredOfflineStartsWhenServerTimeArrives) {
    struct Network : net::NetworkService {
        std::optional<DateTime> Now;
        bool HasServerTime() const override { return Now.has_value(); }
        // Reads the optional without a check, so it may be asked only once HasServerTime is true.
        DateTime ServerTime() const override { return *Now; }
    } network;
    TimerService timers(network, *Player);
    timers.RegisterNewTimer(1, TimeSpan::FromMinutes(26 * 60 + 5));
    // Without server time the timer has no end yet, and the longest possible span stands for that.
    EXPECT_EQ(timers.TryGetTimerFor(1)->RemainingTime(), TimeSpan::MaxValue());
    // The countdown begins at this midnight, not at the registration. With 26 hours and 5 minutes
    // to run it ends at 02:05 on the following day, so 02:04:15 leaves 45 seconds and 02:05:01
    // finds no timer.
    network.Now = DateTime(2026, 1, 1);
    EXPECT_EQ(timers.TryGetTimerFor(1)->ToString(), "2h 5m");
    network.Now = DateTime(2026, 1, 2, 2, 4, 15);
    EXPECT_EQ(timers.GetAllTimers().at(0).ToString(), "45s");
    network.Now = DateTime(2026, 1, 2, 2, 5, 1);
    EXPECT_FALSE(timers.TryGetTimerFor(1));
}

} // namespace kestrel::profile
