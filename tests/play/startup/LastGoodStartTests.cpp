// What a start does when what it plays on beyond the package fails it: a cached bundle, a pinned set of game data.
#include "core/container/DiContainer.h"
#include "core/json/KestrelJson.h"
#include "engine/assets/Assets.h"
#include "engine/base/Application.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "engine/text/Font.h"
#include "gamedata/GamedataJson.h"
#include "gamedata/GamedataService.h"
#include "net/content/BundleFormat.h"
#include "play/support/CachedBundle.h"
#include "play/support/DriveProcess.h"
#include "play/support/Play.h"
#include "standins/server/StandInServices.h"
#include "startup/Entrypoint.h"
#include "startup/LastGoodStart.h"
#include "startup/lastgood/CrashWatch.h"
#include "support/ChildProcess.h"
#include "support/RecordingChannel.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>

namespace kestrel {
namespace {

using namespace testing;

/// A whole run from home: a crash, the revive turned down, and home again.
void PlayOneRun(Play& game) {
    // The run ends on the revive screen: the first press passes its tap prompt and the second
    // turns the revive down. Each call adds one to the profile's Runs, which the tests below rely
    // on when they compare counts.
    game.StartRun();
    game.Reach("ScreenRevive", 3600);
    game.Press("tapToContinue");
    game.Press("continueButton");
    game.Reach("Home");
}

/// A start that a fault breaks while a new bundle is on trial. The bundle itself is sound, as the proof of a bundle
/// finds it: the fault is one that no proof knows, laid over the package for that one start, and the start blames what
/// is new since the last that reached home.
struct BrokenStart {
    // Names the case in the trace of a failed expectation.
    std::string_view Kind;
    // Runs from the callback given to Play, so that PerGame<Assets>() is the file set of the game
    // being started. What it lays there goes with that game, and the next Play starts without it.
    std::function<void()> Damage;
    std::string Why; ///< How the start that tries it ends.
};

// Two ways for a start to fail: the first breaks a step, which ends the start at once, and the
// second lets the steps pass but never shows home, so that only the limit on frames ends it.
std::vector<BrokenStart> BrokenStarts() {
    return {
        {"a strings file that holds a zero byte",
         [] {
             std::string strings = PerGame<Assets>().Files.Bytes("localization_strings_en.txt");
             // The zero byte goes in right before the text. Should the table no longer hold that
             // text, find gives npos and insert throws, so the case cannot pass with an undamaged
             // file.
             strings.insert(strings.find("One moment"), 1, '\0');
             PerGame<Assets>().Files.Add("localization_strings_en.txt", strings);
         },
         "the start failed in its step \"localization\""},
        {"home's template that is the spinner's",
         [] {
             // The bytes are a readable template, so nothing fails while they load. The screen
             // that the start waits for does not come up, and the frames run out.
             PerGame<Assets>().Files.Add("ui/screens/Main.template.json",
                                         PerGame<Assets>().Files.Bytes("ui/screens/Spinner.template.json"));
         },
         "the start did not reach home within 3600 frames"},
    };
}

TEST(LastGoodStart, ACachedBundleThatFailsAStartIsDroppedInOneLineAndTheNextStartPlays) {
    for (const BrokenStart& broken : BrokenStarts()) {
        SCOPED_TRACE(broken.Kind);
        const SaveFolder saves;
        saves.WriteVeteran([](profile::Profile& veteran) { veteran.Runs = 7; });
        // The hash is also the name of the bundle's folder under cache/bundles, and its first
        // eight characters stand for it in the log line.
        const std::string hash = CacheBundle(saves, "city", {{"track/Greeting.txt", "hello"}});
        {
            Play game(saves, [&](startup::Game&) { broken.Damage(); });
            // The wait runs 600 frames past the start's own limit, because the second case turns
            // to Error only once that limit is reached. The result is ignored, as the expectations
            // below tell whether it came.
            std::ignore = game.Until([&] { return game.Game().Entry().State() == startup::EntryPointState::Error; },
                                     startup::LastGoodStart::HomeFrames + 600);
            EXPECT_FALSE(game.Shows("ScreenMain"));
            // Contains, not ElementsAre: the failed start may log lines of its own beside the one
            // about the drop.
            EXPECT_THAT(game.Errors(), Contains("Dropped the content bundle city (" + hash.substr(0, 8) +
                                                "), which the start played on beyond the package: " + broken.Why));
        }
        EXPECT_FALSE(std::filesystem::exists(saves.Path() / "cache/bundles" / hash));
        {
            // No damage this time. With the bundle gone and the fault laid for the first start
            // alone, a whole run has to pass without an error.
            Play game(saves);
            PlayOneRun(game);
            EXPECT_THAT(game.Errors(), IsEmpty());
        }
        // 7 from the veteran's profile and 1 for the run of the second start; the failed start
        // adds none.
        EXPECT_EQ(saves.ReadProfile().Runs, 8) << "the player's counts are kept";
    }
}

/// Starts the driver on `saves`, lets it step once, and ends it with `signal`.
void EndDriverWith(const SaveFolder& saves, int signal) {
    // The second command is far too long to finish, so the driver is still stepping when the
    // signal arrives and cannot have quit by itself.
    ChildProcess game = StartDriveProcess(saves, "step 1\nstep 1000000\n");
    // The answer to "step 1" shows that the start is under way before the signal is sent. A failed
    // ASSERT leaves this helper alone; the calling test goes on.
    ASSERT_TRUE(AwaitAnswers(game, 1)) << game.ErrorOutput();
    game.Signal(signal);
    // A process ended by a signal is reported as 128 plus its number: 137 for SIGKILL, which is 9.
    ASSERT_EQ(game.Wait(), 128 + signal);
}

TEST(LastGoodStart, AGoodBundleStaysInUseAfterAnyNumberOfKillsBeforeHome) {
    const SaveFolder saves;
    saves.WriteVeteran();
    const std::string hash = CacheBundle(saves, "greeting", {{"track/Greeting.txt", "hello"}});
    // Five kills are well over the two failures in a row that cost a trusted update elsewhere in
    // these tests. A kill says nothing about the bundle, so none of them may count against it.
    for (int kill = 0; kill < 5; ++kill) {
        EndDriverWith(saves, SIGKILL);
        // The hash must be in the record although home was never reached: the start writes down
        // what it tries before it plays on it.
        ASSERT_THAT(ReadFile(saves.Path() / startup::LastGoodStart::Key), HasSubstr(hash))
            << "tried, and written down first";
    }
    // SIGKILL cannot be caught, so no handler gets to write a note, and the next start can tell a
    // kill from a crash.
    EXPECT_FALSE(std::filesystem::exists(saves.Path() / startup::CrashWatch::Key)) << "a kill leaves no note";
    // The first start still has the bundle on trial and earns it trust by reaching home; the
    // second plays on it as trusted.
    for (int start = 0; start < 2; ++start) {
        Play game(saves);
        PlayOneRun(game);
        EXPECT_TRUE(PerGame<Assets>().Exists("track/Greeting")) << start;
        EXPECT_THAT(game.Errors(), IsEmpty()) << start;
    }
    EXPECT_TRUE(std::filesystem::exists(saves.Path() / "cache/bundles" / hash));
}

/// A start of the driver on `saves` that reaches home and quits. What a start trusts, it trusts under its own program,
/// so the starts before a crash of the driver are the driver's too.
void HomeInDriver(const SaveFolder& saves) {
    // The driver gets up to 2400 frames to show home, then runs 30 more before it quits by itself.
    ChildProcess game = StartDriveProcess(saves, "until ScreenMain 2400\nstep 30\nquit\n");
    ASSERT_EQ(game.Wait(), 0) << game.ErrorOutput();
    // The exit code shows a clean quit, and the answer shows that ScreenMain came up within its
    // frames. Callers need both, since their next steps build on what this start came to trust.
    ASSERT_THAT(game.Output(), HasSubstr(R"("reached":true)")) << game.ErrorOutput();
}

/// The record as the game stored it.
startup::StartRecord StoredRecord(const SaveFolder& saves) {
    // Takes the third argument that the call needs; what lands in it is not looked at here.
    std::vector<std::string> mended;
    return core::KestrelJson::DeserializeStored<startup::StartRecord>(
        ReadFile(saves.Path() / startup::LastGoodStart::Key), "test", mended);
}

// Gives the key of the pinned game data, or an empty string when there is no pin file, so a test
// can compare with "" to see that the pin is gone.
std::string PinnedKey(const SaveFolder& saves) {
    const auto pin = saves.Path() / "pylon/configuration/pinned";
    return std::filesystem::exists(pin) ? Json::Parse(ReadFile(pin))["key"].AsString() : "";
}

TEST(LastGoodStart, ACrashOrAHangTakesBackWhatTheStartHadOnTrialAndKeepsWhatWasTrusted) {
    // The hang is played out inside the test process, so the start that earns trust before it has
    // to run there too. The signal cases use HomeInDriver for the same reason.
    const auto homeInProcess = [](const SaveFolder& saves) {
        Play game(saves);
        game.ReachHome();
    };
    const struct {
        std::string_view kind;
        std::function<void(const SaveFolder&)> home;
        // Has to end before home and leave a crash note in the folder, which the next start reads.
        std::function<void(const SaveFolder&)> crash;
        std::string why;
    } cases[] = {
        {"a fatal signal", HomeInDriver, [](const SaveFolder& saves) { EndDriverWith(saves, SIGSEGV); },
         "the game crashed on signal " + std::to_string(SIGSEGV)},
        {"an abort", HomeInDriver, [](const SaveFolder& saves) { EndDriverWith(saves, SIGABRT); },
         "the game crashed on signal " + std::to_string(SIGABRT)},
        {"a main thread that stops answering", homeInProcess,
         [](const SaveFolder& saves) {
             Play game(saves);
             game.Step(10);
             // Home must not be up yet, or the new bundle would already be trusted and the hang
             // could not be blamed on it.
             ASSERT_FALSE(game.Shows("ScreenMain"));
             // A second watch on the same folder, asked by hand with made-up times, so ten seconds
             // of silence take no real waiting.
             startup::CrashWatch watch(saves.Path(), false);
             const auto start = std::chrono::steady_clock::now();
             // The first look has nothing to compare with and sets the point from which silence is
             // measured.
             EXPECT_FALSE(watch.Look(start));
             // Nine seconds without a frame is still under the limit of ten.
             EXPECT_FALSE(watch.Look(start + std::chrono::seconds(9)));
             game.Step(1);
             // Eleven seconds after the start, but the step in between ended a frame, so the
             // silence is measured anew from this look.
             EXPECT_FALSE(watch.Look(start + std::chrono::seconds(11))) << "a frame has ended since";
             // 21 - 11 = 10 seconds without a frame: the limit itself already counts as a hang.
             EXPECT_TRUE(watch.Look(start + std::chrono::seconds(21)));
         },
         "the main thread stopped answering for 10 s"},
    };
    for (const auto& [kind, home, crash, why] : cases) {
        SCOPED_TRACE(kind);
        const SaveFolder saves;
        saves.WriteVeteran();
        const std::string city = CacheBundle(saves, "city", {{"track/Greeting.txt", "hello"}});
        // Reaching home makes city trusted. It has to happen before town is cached, or both would
        // be on trial together and both could be blamed.
        home(saves);
        // The next start mounts the trusted bundle and a new one together, and crashes before home.
        const std::string town = CacheBundle(saves, "town", {{"track/Farewell.txt", "bye"}});
        crash(saves);
        ASSERT_TRUE(std::filesystem::exists(saves.Path() / startup::CrashWatch::Key));
        {
            Play game(saves);
            PlayOneRun(game);
            // ElementsAre allows this one line and no other: the trusted bundle is not mentioned,
            // and the run itself logs nothing.
            EXPECT_THAT(game.Errors(), ElementsAre("Dropped the content bundle town (" + town.substr(0, 8) +
                                                   "), which the last start played on beyond the package: " + why));
            EXPECT_FALSE(PerGame<Assets>().Exists("track/Farewell"));
            EXPECT_TRUE(PerGame<Assets>().Exists("track/Greeting")) << "what was trusted stays";
        }
        EXPECT_FALSE(std::filesystem::exists(saves.Path() / "cache/bundles" / town));
        EXPECT_TRUE(std::filesystem::exists(saves.Path() / "cache/bundles" / city));
        // The note is used up by the start that reads it; left behind, it would be blamed on the
        // next start as well.
        EXPECT_FALSE(std::filesystem::exists(saves.Path() / startup::CrashWatch::Key));
        // city must not be listed as dropped either, since a listed bundle would be refused
        // although its folder is still there.
        EXPECT_FALSE(StoredRecord(saves).IsDropped(startup::BundleIdentity{"city", city}));
        // One more start shows that the drop is reported once and that the trusted bundle is still
        // played on.
        Play game(saves);
        game.ReachHome();
        EXPECT_THAT(game.Errors(), IsEmpty());
        EXPECT_TRUE(PerGame<Assets>().Exists("track/Greeting"));
    }
}

TEST(LastGoodStart, CrashesInARowWithNothingOnTrialTakeBackTheNewestUpdateEachFromTheSecond) {
    const SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) { veteran.Runs = 7; });
    {
        // The server offers the packaged set unchanged under the name "update". It is pinned
        // during this run, for later starts to play on.
        Play game(Play::Online(saves),
                  [](startup::Game& started) { started.BuiltinServices()->Content.OfferGamedata("update", {}); });
        PlayOneRun(game);
    }
    // The next start mounts the bundle first, and plays on the pinned game data after it.
    const std::string city = CacheBundle(saves, "city", {{"track/Greeting.txt", "hello"}});
    const std::string pin = PinnedKey(saves);
    // An empty key would mean that nothing was pinned, and the checks for the pin below would
    // prove nothing.
    ASSERT_NE(pin, "");
    // The crashes below are the driver's, so the driver has to reach home once itself before the
    // bundle and the pin count as trusted for it.
    HomeInDriver(saves);
    ASSERT_EQ(StoredRecord(saves).Trusted(),
              (startup::PlayedOn{{{"city", city}}, startup::GamedataIdentity{"update", pin}}));
    const std::string crashed = "the game crashed on signal " + std::to_string(SIGSEGV);
    // A crash is counted by the start after it, which finds the note. This start finds none and
    // crashes; the next counts that crash as 1 and crashes too, which is why FaultsInARow is 1
    // after two crashes.
    EndDriverWith(saves, SIGSEGV);
    EndDriverWith(saves, SIGSEGV);
    EXPECT_EQ(StoredRecord(saves).FaultsInARow, 1) << "the first crash with nothing on trial is counted";
    EXPECT_THAT(StoredRecord(saves).DroppedGamedata, IsEmpty()) << "and takes nothing";
    // This start finds the second note and brings the count to 2, which takes the pinned set. Its
    // own crash is left for the Play below, which counts 3 and takes the bundle.
    EndDriverWith(saves, SIGSEGV);
    // Read before the last Play, which changes the record again.
    const startup::StartRecord afterSecond = StoredRecord(saves);
    EXPECT_THAT(afterSecond.DroppedGamedata, ElementsAre(Field(&startup::GamedataIdentity::Key, pin)))
        << "the second takes the newest update, the pinned game data";
    // One update goes at a time: the bundle is older than the pinned set in the order of use, so
    // it stays trusted for now.
    EXPECT_THAT(afterSecond.Trusted().Bundles, ElementsAre(startup::BundleIdentity{"city", city}));
    {
        Play game(saves);
        PlayOneRun(game);
        EXPECT_THAT(game.Errors(),
                    ElementsAre("Dropped the content bundle city (" + city.substr(0, 8) +
                                "), the newest update that the last start played on beyond the package, as 3 starts "
                                "in a row have failed with nothing new: " +
                                crashed));
        EXPECT_FALSE(PerGame<Assets>().Exists("track/Greeting"));
        // Static is the origin of the package's own game data: with the pin and the bundle both
        // gone, the game plays on the package alone.
        EXPECT_EQ(game.Game().Entry().Container().Get<IGamedataService>().Details().Origin, GamedataOrigin::Static);
    }
    EXPECT_EQ(PinnedKey(saves), "");
    // 7 + 2: one run online at first and one at the end. The driver's starts play no run.
    EXPECT_EQ(saves.ReadProfile().Runs, 9) << "the player's counts are kept";
}

