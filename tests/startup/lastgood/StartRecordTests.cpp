/*
 * Checks the record of what each start played on, through crashes, failed steps, kills and starts
 * that reach home. Begin opens a start and settles the crash of the last one; Lay and Play then
 * tell the record what is in use, and whatever is not yet trusted is on trial. Reach makes the set
 * trusted, while Fail, or a crash told to the next Begin, takes the newcomers back. Between starts
 * the tests pass the record through Stored, so its state has to survive being written and read.
 */
#include <gmock/gmock.h>

#include "core/json/KestrelJson.h"
#include "startup/lastgood/StartRecord.h"

namespace kestrel::startup {

// Found by the test library through the namespace of PlayedOn, so it has to stand here and not in
// the unnamed namespace below. It makes failed comparisons readable.
void PrintTo(const PlayedOn& played, std::ostream* out) {
    *out << (played.Empty() ? "nothing" : played.Text());
}

namespace {

using namespace testing;

// City and CityFixed share a name and differ in their hash, which lets the tests tell a changed
// bundle from an added one.
const BundleIdentity City{"city", "1111111111111111111111111111111111111111"};
const BundleIdentity CityFixed{"city", "2222222222222222222222222222222222222222"};
const BundleIdentity Harbor{"harbor", "3333333333333333333333333333333333333333"};
const BundleIdentity Depot{"depot", "4444444444444444444444444444444444444444"};
const GamedataIdentity Pin{"1.0.1", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"};
const GamedataIdentity NewPin{"1.0.2", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"};

/// The record as the next start reads it back from its file.
StartRecord Stored(const StartRecord& record) {
    // Collects the fields that could not be read as stored. It must stay empty, so each use of
    // this helper also checks that the record reads back without repair.
    std::vector<std::string> mended;
    StartRecord read = KestrelJson::DeserializeStored<StartRecord>(KestrelJson::Serialize(record), "test", mended);
    EXPECT_THAT(mended, IsEmpty());
    return read;
}

/// A record of "build 1" that a first start has begun.
StartRecord Begun() {
    StartRecord record;
    // The result speaks of the start before this one, and here there was none. The second argument
    // says whether that start crashed.
    std::ignore = record.Begin("build 1", false);
    return record;
}

/// A start that lays `laid` in one mount and plays on `gamedata`, as the game tells the record.
void Play(StartRecord& record, const std::vector<BundleIdentity>& laid,
          const std::optional<GamedataIdentity>& gamedata) {
    // The bundles come first, then the game data; no value for the latter means the set that came
    // with the package. A test may call Lay again afterwards for a second mount in the same start.
    record.Lay(laid);
    record.Play(gamedata);
}

/// The record after starts that reached home with City, then the pin, then Harbor: three trusted updates.
StartRecord ThreeTrustedUpdates() {
    StartRecord record = Begun();
    Play(record, {City}, std::nullopt);
    // Reach is given the whole set in use, not just what is new, so City is repeated in each of
    // the later calls.
    record.Reach({{City}, std::nullopt});
    record = Stored(record);
    std::ignore = record.Begin("build 1", false);
    Play(record, {City}, Pin);
    record.Reach({{City}, Pin});
    record = Stored(record);
    std::ignore = record.Begin("build 1", false);
    Play(record, {City, Harbor}, Pin);
    record.Reach({{City, Harbor}, Pin});
    return Stored(record);
}

TEST(StartRecord, WhatIsNewSinceTheLastStartThatReachedHomeIsOnTrial) {
    const struct {
        std::string_view Case;
        bool Reached; ///< Whether an earlier start reached home on City and the pin.
        std::vector<BundleIdentity> Laid;
        std::optional<GamedataIdentity> Gamedata;
        PlayedOn Trial;
        // Has a default so that the rows can leave it out; the last row alone sets it.
        std::string Build = "build 1"; ///< The build of this start; the earlier start ran build 1.
    } cases[] = {
        {"nothing changed", true, {City}, Pin, {}},
        {"a bundle added", true, {City, Harbor}, Pin, {{Harbor}, std::nullopt}},
        {"a bundle changed", true, {CityFixed}, Pin, {{CityFixed}, std::nullopt}},
        {"the pin changed", true, {City}, NewPin, {{}, NewPin}},
        {"back on the package's set", true, {City}, std::nullopt, {}},
        {"a first start on the package alone", false, {}, std::nullopt, {}},
        {"a first start with a cache and a pin", false, {City}, Pin, {{City}, Pin}},
        {"a new build of the game", true, {City}, Pin, {{City}, Pin}, "build 2"},
    };
    // Take "a bundle changed": City and the pin are trusted, and the start lays CityFixed on the
    // same pin. CityFixed alone is on trial, since its hash is new and the pin is not. Under
    // "build 2" the same City and pin are on trial again, because trust does not carry over to
    // another build.
    for (const auto& [name, reached, laid, gamedata, trial, build] : cases) {
        StartRecord record = Begun();
        if (reached) {
            Play(record, {City}, Pin);
            record.Reach({{City}, Pin});
        }
        record = Stored(record);
        // The earlier start left nothing on trial, either because it reached home or because it
        // laid nothing, so there is nothing to try again.
        EXPECT_EQ(record.Begin(build, false).Retried, PlayedOn{}) << name;
        Play(record, laid, gamedata);
        EXPECT_EQ(record.Trial(), trial) << name;
        EXPECT_EQ(record.OnTrial(), !trial.Empty()) << name;
        record.Reach({laid, gamedata});
        // The trusted set is replaced and not added to: after "a bundle changed" it holds
        // CityFixed without City, and after "back on the package's set" it has no pin.
        EXPECT_EQ(record.Trusted(), (PlayedOn{laid, gamedata})) << name << ": trusted once home is up";
        EXPECT_FALSE(record.OnTrial()) << name;
    }
}

TEST(StartRecord, ACrashTakesBackWhatWasOnTrialAndWhatWasTrustedStays) {
    // Each start lays the cached City, trusted, beside what is new in it, as two updates.
    const struct {
        std::string_view Case;
        std::vector<BundleIdentity> Laid; ///< After the cached mount, in the start.
        std::optional<GamedataIdentity> Gamedata;
        bool Home;  ///< The start reached home before the fault; what it laid afterwards is still on trial.
        bool Crash; ///< Else it fails in a step or by its time.
        PlayedOn Dropped;
    } cases[] = {
        {"a new bundle, then a crash", {Harbor}, Pin, false, true, {{Harbor}, std::nullopt}},
        {"a new pin, then a crash", {}, NewPin, false, true, {{}, NewPin}},
        {"a new bundle and a new pin, then a crash", {Harbor}, NewPin, false, true, {{Harbor}, NewPin}},
        {"a bundle that replaces a trusted one, then a crash",
         {CityFixed},
         Pin,
         false,
         true,
         {{CityFixed}, std::nullopt}},
        {"a bundle laid after home, then a crash", {Harbor}, Pin, true, true, {{Harbor}, std::nullopt}},
        {"a new bundle, then a failed step", {Harbor}, Pin, false, false, {{Harbor}, std::nullopt}},
    };
    for (const auto& [name, laid, gamedata, home, crash, dropped] : cases) {
        StartRecord record = Begun();
        Play(record, {City}, Pin);
        record.Reach({{City}, Pin});
        record = Stored(record);
        std::ignore = record.Begin("build 1", false);
        // The trusted City comes in a first mount, and the row's bundles in a second one below.
        // With `home` set, Reach falls between the two, so it cannot cover what is laid later.
        Play(record, {City}, gamedata);
        if (home) {
            record.Reach({{City}, gamedata});
        }
        record.Lay(laid);
        record = Stored(record);
        TakenBack taken;
        // A crash comes to light at the next start, through Begin, while a failed step is told by
        // the failing start itself, through Fail. Both must drop the same things.
        if (crash) {
            record = Stored(record);
            taken = record.Begin("build 1", true).Crash;
        } else {
            taken = record.Fail();
        }
        EXPECT_EQ(taken.Dropped, dropped) << name;
        // A fault that had something on trial to blame does not count towards a row of unexplained
        // faults.
        EXPECT_EQ(taken.InARow, 0) << name;
        record = Stored(record);
        // A set pinned in place of the trusted one has taken its place on the device.
        const std::optional<GamedataIdentity> pinned = gamedata == Pin ? gamedata : std::nullopt;
        EXPECT_EQ(record.Trusted(), (PlayedOn{{City}, pinned})) << name << ": what was trusted stays";
        EXPECT_FALSE(record.OnTrial()) << name;
        for (const BundleIdentity& bundle : dropped.Bundles) {
            EXPECT_TRUE(record.IsDropped(bundle)) << name;
        }
        // Replaced is not dropped: neither City, when CityFixed takes its place, nor the old pin,
        // when NewPin does, is barred from use.
        EXPECT_FALSE(record.IsDropped(City)) << name;
        EXPECT_FALSE(record.IsDropped(Pin)) << name;
    }
}

TEST(StartRecord, ACrashIsJudgedByTheRecordOfTheBuildThatCrashed) {
    StartRecord record = Begun();
    Play(record, {City}, Pin);
    record.Reach({{City}, Pin});
    record = Stored(record);
    std::ignore = record.Begin("build 1", false);
    Play(record, {City, Harbor}, Pin);
    record = Stored(record);
    // The crash is settled before trust is reset for the new build. Under build 1 City was trusted
    // and Harbor was not, so Harbor alone is dropped, although build 2 trusts neither.
    EXPECT_EQ(record.Begin("build 2", true).Crash.Dropped, (PlayedOn{{Harbor}, std::nullopt}));
    EXPECT_TRUE(record.IsDropped(Harbor));
    EXPECT_FALSE(record.IsDropped(City));
    EXPECT_EQ(record.Trusted(), PlayedOn{}) << "nothing is trusted under the new build";
    Play(record, {City}, Pin);
    // With no trust under build 2, even the undropped City and pin have to prove themselves again.
    EXPECT_EQ(record.Trial(), (PlayedOn{{City}, Pin}));
}

/// How a start ends, in the table of faults in a row.
enum class Ending { Crash, CrashAfterHome, CrashWithSomethingNew, Kill, HomeAndQuit, FailedStep, FailedThenCrash };

TEST(StartRecord, FaultsInARowWithNothingOnTrialTakeBackTheNewestUpdateEachFromTheSecond) {
    // The record starts with three trusted updates: City, the pin, Harbor. In "crashes before
    // home" the first crash is merely counted; the second drops Harbor, the third the pin, the
    // fourth City, and the fifth finds nothing left. A kill neither adds to the row nor ends it.
    // Reaching home ends it if the start then does not crash, as the two rows with home in them
    // show.
    const struct {
        std::string_view Case;
        std::vector<Ending> Endings;
        std::vector<PlayedOn> Dropped; ///< What the faults dropped, in turn.
    } cases[] = {
        {"one crash", {Ending::Crash}, {}},
        {"crashes before home",
         {Ending::Crash, Ending::Crash, Ending::Crash, Ending::Crash, Ending::Crash},
         {{{Harbor}, std::nullopt}, {{}, Pin}, {{City}, std::nullopt}}},
        {"crashes after home", {Ending::CrashAfterHome, Ending::CrashAfterHome}, {{{Harbor}, std::nullopt}}},
        {"a kill between two crashes", {Ending::Crash, Ending::Kill, Ending::Crash}, {{{Harbor}, std::nullopt}}},
        {"a start that reached home between two crashes", {Ending::Crash, Ending::HomeAndQuit, Ending::Crash}, {}},
        {"failed steps", {Ending::FailedStep, Ending::FailedStep}, {{{Harbor}, std::nullopt}}},
        {"a failed start that then crashes, counted once",
         {Ending::FailedThenCrash, Ending::Crash},
         {{{Harbor}, std::nullopt}}},
        {"a crash that takes back what was new ends the row",
         {Ending::Crash, Ending::CrashWithSomethingNew, Ending::Crash},
         {{{Depot}, std::nullopt}}},
    };
    for (const auto& [name, endings, dropped] : cases) {
        StartRecord record = ThreeTrustedUpdates();
        std::vector<PlayedOn> taken;
        // Carries the end of one start into the next Begin, which is where a crash is learned of.
        bool crashed = false;
        for (const Ending ending : endings) {
            // A start: what the last one's end takes back, then the cache and the pin, then its own end.
            record = Stored(record);
            if (const LastStart last = record.Begin("build 1", crashed); !last.Crash.Dropped.Empty()) {
                taken.push_back(last.Crash.Dropped);
            }
            Play(record, {City, Harbor}, Pin);
            if (ending == Ending::CrashWithSomethingNew) {
                record.Lay({Depot});
            }
            if (ending == Ending::CrashAfterHome || ending == Ending::HomeAndQuit) {
                // Uses what is still trusted and not the fixed City and Harbor, since an earlier
                // fault in the row may have dropped one of them.
                record.Reach(record.Trusted());
            }
            if (ending == Ending::FailedStep || ending == Ending::FailedThenCrash) {
                // A failed step is answered within its own start. In FailedThenCrash the same
                // start is also reported as crashed to the next Begin, and still has to count
                // once: the drop of Harbor comes with the following crash.
                if (const TakenBack failed = record.Fail(); !failed.Dropped.Empty()) {
                    taken.push_back(failed.Dropped);
                }
            }
            // A kill, a normal quit and a failed step that ended in order are not crashes, so the
            // next Begin is told of none.
            crashed = ending != Ending::Kill && ending != Ending::HomeAndQuit && ending != Ending::FailedStep;
        }
        record = Stored(record);
        // The end of the last start shows only when another one begins, so one more Begin follows
        // the loop.
        if (const LastStart last = record.Begin("build 1", crashed); !last.Crash.Dropped.Empty()) {
            taken.push_back(last.Crash.Dropped);
        }
        EXPECT_EQ(taken, dropped) << name;
        for (const PlayedOn& gone : taken) {
            for (const BundleIdentity& bundle : gone.Bundles) {
                EXPECT_TRUE(record.IsDropped(bundle)) << name;
            }
        }
    }
}

TEST(StartRecord, AKillIsNoFault) {
    // Stored as it was tried, and never cleared: the start neither reached home nor told of its failure. However many
    // times that happens, what it tried is tried again, and trusted once a start reaches home with it.
    StartRecord record = Begun();
    Play(record, {City}, std::nullopt);
    record.Reach({{City}, std::nullopt});
    for (int kill = 0; kill < 5; ++kill) {
        record = Stored(record);
        // The first pass follows a start that reached home, so nothing is left over. Each later
        // pass finds Harbor and NewPin, which the pass before laid and then abandoned.
        EXPECT_EQ(record.Begin("build 1", false).Retried, kill == 0 ? PlayedOn{} : (PlayedOn{{Harbor}, NewPin}))
            << kill;
        // Nothing has been laid yet in this start, so what is to be retried does not count as on
        // trial.
        EXPECT_FALSE(record.OnTrial());
        EXPECT_FALSE(record.IsDropped(Harbor)) << kill;
        EXPECT_FALSE(record.IsDropped(NewPin)) << kill;
        EXPECT_EQ(record.Trusted(), (PlayedOn{{City}, std::nullopt})) << "what was trusted stays trusted";
        // The pass ends here without Reach or Fail, which is all that a kill leaves in the record.
        Play(record, {City, Harbor}, NewPin);
    }
    // The start opened by the last pass goes on to reach home, and that makes the retried set
    // trusted.
    record.Reach({{City, Harbor}, NewPin});
    StartRecord next = Stored(record);
    EXPECT_EQ(next.Begin("build 1", false).Retried, PlayedOn{});
    EXPECT_EQ(next.Trusted(), (PlayedOn{{City, Harbor}, NewPin}));
    EXPECT_TRUE(next.DroppedBundles.empty());
    EXPECT_TRUE(next.DroppedGamedata.empty());
}

TEST(StartRecord, TheNewestUpdateIsKnownAcrossStarts) {
    // City reached home in one start; the next mounts it from the cache with Harbor, new, in one mount; the pin comes
    // last.
    StartRecord record = Begun();
    Play(record, {City}, std::nullopt);
    record.Reach({{City}, std::nullopt});
    record = Stored(record);
    std::ignore = record.Begin("build 1", false);
    Play(record, {City, Harbor}, std::nullopt);
    record.Lay({Depot});
    record = Stored(record);
    // Captures the record by reference, so it also answers for the record that is read back
    // further down. It returns the bundles of the newest update that holds one of the given
    // hashes, or an empty list if no update does.
    const auto newest = [&](const std::vector<BundleIdentity>& suspects) {
        std::vector<std::string> hashes;
        for (const BundleIdentity& bundle : suspects) {
            hashes.push_back(bundle.Hash);
        }
        const Update* update = record.NewestOf(hashes);
        return update ? update->Bundles : std::vector<BundleIdentity>{};
    };
    // City and Harbor came in one mount, but City was already known, so the newer update holds
    // Harbor alone.
    EXPECT_THAT(newest({City, Harbor}), ElementsAre(Harbor));
    EXPECT_THAT(newest({Harbor, City}), ElementsAre(Harbor)) << "whichever the failing code used first";
    EXPECT_THAT(newest({City, Depot}), ElementsAre(Depot));
    EXPECT_THAT(newest({City}), ElementsAre(City));
    // The match goes by hash: CityFixed has the name of a known bundle but was never laid.
    EXPECT_THAT(newest({CityFixed}), IsEmpty());
    record.Reach({{City, Harbor, Depot}, std::nullopt});
    record = Stored(record);
    EXPECT_THAT(newest({City, Harbor, Depot}), ElementsAre(Depot)) << "trusted, and in the order in which they came";
}

TEST(StartRecord, GameDataThatFailsToLoadIsDroppedAloneTrustedOrNot) {
    StartRecord onTrial = Begun();
    Play(onTrial, {City}, std::nullopt);
    onTrial.Reach({{City}, std::nullopt});
    // No new Begin comes between: Harbor and NewPin arrive in the same start, after it reached
    // home, and are on trial together.
    Play(onTrial, {City, Harbor}, NewPin);
    // The fault is known to lie in the game data, so the pin is dropped by itself and Harbor is
    // not blamed with it.
    onTrial.FailGamedata(NewPin);
    EXPECT_EQ(onTrial.Trial(), (PlayedOn{{Harbor}, std::nullopt})) << "the bundles stay on trial";
    EXPECT_EQ(onTrial.Trusted(), (PlayedOn{{City}, std::nullopt}));
    EXPECT_TRUE(onTrial.IsDropped(NewPin));
    EXPECT_FALSE(onTrial.IsDropped(Harbor));

    StartRecord trusted = Begun();
    Play(trusted, {City}, Pin);
    trusted.Reach({{City}, Pin});
    trusted.FailGamedata(Pin);
    trusted = Stored(trusted);
    // Even a trusted pin is dropped, which leaves the package's own game data under the same
    // bundle.
    EXPECT_EQ(trusted.Trusted(), (PlayedOn{{City}, std::nullopt})) << "the bundle stays trusted";
    EXPECT_TRUE(trusted.IsDropped(Pin));
    EXPECT_FALSE(trusted.IsDropped(City));
}

TEST(StartRecord, ADistrustedBundleIsDroppedAloneTrustedOrNot) {
    StartRecord record = Begun();
    Play(record, {City, Harbor}, Pin);
    record.Reach({{City, Harbor}, Pin});
    // Now Harbor is trusted and CityFixed is on trial, so the two calls below cover both
    // situations.
    Play(record, {City, Harbor, CityFixed}, Pin);
    record.Distrust(Harbor);
    record.Distrust(CityFixed);
    record = Stored(record);
    EXPECT_EQ(record.Trusted(), (PlayedOn{{City}, Pin}));
    EXPECT_FALSE(record.OnTrial()) << "nothing else was on trial";
    EXPECT_TRUE(record.IsDropped(Harbor));
    EXPECT_TRUE(record.IsDropped(CityFixed));
    // City shares its name with the dropped CityFixed, but a drop concerns one hash.
    EXPECT_FALSE(record.IsDropped(City));
    EXPECT_FALSE(record.IsDropped(Pin));
    record.Lay({City, Harbor});
    EXPECT_FALSE(record.OnTrial()) << "a dropped bundle is never on trial again";
}

TEST(StartRecord, RemembersTheLatestDroppedOnly) {
    StartRecord record;
    // Drops one bundle in each turn, three more than the record keeps, with the turn's number as
    // its hash. The entries "0", "1" and "2" are therefore pushed out, and the last, DroppedKept +
    // 2, remains.
    for (std::size_t i = 0; i < StartRecord::DroppedKept + 3; ++i) {
        std::ignore = record.Begin("build 1", true);
        record.Lay({{"b", std::to_string(i)}});
        std::ignore = record.Fail();
    }
    ASSERT_EQ(record.DroppedBundles.size(), StartRecord::DroppedKept);
    EXPECT_FALSE(record.IsDropped(BundleIdentity{"b", "0"}));
    EXPECT_TRUE(record.IsDropped(BundleIdentity{"b", std::to_string(StartRecord::DroppedKept + 2)}));
}

TEST(StartRecord, AFieldThatCannotBeReadReadsAsItsDefaultAndTheRestIsKept) {
    std::vector<std::string> mended;
    // Two fields are unreadable: a number where the game data belongs and an unknown word for
    // `latest`. Each falls back to its default, no game data and Home, and is listed in `mended`.
    // The bundle and the trusted flag beside the bad game data survive, so a single bad field does
    // not cost the whole update.
    const auto record = KestrelJson::DeserializeStored<StartRecord>(
        R"({"updates":[{"bundles":[{"name":"city","hash":"11"}],"gamedata":7,"trusted":true}],"latest":"x",)"
        R"("faultsInARow":1,"droppedBundles":[]})",
        "test", mended);
    EXPECT_EQ(record.Trusted(), (PlayedOn{{{"city", "11"}}, std::nullopt}));
    EXPECT_EQ(record.Latest, StartProgress::Home);
    EXPECT_EQ(record.FaultsInARow, 1);
    EXPECT_THAT(mended, SizeIs(2));
}

TEST(PlayedOn, NamesWhatItHolds) {
    // Each hash is cut to its first eight characters. Commas part the items and "and" stands
    // before the last; a single item has neither.
    EXPECT_EQ((PlayedOn{{City, Harbor}, Pin}).Text(),
              "the content bundle city (11111111), the content bundle harbor (33333333) and the pinned game data 1.0.1 "
              "(aaaaaaaa)");
    EXPECT_EQ((PlayedOn{{}, Pin}).Text(), "the pinned game data 1.0.1 (aaaaaaaa)");
}

} // namespace
} // namespace kestrel::startup
