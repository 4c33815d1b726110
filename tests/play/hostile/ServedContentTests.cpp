#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "net/content/BundleFormat.h"
#include "play/hostile/Hostile.h"
#include "play/hostile/HostileServer.h"
#include "play/hostile/Served.h"
#include "play/support/PackageFiles.h"
#include "standins/server/StandInServices.h"

#include <atomic>
#include <regex>

// Served bundles whose every file is sound on its own, but that break what the game reads through them: a config that
// game data relies on, a font's fallback, the keys of home's labels, the ground's mesh. The proof that runs before a
// bundle is laid reads them as the game does, and refuses them there; and whatever slips past it is taken back, so
// that at most one start is harmed and each reaches home. A kill is no fault: a good bundle outlives any number.

namespace kestrel::hostile {
namespace {

/// A binary model of one node and no mesh at all.
std::string ModelWithoutMesh() {
    std::string json = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"name":"Ground"}]})";
    json.resize((json.size() + 3) / 4 * 4, ' ');
    const auto word = [](std::size_t value) {
        std::string bytes(4, '\0');
        for (std::size_t at = 0; at < 4; ++at) {
            bytes[at] = static_cast<char>(value >> (8 * at) & 0xff);
        }
        return bytes;
    };
    return "glTF" + word(2) + word(12 + 8 + json.size()) + word(json.size()) + "JSON" + json;
}

/// The English strings without the keys whose names begin so.
std::string StringsWithout(std::string_view prefix) {
    Json strings = Json::Parse(PackageFile("localization_strings_en.txt"));
    Json::Object kept;
    for (const auto& [key, value] : strings.AsObject()) {
        if (!key.starts_with(prefix)) {
            kept[key] = value;
        }
    }
    return Json(std::move(kept)).Text();
}

/// A bundle of one file, each valid in itself, that takes away what the game reads through it.
struct HarmfulBundle {
    std::string Name;
    std::string File;
    std::function<std::string()> Bytes;
    bool Quick = false;
    net::BundleArchive::Files Others; ///< More files that the bundle carries.
};

net::BundleArchive::Files FilesOf(const HarmfulBundle& bundle) {
    net::BundleArchive::Files files = bundle.Others;
    files[bundle.File] = bundle.Bytes();
    return files;
}