TEST(LastGoodStart, AStartThatFailsWithNothingOnTrialDropsNothingAndTheSecondInARowDropsTheNewestUpdate) {
    const SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) { veteran.Runs = 7; });
    const std::string hash = CacheBundle(saves, "city", {{"track/Greeting.txt", "hello"}});
    {
        Play game(saves);
        PlayOneRun(game);
    }
    ASSERT_THAT(StoredRecord(saves).Trusted().Bundles, ElementsAre(startup::BundleIdentity{"city", hash}));
    // What no proof knows, and what the trusted bundle may bring all the same: a set of districts that holds none.
    const auto failing = [&] {
        Play game(saves, [](startup::Game&) {
            PerGame<Assets>().Files.Add("config/DistrictSetConfig.json",
                                        R"({"type": "DistrictSetConfig", "districts": []})");
        });
        std::ignore = game.Until([&] { return game.Game().Entry().State() == startup::EntryPointState::Error; },
                                 startup::LastGoodStart::HomeFrames + 600);
        // The return type is deduced as a value, so the caller does not hold a reference into the
        // game that ends here.
        return game.Errors();
    };
    EXPECT_THAT(failing(), Not(Contains(HasSubstr("Dropped"))));
    EXPECT_TRUE(std::filesystem::exists(saves.Path() / "cache/bundles" / hash)) << "one failure takes nothing";
    // A start that fails without crashing counts itself at once, so the second failure drops the
    // bundle in its own log. A crash can be counted only by the start that follows it.
    EXPECT_THAT(failing(), Contains(AllOf(StartsWith("Dropped the content bundle city (" + hash.substr(0, 8) +
                                                     "), the newest update that the start played on beyond the "
                                                     "package, as 2 starts in a row have failed with nothing new: "),
                                          HasSubstr("the start failed"))));
    EXPECT_FALSE(std::filesystem::exists(saves.Path() / "cache/bundles" / hash));
    Play game(saves);
    PlayOneRun(game);
    EXPECT_THAT(game.Errors(), IsEmpty());
    EXPECT_FALSE(PerGame<Assets>().Exists("track/Greeting"));
    // 7 + 2 for the first and the last start; the two failed ones reach no run.
    EXPECT_EQ(saves.ReadProfile().Runs, 9) << "the player's counts are kept";
}

