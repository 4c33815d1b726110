#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/crypto/Digest.h"
#include "play/hostile/Hostile.h"
#include "play/support/CachedBundle.h"
#include "play/support/PackageFiles.h"
#include "standins/server/StandInServices.h"

// Bundles that are in play and fail it in places that name no file: a string whose format item no caller gives, a chunk
// set that names what is no chunk, a board set without boards, and others. Each is in the cache with a record of its
// proof that stands, as a bundle is that a proof passed, so what is judged is the blame in play alone: the start that
// meets the fault reaches home and a run and distrusts the bundle in a line naming it and the fault, and the starts
// after it play on the package, neither downloading nor mounting it again when the catalogue offers it.

namespace kestrel::hostile {
namespace {

void OpenRidersAndGoBack(GameProcess& game) {
    std::vector<std::string> shown;
    if (!TapAny(game, {"btnRider"}, shown)) {
        ADD_FAILURE() << "home offers no riders' button";
    }
    game.Send("until ScreenRiderSelection 300");
    game.Send("step 30");
    game.Send("key Escape");
    game.Send("step 60");
}

/// A file of a bundle that fails the game in play without naming any file.
struct FaultInPlay {
    std::string Name;
    std::string File;
    std::function<std::string()> Bytes;
    std::string Why; ///< Within the line that distrusts the bundle.
    std::function<void(GameProcess&)> AtHome = nullptr;
    int Linger = 0; ///< Frames of the run on the autopilot.
    bool Quick = false;
};

std::vector<FaultInPlay> FaultsInPlay() {
    std::vector<FaultInPlay> faults{
        // The issue's three.
        {"strings_format_item_that_no_caller_gives", "localization_strings_en.txt",
         [] {
             return Replaced(PackageFile("localization_strings_en.txt"),
                             R"("ui.screen_rider_selection.rider_level":"Level {0}")",
                             R"("ui.screen_rider_selection.rider_level":"Level {0} {9}")");
         },
         "Invalid format item", OpenRidersAndGoBack, 0, true},
        {"medium_chunk_set_naming_no_chunk", "track/sets/Medium.json",
         [] {
             Json set = Json::Parse(PackageFile("track/sets/Medium.json"));
             for (Json& chunk : set["chunks"].AsArray()) {
                 chunk["desc"]["Reference"] = "ui/screens/Spinner";
             }
             return set.Text();
         },
         "No BaseLevelData found", nullptr, 5400, true},
        {"board_set_without_boards", "config/BoardsConfig.json",
         [] {
             Json boards = Json::Parse(PackageFile("config/BoardsConfig.json"));
             boards["boards"] = Json::Array();
             return boards.Text();
         },
         "No Board Asset was found", nullptr, 0, true},
        // Beyond the list: other places that fail in play and name no file.
        {"prelude_chunk_set_naming_no_chunk", "track/sets/Prelude.json",
         [] {
             return Replaced(PackageFile("track/sets/Prelude.json"), R"("track/chunks/Opening")",
                             R"("ui/screens/Spinner")");
         },
         "FAILED LOADING CHUNK"},
        {"prelude_chunk_of_no_length", "track/sets/Prelude.json",
         [] { return Replaced(PackageFile("track/sets/Prelude.json"), R"("Length":90)", R"("Length":0)"); },
         "has the length 0"},
        {"scenery_theme_naming_no_chunk", "track/scenery/Brooklyn/Environment.json",
         [] {
             std::string theme = PackageFile("track/scenery/Brooklyn/Environment.json");
             for (const char* piece : {"Street", "Corner", "Depot", "Stop", "Lane", "Court"}) {
                 theme =
                     Replaced(theme, fmt::format(R"("track/scenery/Brooklyn/{}")", piece), R"("ui/screens/Spinner")");
             }
             return theme;
         },
         "FAILED LOADING CHUNK"},
        {"button_sound_no_event_of_the_banks", "audio/Button.json",
         [] { return Replaced(PackageFile("audio/Button.json"), R"("Button")", R"("Nowhere")"); },
         R"(the sound "Nowhere" is no event of the banks)", OpenRidersAndGoBack},
        {"riders_screen_that_cannot_be_built", "ui/screens/riders/RiderSelection.template.json",
         [] {
             return Replaced(PackageFile("ui/screens/riders/RiderSelection.template.json"),
                             R"("scrollViewRect":"#Grid",)", "");
         },
         "cannot be built", OpenRidersAndGoBack},
    };
    if (!FullForm()) {
        std::erase_if(faults, [](const FaultInPlay& fault) { return !fault.Quick; });
    }
    return faults;
}

void PrintTo(const FaultInPlay& fault, std::ostream* out) {
    *out << fault.Name;
}

/// Lays `files` in the cache as the bundle "city", with a record that its proof passed: the record of a good bundle's
/// proof over this package, with the good bundle's hash in its stack replaced by this one's. Gives the hash.
std::string CacheAsProven(const SaveFolder& saves, const net::BundleArchive::Files& files) {
    const std::filesystem::path cache = saves.Path() / "cache";
    const std::string good = CacheBundle(saves, "city", {{"track/Greeting.txt", "hello"}});
    // A start offline proves it, as the game does, and records the proof.
    const Start proving = PlayStart(DriveArguments(saves, "none"));
    if (!proving.Played()) {
        throw Exception("the start that proves a good bundle did not play: " + proving.Trouble);
    }
    std::string record;
    for (const auto& entry : std::filesystem::directory_iterator(cache / "proofs")) {
        record = ReadFile(entry.path());
    }
    if (record.find(good) == std::string::npos) {
        throw Exception("no record of the good bundle's proof: " + record);
    }
    std::filesystem::remove_all(cache);
    const std::string hash = CacheBundle(saves, "city", files);
    record = Replaced(record, good, hash);
    std::filesystem::create_directories(cache / "proofs");
    WriteFile(cache / "proofs" / Digest::Sha1Hex(record), record);
    return hash;
}

std::string DistrustLine(const Start& start) {
    for (const std::string& line : start.Lines) {
        if (line.find("Distrusted the content bundle city") != std::string::npos) {
            return line;
        }
    }
    return {};
}

class FaultsInPlayTest : public testing::TestWithParam<FaultInPlay> {};

TEST_P(FaultsInPlayTest, AFaultInPlayThatNamesNoFileTakesBackTheBundleThatTheFailingCodeWasUsing) {
    const FaultInPlay& fault = GetParam();
    Verdict verdict("blamed_in_play_" + fault.Name);
    TempFolder state;
    standins::StandInServices services(state.Path(), BinFolder() / "package", WallClock);
    const std::string address = services.Server.Address().ToString();
    const Start clean = PlayCleanVeteran(address);
    ASSERT_TRUE(clean.Played()) << "a clean start did not play: " << clean.Trouble;
    SaveFolder saves;
    SeedVeteran(saves);
    const net::BundleArchive::Files files{{"track/Greeting.txt", "hello"}, {fault.File, fault.Bytes()}};
    const std::string hash = CacheAsProven(saves, files);
    const profile::Profile before = saves.ReadProfile();
    const std::filesystem::path cached = saves.Path() / "cache/bundles" / hash;

    const Start faulty = PlayStart(DriveArguments(saves, "none"), fault.Linger, fault.AtHome);
    verdict.ExpectSound(faulty, "the start in which it fails", clean.End.PeakKiB);
    verdict.Expect(faulty.Played(), "the start in which it fails did not play: " + faulty.Trouble);
    const std::string line = DistrustLine(faulty);
    verdict.Expect(!line.empty(), "no line distrusts the bundle; first line: " + FirstLine(faulty.Lines));
    verdict.Expect(line.find(fault.Why) != std::string::npos, "the line does not say the fault: " + line);
    verdict.Expect(!std::filesystem::exists(cached), "the bundle stays in the cache");

    // Offered again by the catalogue, it is neither downloaded nor mounted; and offline the package is played.
    services.Server.Synchronized([&] {
        if (services.Content.OfferBundle("city", "district_brooklyn", files).Hash != hash) {
            verdict.Expect(false, "the server offers other bytes");
        }
    });
    for (const PlannedStart& planned :
         std::vector<PlannedStart>{{"the next start online", address}, {"a start offline", "none"}}) {
        const Start start = PlayStart(DriveArguments(saves, planned.Services), fault.Linger, fault.AtHome);
        verdict.ExpectSound(start, planned.Which, clean.End.PeakKiB);
        verdict.Expect(start.Played(), planned.Which + " did not play: " + start.Trouble);
        verdict.Expect(DistrustLine(start).empty(), planned.Which + " played on the bundle: " + DistrustLine(start));
        verdict.Expect(!std::filesystem::exists(cached), planned.Which + " downloaded the bundle again");
    }
    for (const std::string& lost : LostCounts(before, saves.ReadProfile())) {
        verdict.Expect(false, "lost " + lost);
    }
    verdict.Conclude({});
}

INSTANTIATE_TEST_SUITE_P(Hostile, FaultsInPlayTest, testing::ValuesIn(FaultsInPlay()),
                         [](const testing::TestParamInfo<FaultInPlay>& info) { return info.param.Name; });

} // namespace
} // namespace kestrel::hostile