std::vector<HarmfulBundle> HarmfulBundleTable() {
    std::vector<HarmfulBundle> bundles{
        // The issue's four.
        {"district_set_without_districts", "config/DistrictSetConfig.json",
         [] { return std::string(R"({"type": "DistrictSetConfig", "districts": []})"); }, true},
        {"font_fallback_not_there", "ui/fonts/Default.json",
         [] { return Replaced(PackageFile("ui/fonts/Default.json"), R"("ui/fonts/Sans")", R"("ui/fonts/Nowhere")"); },
         true},
        {"strings_without_home_keys", "localization_strings_en.txt", [] { return StringsWithout("ui.screen_main"); },
         true},
        {"ground_model_without_mesh", "track/models/Ground.glb", ModelWithoutMesh, true},
        // Beyond the list: other files through which a bundle takes away what the game reads.
        {"font_file_not_there", "ui/fonts/Default.json",
         [] {
             return Replaced(PackageFile("ui/fonts/Default.json"), "fonts/Quicksand-Bold.ttf", "fonts/Nowhere.ttf");
         }},
        {"fallback_font_file_not_there", "ui/fonts/Sans.json",
         [] { return Replaced(PackageFile("ui/fonts/Sans.json"), "fonts/NotoSans-Bold.ttf", "fonts/Nowhere.ttf"); }},
        // A fallback that the bundle brings along, whose face is not there.
        {"carried_fallback_without_its_file",
         "ui/fonts/Extra.json",
         [] { return std::string(R"({"type":"Font","file":"fonts/Nowhere.ttf","weight":0,"fallbacks":[]})"); },
         false,
         {{"ui/fonts/Default.json",
           Replaced(PackageFile("ui/fonts/Default.json"), R"("ui/fonts/Sans")", R"("ui/fonts/Extra")")}}},
        {"font_face_not_a_font", "ui/fonts/Default.json",
         [] { return Replaced(PackageFile("ui/fonts/Default.json"), "fonts/Quicksand-Bold.ttf", "catalog.json"); }},
        {"font_fallback_of_another_kind", "ui/fonts/Default.json",
         [] {
             return Replaced(PackageFile("ui/fonts/Default.json"), R"("ui/fonts/Sans")", R"("ui/sprites/Spinner")");
         }},
        {"font_fallback_naming_itself", "ui/fonts/Default.json",
         [] { return Replaced(PackageFile("ui/fonts/Default.json"), R"("ui/fonts/Sans")", R"("ui/fonts/Default")"); }},
        {"font_fallback_a_face_file", "ui/fonts/Default.json",
         [] { return Replaced(PackageFile("ui/fonts/Default.json"), R"("ui/fonts/Sans")", R"("fonts/Nowhere.ttf")"); }},
        {"strings_empty_table", "localization_strings_en.txt", [] { return std::string("{}"); }},
        {"district_set_naming_no_district", "config/DistrictSetConfig.json",
         [] { return std::string(R"({"type": "DistrictSetConfig", "districts": ["track/districts/Nowhere"]})"); }},
        {"district_theme_stack_not_there", "track/districts/Brooklyn.json",
         [] {
             return Replaced(PackageFile("track/districts/Brooklyn.json"), "track/districts/BrooklynStack",
                             "track/districts/Nowhere");
         }},
        {"district_badge_not_there", "track/districts/Brooklyn.json",
         [] {
             return Replaced(PackageFile("track/districts/Brooklyn.json"), "track/districts/BrooklynBadge",
                             "track/districts/Nowhere");
         }},
        {"ground_template_naming_no_model", "track/objects/Ground.template.json",
         [] { return std::string(R"({"extends": "track/objects/bases/Floor", "with": {"model": "Nowhere"}})"); }},
        {"home_template_without_its_play_control", "ui/screens/Main.template.json",
         [] {
             return Replaced(PackageFile("ui/screens/Main.template.json"), R"("tapToStartTouchable":"#TapToStart")",
                             R"("tapToStartTouchable":"#Nowhere")");
         }},
    };
    if (!FullForm()) {
        std::erase_if(bundles, [](const HarmfulBundle& bundle) { return !bundle.Quick; });
    }
    return bundles;
}

void PrintTo(const HarmfulBundle& bundle, std::ostream* out) {
    *out << bundle.Name;
}

/// What harmed the player in a start that played: the game's text gone, or keys in place of it.
std::string Harm(const Start& start) {
    if (start.Shown.empty()) {
        return "no text shown";
    }
    for (const std::string& text : start.Shown) {
        if (text.find("Missing key") != std::string::npos) {
            return "showed \"" + text + "\"";
        }
    }
    return {};
}

bool AnyLineHolds(const Start& start, const std::vector<std::string>& parts) {
    return std::ranges::any_of(start.Lines, [&](const std::string& line) {
        return std::ranges::all_of(parts,
                                   [&](const std::string& part) { return line.find(part) != std::string::npos; });
    });
}

class HarmfulBundles : public testing::TestWithParam<HarmfulBundle> {};

TEST_P(HarmfulBundles, AnyFaultTakesBackWhatTheUpdateBrought) {
    const HarmfulBundle& bundle = GetParam();
    Verdict verdict("taken_back_" + bundle.Name);
    Served served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    served.Offer("city", FilesOf(bundle));
    const profile::Profile before = served.Saves.ReadProfile();

    const std::vector<PlannedStart> starts{{"the first start", served.Address},
                                           {"the second start", served.Address},
                                           {"the next start online", served.Address},
                                           {"a start offline", "none"}};
    bool named = false;
    for (std::size_t index = 0; index < starts.size(); ++index) {
        const PlannedStart& planned = starts[index];
        const Start start = PlayStart(DriveArguments(served.Saves, planned.Services));
        verdict.ExpectSound(start, planned.Which, served.Clean.End.PeakKiB);
        if (index == 0) {
            // The start that fetched it may be harmed, but it comes home.
            verdict.Expect(start.Home, planned.Which + " did not reach home: " + start.Trouble +
                                           "; first line: " + FirstLine(start.Lines));
        } else {
            verdict.Expect(start.Played(), planned.Which + " did not play: " + start.Trouble +
                                               "; first line: " + FirstLine(start.Lines));
            const std::string harm = Harm(start);
            verdict.Expect(harm.empty(), planned.Which + " was harmed: " + harm);
        }
        named = named || AnyLineHolds(start, {"city", bundle.File});
    }
    verdict.Expect(named, "no line names the bundle city and its file " + bundle.File);
    for (const std::string& lost : LostCounts(before, served.Saves.ReadProfile())) {
        verdict.Expect(false, "lost " + lost);
    }
    verdict.Conclude({});
}

TEST_P(HarmfulBundles, TheProofRefusesItBeforeItIsLaid) {
    const HarmfulBundle& bundle = GetParam();
    Verdict verdict("proof_refuses_" + bundle.Name);
    Served served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    served.Offer("city", FilesOf(bundle));

    const Start first = PlayStart(DriveArguments(served.Saves, served.Address));
    verdict.ExpectSound(first, "the first start", served.Clean.End.PeakKiB);
    verdict.Expect(first.Played(),
                   "the first start did not play: " + first.Trouble + "; first line: " + FirstLine(first.Lines));
    const std::string harm = Harm(first);
    verdict.Expect(harm.empty(), "the first start was harmed: " + harm);
    verdict.ExpectLogged(first, {"Refused the content bundle city: " + bundle.File + ": "}, served.Clean, true);
    const auto cache = served.Saves.Path() / "cache/bundles";
    verdict.Expect(!std::filesystem::exists(cache) || std::filesystem::is_empty(cache), "the refused bundle is cached");
    verdict.Conclude({});
}

INSTANTIATE_TEST_SUITE_P(Hostile, HarmfulBundles, testing::ValuesIn(HarmfulBundleTable()),
                         [](const testing::TestParamInfo<HarmfulBundle>& info) { return info.param.Name; });

/// How long a start lives before it is killed, in frames once the bundle is in the cache.
struct KillCase {
    std::string Name;
    std::vector<int> Frames;
    /// A start played on the bundle to home and a run before the kills.
    bool HomeFirst = false;
};

void PrintTo(const KillCase& kills, std::ostream* out) {
    *out << kills.Name;
}

class KilledStarts : public testing::TestWithParam<KillCase> {};

TEST_P(KilledStarts, AGoodBundleOutlivesKillsBeforeHome) {
    const KillCase& kills = GetParam();
    Verdict verdict("kills_" + kills.Name);
    Served served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    const net::BundleLocation good = served.Offer("city", {{"track/Greeting.txt", "downloaded"}});
    const auto cached = served.Saves.Path() / "cache/bundles" / good.Hash;
    if (kills.HomeFirst) {
        const Start trusted = PlayStart(DriveArguments(served.Saves, served.Address));
        ASSERT_TRUE(trusted.Played() && std::filesystem::exists(cached))
            << "the start that takes the bundle did not play: " << trusted.Trouble;
    }

    // Each start is killed before home: the first once the new bundle is in the cache, the others after a few frames,
    // whatever they are doing then.
    int killedBeforeHome = 0;
    std::string named; // What the killed starts said of the bundle.
    for (const int frames : kills.Frames) {
        GameProcess game(DriveArguments(served.Saves, served.Address));
        std::optional<Json> answer = game.Send("step 1");
        std::vector<std::string> shown;
        for (int round = 0; killedBeforeHome == 0 && !kills.HomeFirst && round < 40 && answer && !ShowsHome(answer) &&
                            !std::filesystem::exists(cached);
             ++round) {
            answer = game.Send("step 10");
            if (answer && !ShowsHome(answer) && !std::filesystem::exists(cached)) {
                AnswerQuestions(game, *answer, shown);
                answer = game.Send("step 1");
            }
        }
        answer = game.Send(fmt::format("step {}", frames));
        const bool home = ShowsHome(answer);
        killedBeforeHome += home ? 0 : 1;
        const std::string log = game.Log();
        for (std::size_t at = std::min(log.find("city"), log.find(good.Hash.substr(0, 8)));
             named.empty() && at != std::string::npos; at = std::string::npos) {
            const std::size_t begin = log.rfind('\n', at) + 1;
            named = log.substr(begin, log.find('\n', at) - begin);
        }
    } // Killed as the process goes.
    verdict.Expect(killedBeforeHome == std::ssize(kills.Frames),
                   fmt::format("only {} of {} starts were killed before home", killedBeforeHome, kills.Frames.size()));
    const int fetched = served.Fetches(good);
    const Start start = PlayStart(DriveArguments(served.Saves, served.Address));
    verdict.Expect(start.Played(), "the start after the kills did not play: " + start.Trouble);
    verdict.ExpectSound(start, "the start after the kills", served.Clean.End.PeakKiB);
    verdict.Expect(std::filesystem::is_regular_file(cached), "the good bundle is no longer cached");
    verdict.Expect(served.Fetches(good) == fetched,
                   "the good bundle was fetched again after the kills" +
                       (named.empty() ? std::string() : "; a killed start logged: " + named));
    verdict.Expect(!AnyLineHolds(start, {"city"}), "a line names the good bundle: " + FirstLine(start.Lines));
    const Start offline = PlayStart(DriveArguments(served.Saves, "none"));
    verdict.Expect(offline.Played(), "a start offline did not play: " + offline.Trouble);
    verdict.Expect(std::filesystem::is_regular_file(cached), "the good bundle is gone after a start offline");
    verdict.Conclude({});
}

std::vector<KillCase> KillCases() {
    std::vector<KillCase> cases{{"three_at_once", {2, 3, 6}}};
    if (FullForm()) {
        cases.push_back({"five_at_various_frames", {1, 1, 8, 4, 12}});
        // Beyond the list: a bundle that a start has already played on well, killed as often.
        cases.push_back({"five_after_a_start_at_home", {1, 1, 8, 4, 12}, true});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Hostile, KilledStarts, testing::ValuesIn(KillCases()),
                         [](const testing::TestParamInfo<KillCase>& info) { return info.param.Name; });

} // namespace
} // namespace kestrel::hostile