TEST(LastGoodStart, ABundleWhoseFileFailsIsDistrustedInTheSessionAndThePackagesFileTakesItsPlace) {
    const struct {
        std::string_view kind;
        std::string file;
        // A function, not a string, because the second case builds its bytes from the package's
        // table, which can be read only while a game exists.
        std::function<std::string()> bytes;
        // What the log line says after the file's name. It is matched as the beginning of the
        // rest, so the empty one of the last case accepts any reason.
        std::string why;
        std::function<void()> standsIn = nullptr; ///< Sees that the package's file took its place at once.
    } cases[] = {
        {"a font whose fallback's file is missing", "ui/fonts/Sans.json",
         [] { return std::string(R"({"type":"Font","file":"fonts/NoSuchFace.ttf","weight":0,"fallbacks":[]})"); },
         "its font file \"fonts/NoSuchFace.ttf\" cannot be read",
         [] {
             std::vector<WeightedFace> faces;
             PerGame<FontLibrary>().CollectFaces(nullptr, faces);
             const auto packaged = PerGame<Assets>().Load<Font>("ui/fonts/Sans");
             // An empty origin means the package; a file laid from a bundle has another.
             ASSERT_EQ(PerGame<Assets>().Files.OriginOf(packaged->SourceFile()), "");
             EXPECT_THAT(faces, Contains(Field(&WeightedFace::Face, Eq(packaged->Face()))))
                 << "the default font falls back on the package's face";
         }},
        {"strings that lack home's keys", "localization_strings_en.txt",
         [] {
             Json table = Json::Parse(PerGame<Assets>().Files.Bytes("localization_strings_en.txt"));
             // One key is taken out of a table that otherwise stays whole, hence "lacks 1". The
             // file still parses, so it is the comparison with the package's table that finds the
             // fault.
             table.AsObject().erase("ui.screen_main.tap_to_play");
             return table.Text();
         },
         "it lacks 1 of the keys of the package's table, \"ui.screen_main.tap_to_play\" among them"},
        {"a template that cannot be read", "ui/screens/Main.template.json", [] { return std::string("{"); }, ""},
    };
    for (const auto& [kind, file, bytes, why, standsIn] : cases) {
        SCOPED_TRACE(kind);
        const SaveFolder saves;
        saves.WriteVeteran();
        const std::string hash = CacheBundle(saves, "city", {{"track/Greeting.txt", "hello"}});
        {
            // The file is laid as if the bundle had brought it, so the blame falls on that hash.
            // The cached bundle holds just the greeting, and its own proof has nothing to find.
            Play game(saves, [&](startup::Game&) { LayFromBundle(hash, file, bytes()); });
            // Unlike a failed start, this one goes on: the run is played to its end in the same
            // session that distrusts the bundle.
            PlayOneRun(game);
            EXPECT_THAT(game.Errors(), Contains(StartsWith("Distrusted the content bundle city (" + hash.substr(0, 8) +
                                                           ") for every later start: " + file + ": " + why)));
            EXPECT_TRUE(game.ShowsText("TAP TO PLAY")) << "home shows the package's";
            EXPECT_EQ(PerGame<Assets>().Files.OriginOf(file), "") << "the package's file is read from here on";
            if (standsIn) {
                standsIn();
            }
        }
        EXPECT_FALSE(std::filesystem::exists(saves.Path() / "cache/bundles" / hash));
        Play game(saves);
        // By now the bundle's folder is gone and no file is laid over, so home has to come up
        // without a line in the log.
        game.ReachHome();
        EXPECT_THAT(game.Errors(), IsEmpty());
        EXPECT_FALSE(PerGame<Assets>().Exists("track/Greeting")) << "no later start mounts it";
    }
}

