// A fault that the game meets in play is blamed on where the content that the failing code was using came from, never
// on the words of its message: each place where play can fail, with a bundle that makes it fail there.
#include "core/json/KestrelJson.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFaults.h"
#include "engine/base/Files.h"
#include "net/content/ContentBundles.h"
#include "play/support/CachedBundle.h"
#include "play/support/PackageFiles.h"
#include "play/support/Play.h"
#include "standins/server/StandInServices.h"
#include "startup/Entrypoint.h"
#include "startup/LastGoodStart.h"
#include "support/TestFolders.h"

#include <gmock/gmock.h>

#include <atomic>

namespace kestrel {
namespace {

using namespace testing;

/// The lines that distrust a bundle.
std::vector<std::string> Distrusts(const std::vector<std::string>& lines) {
    // Keeps the order of the log, so that tests can count the lines and match them one by one.
    std::vector<std::string> distrusts;
    std::ranges::copy_if(lines, std::back_inserter(distrusts),
                         [](const std::string& line) { return line.starts_with("Distrusted"); });
    return distrusts;
}

std::string BoardsWithoutBoards() {
    Json boards = Json::Parse(PackageFile("config/BoardsConfig.json"));
    // Only the list is emptied. The file still parses and keeps its other fields, so the fault
    // shows when a board is looked up and not when the file is read.
    boards["boards"] = Json::Array();
    return boards.Text();
}

/// The strings with a rider's level that holds a format item that no caller gives.
std::string FormatFault() {
    // The item {9} is well formed, but the caller gives no tenth value. The table therefore loads,
    // and the fault waits until this one string is formatted.
    return Replaced(PackageFile("localization_strings_en.txt"),
                    R"("ui.screen_rider_selection.rider_level":"Level {0}")",
                    R"("ui.screen_rider_selection.rider_level":"Level {0} {9}")");
}

/// What the cached bundle of every start of the table holds, harmless in itself.
const net::BundleArchive::Files Greeting{{"track/Greeting.txt", "hello"}};

/// A place where play fails: the files that a bundle lays, each sound as a file, and how the player comes to the place.
struct PlaceThatFails {
    // The test lays the files, plays to the place and looks for Why in the log. A new row needs a
    // fault that passes the reading of the file, or it would test the loading instead.
    std::string_view Place;
    // Functions and not bytes, so that a row's contents are made only when its game starts.
    std::map<std::string, std::function<std::string()>> Files;
    std::function<void(Play&)> Reach;
    std::string Why; ///< Within the line that distrusts the bundle.
    // Set for faults that come up only when a picture is drawn; the other rows do without drawing.
    bool Render = false;
};

void OpenRiders(Play& game) {
    game.ReachHome();
    game.Press("btnRider");
    game.Reach("ScreenRiderSelection", 300);
    // The screen is already up; these steps let its strings and sounds come into use.
    game.Step(10);
}

// Most rows take a file of the package and change one value in it, so that the fault has a single
// cause. The way to the place is as short as the fault allows: the lookup of a board already fails
// on the way to home.
std::vector<PlaceThatFails> PlacesThatFail() {
    return {
        {"the systems, formatting a string of the table",
         {{"localization_strings_en.txt", [] { return FormatFault(); }}},
         OpenRiders,
         "Invalid format item"},
        {"a screen's building",
         {{"ui/screens/riders/RiderSelection.template.json",
           [] {
               // A reference that the screen binds, left empty: the template reads, and the screen cannot be built.
               return Replaced(PackageFile("ui/screens/riders/RiderSelection.template.json"),
                               R"("scrollViewRect":"#Grid",)", "");
           }}},
         [](Play& game) {
             // Steps a fixed number of times and does not wait for the screen, which cannot be
             // built and so would never show.
             game.ReachHome();
             game.Press("btnRider");
             game.Step(300);
         },
         "the screen ui/screens/riders/RiderSelection cannot be built"},
        {"the track's loading of a chunk",
         {{"track/sets/Prelude.json",
           [] {
               // The reference still names an asset, but one of the user interface where the track
               // expects a chunk. It is found out when the chunk is loaded for a run.
               return Replaced(PackageFile("track/sets/Prelude.json"), R"("track/chunks/Opening")",
                               R"("ui/screens/Spinner")");
           }}},
         [](Play& game) {
             game.ReachHome();
             game.Press("tapToStartTouchable");
             game.Step(300);
         },
         "FAILED LOADING CHUNK"},
        {"the track's making of a theme layer that a chunk needs",
         {{"track/themes/Brooklyn.json",
           [] {
               // The same exchange one level deeper, in a scenery layer of the theme, so the set
               // and its chunks stay sound.
               return Replaced(PackageFile("track/themes/Brooklyn.json"), R"("track/scenery/Brooklyn/Skyline")",
                               R"("ui/screens/Spinner")");
           }}},
         [](Play& game) {
             game.ReachHome();
             game.Press("tapToStartTouchable");
             game.Step(300);
         },
         "FAILED LOADING DISTRICT"},
        {"the systems, scheduling a chunk of the set",
         {{"track/sets/Prelude.json",
           [] { return Replaced(PackageFile("track/sets/Prelude.json"), R"("Length":90)", R"("Length":0)"); }}},
         [](Play& game) {
             // A length of 0 reads as a number like any other; it is the scheduling of the run
             // that trips over it.
             game.ReachHome();
             game.Press("tapToStartTouchable");
             game.Step(120);
         },
         "has the length 0"},
        {"a lookup that falls back on a default",
         {{"config/BoardsConfig.json", BoardsWithoutBoards}},
         [](Play& game) { game.ReachHome(); },
         "No Board Asset was found"},
        {"a sound event not found",
         {{"audio/Button.json",
           [] { return Replaced(PackageFile("audio/Button.json"), R"("Button")", R"("Nowhere")"); }}},
         OpenRiders,
         R"(the sound "Nowhere" is no event of the banks)"},
        {"a picture that cannot be drawn",
         {{"ui/sprites/Coin.json",
           [] { return Replaced(PackageFile("ui/sprites/Coin.json"), "[0,0,0,0]", "[256,256,256,256]"); }}},
         [](Play& game) {
             // Borders of 256 on opposite sides take up 512 pixels between them, more than the
             // sprite has to give.
             game.ReachHome();
             game.Step(10);
         },
         R"(the borders of the sprite "ui/sprites/Coin" leave it no middle to draw)",
         true},
        {"a picture that cannot be read to be drawn",
         {{"ui/sprites/Coin.png", [] { return std::string("no picture at all"); }}},
         [](Play& game) {
             // The file is there under the right name, but its bytes are no PNG, which shows only
             // when the picture is decoded.
             game.ReachHome();
             game.Step(10);
         },
         R"(the picture of "ui/sprites/Coin" cannot be drawn)",
         true},
    };
}

// Each row gets a folder of its own and two starts. The first meets the fault and must name the
// bundle in its log; the second must run clean without it.
TEST(ContentBlame, EveryPlaceWherePlayFailsDistrustsTheBundleThatItWasUsingAndTheNextStartPlaysOnThePackage) {
    for (const PlaceThatFails& place : PlacesThatFail()) {
        SCOPED_TRACE(place.Place);
        const SaveFolder saves;
        saves.WriteVeteran();
        // The hash identifies the bundle from here on: it ties the laid files to it, appears
        // shortened in the log and names the cached file.
        const std::string hash = CacheBundle(saves, "city", Greeting);
        {
            drive::DriverOptions options = Play::Options(saves);
            options.Render = place.Render;
            Play game(options, [&](startup::Game&) {
                for (const auto& [file, bytes] : place.Files) {
                    // Lays the faulty file as if the harmless bundle had brought it. The blame
                    // must follow this origin, since the bundle's own content cannot fail.
                    LayFromBundle(hash, file, bytes());
                }
            });
            place.Reach(game);
            EXPECT_THAT(game.Errors(), Contains(AllOf(StartsWith("Distrusted the content bundle city (" +
                                                                 hash.substr(0, 8) + ") for every later start: "),
                                                      HasSubstr(place.Why))));
        }
        // Looked at after the session has closed and before the next start could change the cache.
        EXPECT_FALSE(std::filesystem::exists(saves.Path() / "cache/bundles" / hash));
        Play game(saves);
        game.ReachHome();
        EXPECT_THAT(game.Errors(), IsEmpty());
        // Greeting comes from the bundle alone, so its absence shows that the bundle was not
        // mounted.
        EXPECT_FALSE(PerGame<Assets>().Exists("track/Greeting")) << "the next start plays on the package";
    }
}

// Neither bundle was trusted by an earlier start, so both belong to the newest update and neither
// can be singled out.
TEST(ContentBlame, AFaultThatNamesNoOneBundleDistrustsEveryBundleOfTheNewestUpdateInOneLine) {
    const SaveFolder saves;
    saves.WriteVeteran();
    // One update of two bundles, mounted together.
    const std::string city = CacheBundle(saves, "city", Greeting);
    const std::string town = CacheBundle(saves, "town", {{"track/Farewell.txt", "bye"}});
    {
        Play game(saves);
        game.ReachHome();
        // Both have to be mounted first, or their absence further down would prove nothing.
        ASSERT_TRUE(PerGame<Assets>().Exists("track/Greeting") && PerGame<Assets>().Exists("track/Farewell"));
        // Code that was using the content of both fails.
        ContentTrail used;
        used.Note(*PerGame<Assets>().Load<TextAsset>("track/Farewell"));
        used.Note(*PerGame<Assets>().Load<TextAsset>("track/Greeting"));
        // True says that the blame found a bundle to fall on; compare the package's trail below,
        // which gives false.
        EXPECT_TRUE(PerGame<ContentFaults>().Blame({&used}, "it failed"));
        const std::vector<std::string> distrusted = Distrusts(game.Errors());
        // The size is checked before front() is called, which needs a line to be there.
        ASSERT_EQ(distrusted.size(), 1u) << "one line";
        EXPECT_THAT(distrusted.front(),
                    AllOf(HasSubstr("city (" + city.substr(0, 8) + ")"), HasSubstr("town (" + town.substr(0, 8) + ")"),
                          HasSubstr("for every later start, the newest update of those that the failing code was "
                                    "using, as the fault names no one of them: it failed")));
        // The "or" inside makes this fail if even one of the two is left.
        EXPECT_FALSE(PerGame<Assets>().Exists("track/Greeting") || PerGame<Assets>().Exists("track/Farewell"))
            << "both are taken off the content at once";
    }
    Play game(saves);
    game.ReachHome();
    EXPECT_THAT(game.Errors(), IsEmpty());
    EXPECT_FALSE(PerGame<Assets>().Exists("track/Greeting") || PerGame<Assets>().Exists("track/Farewell"));
}

/// The record of starts as the game stored it.
startup::StartRecord StoredRecord(const SaveFolder& saves) {
    // The reader reports what it had to mend into this list, which is not looked at here.
    std::vector<std::string> mended;
    return core::KestrelJson::DeserializeStored<startup::StartRecord>(
        ReadFile(saves.Path() / startup::LastGoodStart::Key), "test", mended);
}

// Two updates take part here: the first start trusts city before town is cached at all. The choice
// between them must rest on that order and not on the order of use.
TEST(ContentBlame, AFaultThatNamesNoOneBundleTakesBackTheNewestUpdateOfThoseThatTheCodeWasUsingAcrossStarts) {
    // City came in an update that an earlier start trusted; town comes in the next, and the two are mounted together.
    // Code that was using both fails, whichever it used first: town goes, and city stays in this start and the next.
    for (const bool cityFirst : {true, false}) {
        SCOPED_TRACE(cityFirst ? "city used first" : "town used first");
        const SaveFolder saves;
        saves.WriteVeteran();
        // Cached alone and played to home once. If both were cached before this start they would
        // form one update and, as in the test above, fall together.
        const std::string city = CacheBundle(saves, "city", Greeting);
        {
            Play game(saves);
            game.ReachHome();
        }
        const std::string town = CacheBundle(saves, "town", {{"track/Farewell.txt", "bye"}});
        {
            Play game(saves);
            game.ReachHome();
            ContentTrail used;
            // Both arms are arrays of two names, so they share one type; only the order of the
            // notes changes.
            for (const char* file : cityFirst ? std::array{"track/Greeting", "track/Farewell"}
                                              : std::array{"track/Farewell", "track/Greeting"}) {
                used.Note(*PerGame<Assets>().Load<TextAsset>(file));
            }
            EXPECT_TRUE(PerGame<ContentFaults>().Blame({&used}, "it failed"));
            // Matches the whole list, so a second line that distrusted city as well would fail
            // here.
            EXPECT_THAT(Distrusts(game.Errors()),
                        ElementsAre(StartsWith("Distrusted the content bundle town (" + town.substr(0, 8) +
                                               ") for every later start, the newest update")));
            EXPECT_TRUE(PerGame<Assets>().Exists("track/Greeting"));
            EXPECT_FALSE(PerGame<Assets>().Exists("track/Farewell"));
        }
        // Read from the file after the session has closed: this is what the next start goes by.
        const startup::StartRecord record = StoredRecord(saves);
        EXPECT_THAT(record.Trusted().Bundles, ElementsAre(startup::BundleIdentity{"city", city}));
        // A refusal is stored by name and hash together, so it is this content of town that is
        // kept out.
        EXPECT_TRUE(record.IsDropped(startup::BundleIdentity{"town", town}));
        Play game(saves);
        game.ReachHome();
        EXPECT_THAT(game.Errors(), IsEmpty());
        EXPECT_TRUE(PerGame<Assets>().Exists("track/Greeting"));
        EXPECT_FALSE(PerGame<Assets>().Exists("track/Farewell"));
    }
}

// A cached bundle is mounted but not used. Neither way of reporting a fault may let it fall on
// that bundle merely because it is there.
TEST(ContentBlame, WhatThePackageAloneSuppliedBlamesNoBundle) {
    const SaveFolder saves;
    saves.WriteVeteran();
    CacheBundle(saves, "city", Greeting);
    Play game(saves);
    game.ReachHome();
    ContentTrail package;
    package.Note(*PerGame<Assets>().Load<TextAsset>("localization_strings_en"));
    // Noting an asset of the package adds nothing, so a trail holds bundles only.
    EXPECT_TRUE(package.Empty());
    EXPECT_FALSE(PerGame<ContentFaults>().Blame({&package}, "the package's own fault"));
    // The second way in: a key missing from one asset, told without a trail. It too must find no
    // bundle behind the package's file.
    PerGame<ContentFaults>().Lacks(*PerGame<Assets>().Load<TextAsset>("localization_strings_en"), "a key");
    EXPECT_THAT(Distrusts(game.Errors()), IsEmpty());
    EXPECT_TRUE(PerGame<Assets>().Exists("track/Greeting"));
}

// The first session gets the bundle distrusted and removed. The second is online and is offered
// the very same bundle, so only what was stored about it can keep it out.
TEST(ContentBlame, ABundleDistrustedInPlayIsNeitherDownloadedNorMountedWhenTheCatalogueOffersItAgain) {
    const SaveFolder saves;
    saves.WriteVeteran();
    const std::string hash = CacheBundle(saves, "city", Greeting);
    {
        // The missing boards are the fault, since it comes up on the way to home and needs no
        // further play.
        Play game(saves,
                  [&](startup::Game&) { LayFromBundle(hash, "config/BoardsConfig.json", BoardsWithoutBoards()); });
        game.ReachHome();
        ASSERT_THAT(game.Errors(), Contains(StartsWith("Distrusted the content bundle city")));
    }
    // The cached file is gone with the distrust; what keeps the bundle out now is the record of refusals, and the
    // record of starts, which no longer trusts it.
    ASSERT_FALSE(std::filesystem::exists(saves.Path() / "cache/bundles" / hash));
    const startup::StartRecord record = StoredRecord(saves);
    EXPECT_THAT(record.Trusted().Bundles, IsEmpty());
    EXPECT_TRUE(record.IsDropped(startup::BundleIdentity{"city", hash}));
    // Declared before the game, because the handler that holds a reference to it lives as long as
    // the game's server.
    std::atomic<int> fetched = 0;
    Play game(Play::Online(saves), [&](startup::Game& started) {
        standins::StandInServices& services = *started.BuiltinServices();
        // The same name and files must give the same hash, or the test would be watching for
        // another bundle. A fatal check inside a lambda ends only the lambda, so the handler below
        // would then not be set.
        ASSERT_EQ(services.Content.OfferBundle("city", "district_brooklyn", Greeting).Hash, hash);
        services.Server.Intercept([&](const standins::ServiceRequest& request, standins::ServiceResponse&) {
            // Any request whose path holds the hash counts as a download of the bundle.
            if (request.Path.find(hash) != std::string::npos) {
                ++fetched;
            }
        });
    });
    // The start may stop at a dialogue or go straight to the main screen, so either ends the wait,
    // and a dialogue is dismissed before the run.
    game.Until([&] { return game.Shows("ScreenDialogue") || game.Shows("ScreenMain"); }, 1200);
    if (game.Shows("ScreenDialogue")) {
        game.Press("buttonContinue");
    }
    game.StartRun();
    EXPECT_EQ(fetched, 0) << "the bundle was downloaded again";
    EXPECT_FALSE(std::filesystem::exists(saves.Path() / "cache/bundles" / hash));
    // Holds for an empty list too: what matters is that no mounted bundle has this hash.
    EXPECT_THAT(PerGame<net::ContentBundles>().Mounted(), Each(Field(&net::BundleLocation::Hash, Ne(hash))));
    EXPECT_FALSE(PerGame<Assets>().Exists("track/Greeting"));
}

} // namespace
} // namespace kestrel