TEST(LastGoodStart, ARecordOfTheLastBuildReads) {
    const TempFolder folder;
    // The package name equals the one passed to LastGoodStart below, so the record is not set
    // aside for belonging to another package.
    WriteFile(folder.Path() / startup::LastGoodStart::Key,
              R"({"package":"build","trusted":{"bundles":[{"name":"city","hash":"c1"}],"gamedata":null},)"
              R"("trial":null,"droppedBundles":[{"name":"old","hash":"01"}],"droppedGamedata":[],)"
              R"("unfinishedBundles":[{"name":"harbor","hash":"h1"}],"unfinishedGamedata":[]})");
    const auto channel = std::make_shared<RecordingChannel>();
    const auto start = std::make_shared<startup::LastGoodStart>(folder.Path(), "build", Log(channel));
    // Unknown fields are no fault in a record: nothing is logged about them.
    EXPECT_THAT(channel->Lines, IsEmpty());
    // A dropped bundle stays dropped across the change of fields, so one that once failed is not
    // tried again.
    EXPECT_TRUE(start->Record().IsDropped(startup::BundleIdentity{"old", "01"}));
    // Its fields that this build no longer has are left aside: what they trusted is on trial again, as under any new
    // build.
    EXPECT_FALSE(start->Record().OnTrial());
    EXPECT_EQ(start->Record().Trusted(), startup::PlayedOn{});
}

TEST(LastGoodStart, ARecordLargerThanAnyThatTheGameWritesCountsAsNoneInOneLineThatNamesIt) {
    const TempFolder folder;
    // A record as the game writes it, with more than a megabyte besides.
    WriteFile(folder.Path() / startup::LastGoodStart::Key,
              R"({"package":"build","padding":")" + std::string(1u << 20, 'x') + R"("})");
    const auto channel = std::make_shared<RecordingChannel>();
    const auto start = std::make_shared<startup::LastGoodStart>(folder.Path(), "build", Log(channel));
    // The padding alone is 1u << 20 = 1048576 characters, so with the braces and the package's
    // name the record is just over the limit. The single line has to name both the record and the
    // limit.
    EXPECT_THAT(channel->Lines, ElementsAre(AllOf(HasSubstr("(lastGoodStart) cannot be read, and counts as none"),
                                                  HasSubstr("more than the 1048576 bytes"))));
}

TEST(LastGoodStart, ABundleThatReachesHomeIsTrustedAndPlayedOn) {
    const SaveFolder saves;
    saves.WriteVeteran();
    CacheBundle(saves, "greeting", {{"track/Greeting.txt", "hello"}});
    // The first start has the bundle on trial, the second has it trusted. Reaching home is enough
    // for that; no run is played.
    for (int start = 0; start < 2; ++start) {
        Play game(saves);
        game.ReachHome();
        EXPECT_TRUE(PerGame<Assets>().Exists("track/Greeting")) << start;
        EXPECT_THAT(game.Errors(), IsEmpty()) << start;
    }
}

TEST(LastGoodStart, TheTimeThatThePlayerTakesOverAQuestionIsNotTheStarts) {
    const SaveFolder saves;
    // No veteran's profile is written here, so the start stops at the consent questions of a new
    // player.
    CacheBundle(saves, "greeting", {{"track/Greeting.txt", "hello"}});
    {
        Play game(saves);
        game.Reach("ScreenConsentAge");
        // Longer on one question than a start may take to reach home. If these frames counted, the
        // start would fail here and the bundle on trial would be dropped.
        game.Step(startup::LastGoodStart::HomeFrames + 60);
        game.Tap(game.Find("sliderAge")->Bounds.At({0.5f, 0.5f}));
        game.Press("buttonConfirm");
        game.Reach("ScreenConsentData");
        game.Press("buttonConfirm");
        game.Reach("ScreenConsentPersonalizedAds");
        game.Press("okButton");
        game.ReachHome();
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
    // The second start shows that the long wait did not cost the bundle its trust.
    Play game(saves);
    game.ReachHome();
    EXPECT_TRUE(PerGame<Assets>().Exists("track/Greeting"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

/// Has the built-in server offer the packaged set with the first entry of a document's list given twice: the game's
/// checks of a set let that pass, and the game cannot run on it.
std::function<void(startup::Game&)> OfferTwice(std::string key, std::string list) {
    // Captures by value, because the callback runs after OfferTwice has returned and its
    // parameters are gone.
    return [=](startup::Game& game) {
        Json document = Json::Parse(ReadFile(PerGame<Application>().PackageFolder / "pylon/gamedata" /
                                             Strings::ToLower(GamedataJson::DocumentName(key))));
        // A list of a, b becomes a, b, a: the document stays well formed and one entry appears
        // twice.
        document[list].AsArray().push_back(document[list].AsArray()[0]);
        game.BuiltinServices()->Content.OfferGamedata("update", {{key, document.Text()}});
    };
}

TEST(LastGoodStart, APinnedSetThatTheGameCannotLoadIsDroppedForThePackagesInTheSameStart) {
    const SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) { veteran.Runs = 7; });
    const auto offer = OfferTwice("riders", "riders");
    {
        Play game(Play::Online(saves), offer);
        PlayOneRun(game);
        // The key between the brackets is left open, so the line is matched by its two ends.
        EXPECT_THAT(
            game.Errors(),
            Contains(AllOf(StartsWith("Dropped the pinned game data update ("),
                           EndsWith("), which the start played on beyond the package: the start failed in its step "
                                    "\"load\", and plays on the package's game data"))));
        // The failed step was repeated on the package's set within this start, which is how the
        // run above could be played.
        EXPECT_EQ(game.Game().Entry().Container().Get<IGamedataService>().Details().Origin, GamedataOrigin::Static);
    }
    EXPECT_EQ(PinnedKey(saves), "");
    // The server offers it again, and it is pinned again, but never played on.
    for (const auto& options : {Play::Online(saves), Play::Options(saves)}) {
        // The offer goes through the built-in services, so it is left out when the options name
        // none.
        Play game(options, options.Services == "none" ? nullptr : offer);
        PlayOneRun(game);
        EXPECT_THAT(game.Errors(), Not(Contains(HasSubstr("Dropped")))) << options.Services;
        EXPECT_EQ(game.Game().Entry().Container().Get<IGamedataService>().Details().Origin, GamedataOrigin::Static);
    }
    // 7 + 3: the start that dropped the set reached home and played a run as well, and the loop
    // adds two.
    EXPECT_EQ(saves.ReadProfile().Runs, 10) << "the player's counts are kept";
}

TEST(LastGoodStart, APinnedSetThatFailsTheStartAfterItsStepsIsDroppedAndTheNextStartPlays) {
    const SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) { veteran.Runs = 7; });
    const auto offer = OfferTwice("boards", "boards");
    {
        Play game(Play::Online(saves), offer);
        // The doubled boards get past the steps and fail the start afterwards, too late to change
        // over to the package's set. The start ends in Error, and 1200 frames are enough, as it
        // does not wait for the limit on frames.
        std::ignore = game.Until([&] { return game.Game().Entry().State() == startup::EntryPointState::Error; }, 1200);
        EXPECT_THAT(game.Errors(),
                    Contains(AllOf(StartsWith("Dropped the pinned game data update ("),
                                   HasSubstr("), which the start played on beyond the package: the start failed: The "
                                             "game data lists"))));
    }
    // The same set is offered again. Since it is remembered as dropped, the start keeps to the
    // package's game data and has nothing to drop.
    Play game(Play::Online(saves), offer);
    PlayOneRun(game);
    EXPECT_THAT(game.Errors(), Not(Contains(HasSubstr("Dropped"))));
    EXPECT_EQ(game.Game().Entry().Container().Get<IGamedataService>().Details().Origin, GamedataOrigin::Static);
    // 7 + 1: the failed start never got to a run.
    EXPECT_EQ(saves.ReadProfile().Runs, 8) << "the player's counts are kept";
}

} // namespace
} // namespace kestrel
