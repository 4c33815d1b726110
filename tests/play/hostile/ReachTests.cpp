#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/json/Json.h"
#include "net/content/BundleFormat.h"
#include "play/hostile/Hostile.h"
#include "play/hostile/Served.h"
#include "play/support/PackageFiles.h"
#include "standins/server/StandInServices.h"

// Served bundles that ask two things of the game. That the start which downloads a stack shows that stack whole, and
// not what it had read before the stack was laid mixed with what it read after: a home that names a new key over the
// strings that hold it shows its text, and nothing good is distrusted. And that the proof reaches what a player
// reaches, however deep in play: a chunk past the first kilometre, a board that the game data names, a text that only
// a rider's details format, a sprite's middle. Each of those is refused before it is laid, in one line that names the
// bundle and the file, and home and a run follow.

namespace kestrel::hostile {
namespace {

/// The package's English strings, with these texts set.
std::string StringsWith(const std::vector<std::pair<std::string, std::string>>& texts) {
    Json strings = Json::Parse(PackageFile("localization_strings_en.txt"));
    for (const auto& [key, text] : texts) {
        strings.AsObject()[key] = Json(text);
    }
    return strings.Text();
}

using Bundles = std::vector<std::pair<std::string, net::BundleArchive::Files>>;

/// The home template that names a new key for its label to play.
std::string HomeNaming(std::string_view key) {
    return Replaced(PackageFile("ui/screens/Main.template.json"), R"("key":"ui.screen_main.tap_to_play")",
                    fmt::format(R"("key":"{}")", key));
}

/// Bundles whose files are good together, and what the player reads at home once they are laid.
struct StackCase {
    std::string Name;
    std::function<Bundles()> Files;
    std::string Shows;
    bool Quick = false;
};

void PrintTo(const StackCase& stack, std::ostream* out) {
    *out << stack.Name;
}

std::vector<StackCase> StackCases() {
    std::vector<StackCase> cases{
        // The issue's: a home that names a new key, over strings that hold it.
        {"home_names_a_new_key_over_strings_that_hold_it",
         [] {
             return Bundles{
                 {"city",
                  {{"ui/screens/Main.template.json", HomeNaming("ui.screen_main.tap_to_ride")},
                   {"localization_strings_en.txt", StringsWith({{"ui.screen_main.tap_to_ride", "TAP TO RIDE"}})}}}};
         },
         "TAP TO RIDE", true},
        // Beyond the list: strings alone, which the start had read before the download laid them.
        {"strings_that_reword_home",
         [] {
             return Bundles{
                 {"city",
                  {{"localization_strings_en.txt", StringsWith({{"ui.screen_main.tap_to_play", "TAP AND GO"}})}}}};
         },
         "TAP AND GO"},
        // The template and the strings that it needs in two bundles of one download.
        {"home_and_its_strings_in_two_bundles",
         [] {
             return Bundles{
                 {"city", {{"ui/screens/Main.template.json", HomeNaming("ui.screen_main.tap_to_roll")}}},
                 {"city_words",
                  {{"localization_strings_en.txt", StringsWith({{"ui.screen_main.tap_to_roll", "TAP TO ROLL"}})}}}};
         },
         "TAP TO ROLL"},
    };
    if (!FullForm()) {
        std::erase_if(cases, [](const StackCase& stack) { return !stack.Quick; });
    }
    return cases;
}

class TwoStacks : public testing::TestWithParam<StackCase> {};

TEST_P(TwoStacks, TheStartThatDownloadsAStackShowsItWholeAndDistrustsNothing) {
    const StackCase& stack = GetParam();
    Verdict verdict("stack_" + stack.Name);
    Served served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    served.Offer(stack.Files());
    const std::vector<PlannedStart> starts{{"the start that downloads it", served.Address},
                                           {"the next start online", served.Address},
                                           {"a start offline", "none"}};
    for (const PlannedStart& planned : starts) {
        const Start start = PlayStart(DriveArguments(served.Saves, planned.Services));
        verdict.ExpectSound(start, planned.Which, served.Clean.End.PeakKiB);
        verdict.Expect(start.Played(),
                       planned.Which + " did not play: " + start.Trouble + "; first line: " + FirstLine(start.Lines));
        verdict.Expect(start.Showed(stack.Shows), planned.Which + " did not show \"" + stack.Shows + "\"");
        verdict.Expect(!start.Showed("Missing key"), planned.Which + " showed a missing key");
        for (const std::string_view word : {"Refused", "Distrusted", "lacks"}) {
            const std::optional<std::string> line = LineHolding(start, word);
            verdict.Expect(!line, planned.Which + " logged " + line.value_or(""));
        }
        if (planned.Services != "none") {
            verdict.ExpectLogged(start, {"city"}, served.Clean, false);
        }
    }
    verdict.Expect(!std::filesystem::is_empty(served.Saves.Path() / "cache/bundles"), "the good bundle is not kept");
    verdict.Conclude({});
}

INSTANTIATE_TEST_SUITE_P(Hostile, TwoStacks, testing::ValuesIn(StackCases()),
                         [](const testing::TestParamInfo<StackCase>& info) { return info.param.Name; });

TEST(TwoStacksOverTheCache, ABundleThatReplacesACachedOneIsShownWholeInTheStartThatDownloadsIt) {
    // Beyond the list: the strings laid from the cache as the start opens, then a replacement laid in the middle of
    // it, whose home names a key that only its own strings hold.
    Verdict verdict("stack_replacing_a_cached_one");
    Served served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    served.Offer(
        {{"city", {{"localization_strings_en.txt", StringsWith({{"ui.screen_main.tap_to_play", "TAP AND GO"}})}}}});
    const Start cached = PlayStart(DriveArguments(served.Saves, served.Address));
    verdict.Expect(cached.Played() && cached.Showed("TAP AND GO"),
                   "the start that cached the first bundle did not show it: " + cached.Trouble);
    served.Offer({{"city",
                   {{"ui/screens/Main.template.json", HomeNaming("ui.screen_main.tap_to_ride")},
                    {"localization_strings_en.txt", StringsWith({{"ui.screen_main.tap_to_ride", "TAP TO RIDE"}})}}}});
    for (const PlannedStart& planned :
         {PlannedStart{"the start that downloads the replacement", served.Address},
          PlannedStart{"the next start online", served.Address}, PlannedStart{"a start offline", "none"}}) {
        const Start start = PlayStart(DriveArguments(served.Saves, planned.Services));
        verdict.ExpectSound(start, planned.Which, served.Clean.End.PeakKiB);
        verdict.Expect(start.Played(), planned.Which + " did not play: " + start.Trouble);
        verdict.Expect(start.Showed("TAP TO RIDE"), planned.Which + " did not show \"TAP TO RIDE\"");
        verdict.Expect(!start.Showed("Missing key"), planned.Which + " showed a missing key");
        for (const std::string_view word : {"Refused", "Distrusted", "lacks"}) {
            const std::optional<std::string> line = LineHolding(start, word);
            verdict.Expect(!line, planned.Which + " logged " + line.value_or(""));
        }
    }
    verdict.Conclude({});
}

TEST(TwoStacksOverAConfig, AStackThatReplacesAConfigReadAtTheStartIsShownOnlyFromTheNextStartAndThenWhole) {
    // Beyond the list: the scoring config, which the game reads before its first step and keeps, in one bundle with a
    // home that names a new key and the strings that hold it. The start that downloads it cannot lay the config, so it
    // shows the old stack whole, home and all; the next start, and one offline, show the new one whole.
    Verdict verdict("stack_over_a_config");
    Served served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    served.Offer(
        {{"city",
          {{"config/StatsConfig.json", Replaced(PackageFile("config/StatsConfig.json"),
                                                R"("ScorePerCoin": {"Value": 3})", R"("ScorePerCoin": {"Value": 4})")},
           {"ui/screens/Main.template.json", HomeNaming("ui.screen_main.tap_to_ride")},
           {"localization_strings_en.txt", StringsWith({{"ui.screen_main.tap_to_ride", "TAP TO RIDE"}})}}}});
    const std::vector<std::pair<PlannedStart, std::string>> starts{
        {{"the start that downloads it", served.Address}, "TAP TO PLAY"},
        {{"the next start online", served.Address}, "TAP TO RIDE"},
        {{"a start offline", "none"}, "TAP TO RIDE"}};
    for (const auto& [planned, shows] : starts) {
        const Start start = PlayStart(DriveArguments(served.Saves, planned.Services));
        verdict.ExpectSound(start, planned.Which, served.Clean.End.PeakKiB);
        verdict.Expect(start.Played(), planned.Which + " did not play: " + start.Trouble);
        verdict.Expect(start.Showed(shows), planned.Which + " did not show \"" + shows + "\"");
        const std::string other = shows == "TAP TO PLAY" ? "TAP TO RIDE" : "TAP TO PLAY";
        verdict.Expect(!start.Showed(other), planned.Which + " showed \"" + other + "\" too");
        verdict.Expect(!start.Showed("Missing key"), planned.Which + " showed a missing key");
        for (const std::string_view word : {"Refused", "Distrusted", "lacks"}) {
            const std::optional<std::string> line = LineHolding(start, word);
            verdict.Expect(!line, planned.Which + " logged " + line.value_or(""));
        }
        const std::optional<std::string> left = LineHolding(start, "to the next start");
        if (shows == "TAP TO PLAY") {
            verdict.Expect(left && left->find("city") != std::string::npos &&
                               left->find("config/StatsConfig.json") != std::string::npos,
                           planned.Which +
                               " did not name the bundle and the config in one line: " + left.value_or("(none)"));
        } else {
            verdict.Expect(!left, planned.Which + " logged " + left.value_or(""));
        }
    }
    verdict.Expect(!std::filesystem::is_empty(served.Saves.Path() / "cache/bundles"), "the good bundle is not kept");
    verdict.Conclude({});
}

/// A bundle of one file that is sound to the cook's eye and breaks what a player reaches through it.
struct ReachCase {
    std::string Name;
    std::string File;
    std::function<std::string()> Bytes;
    bool Quick = false;
};

void PrintTo(const ReachCase& reach, std::ostream* out) {
    *out << reach.Name;
}

/// The package's board set, with only the boards that `keep` keeps.
std::string BoardsKeeping(const std::function<bool(std::size_t index)>& keep) {
    Json boards = Json::Parse(PackageFile("config/BoardsConfig.json"));
    Json::Array kept;
    const Json::Array& all = boards["boards"].AsArray();
    for (std::size_t index = 0; index < all.size(); ++index) {
        if (keep(index)) {
            kept.push_back(all[index]);
        }
    }
    boards.AsObject()["boards"] = Json(std::move(kept));
    return boards.Text();
}

std::vector<ReachCase> ReachCases() {
    std::vector<ReachCase> cases{
        // The issue's four.
        {"medium_chunk_set_naming_no_chunk", "track/sets/Medium.json",
         [] {
             return Replaced(PackageFile("track/sets/Medium.json"), "track/chunks/shared/Wall", "ui/screens/Spinner");
         },
         true},
        {"board_set_without_boards", "config/BoardsConfig.json",
         [] { return BoardsKeeping([](std::size_t) { return false; }); }, true},
        {"rider_level_with_an_item_beyond_its_arguments", "localization_strings_en.txt",
         [] { return Replaced(PackageFile("localization_strings_en.txt"), R"("Level {0}")", R"("Level {0} {9}")"); },
         true},
        {"coin_whose_border_is_as_large_as_it", "ui/sprites/Coin.json",
         [] { return Replaced(PackageFile("ui/sprites/Coin.json"), "[0,0,0,0]", "[128,128,128,128]"); }, true},
        // Beyond the list: other places deep in play, and other shapes of the same faults.
        {"hard_chunk_set_naming_a_theme", "track/sets/Hard.json",
         [] {
             const std::string set = PackageFile("track/sets/Hard.json");
             const std::size_t at = set.find("track/chunks/");
             return Replaced(set, set.substr(at, set.find('"', at) - at), "track/themes/Base");
         }},
        {"tutorial_chunk_set_naming_a_model", "track/sets/Tutorial.json",
         [] {
             const std::string set = PackageFile("track/sets/Tutorial.json");
             const std::size_t at = set.find("track/chunks/");
             return Replaced(set, set.substr(at, set.find('"', at) - at), "track/models/Ground");
         }},
        {"board_set_missing_its_last_board", "config/BoardsConfig.json",
         [] {
             const std::size_t count = Json::Parse(PackageFile("config/BoardsConfig.json"))["boards"].AsArray().size();
             return BoardsKeeping([count](std::size_t index) { return index + 1 < count; });
         }},
        {"roster_without_a_rider_of_the_game_data", "config/CharactersDataConfig.json",
         [] {
             Json roster = Json::Parse(PackageFile("config/CharactersDataConfig.json"));
             roster.AsObject()["CharactersDataConfigs"].AsArray().pop_back();
             return roster.Text();
         }},
        {"rider_level_item_left_open", "localization_strings_en.txt",
         [] { return Replaced(PackageFile("localization_strings_en.txt"), R"("Level {0}")", R"("Level {0")"); }},
        {"rider_level_without_its_level", "localization_strings_en.txt",
         [] { return Replaced(PackageFile("localization_strings_en.txt"), R"("Level {0}")", R"("Level")"); }},
        {"plain_text_made_a_pattern", "localization_strings_en.txt",
         [] {
             return Replaced(PackageFile("localization_strings_en.txt"), R"("TAP TO PLAY")", R"("TAP TO PLAY {0}")");
         }},
        {"home_naming_a_key_that_no_table_holds", "ui/screens/Main.template.json",
         [] { return HomeNaming("ui.screen_main.tap_to_nowhere"); }},
        {"coin_whose_border_takes_its_height", "ui/sprites/Coin.json",
         [] { return Replaced(PackageFile("ui/sprites/Coin.json"), "[0,0,0,0]", "[0,200,0,200]"); }},
    };
    if (!FullForm()) {
        std::erase_if(cases, [](const ReachCase& reach) { return !reach.Quick; });
    }
    return cases;
}

class ProofReach : public testing::TestWithParam<ReachCase> {};

TEST_P(ProofReach, WhatAPlayerWouldReachIsRefusedInOneLineBeforeItIsLaid) {
    const ReachCase& reach = GetParam();
    Verdict verdict("reach_" + reach.Name);
    Served served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    served.Offer({{"city", {{"track/Greeting.txt", "downloaded"}, {reach.File, reach.Bytes()}}}});
    const std::string refusal = "Refused the content bundle city: " + reach.File + ": ";

    const Start first = PlayStart(DriveArguments(served.Saves, served.Address));
    verdict.ExpectSound(first, "the first start", served.Clean.End.PeakKiB);
    verdict.Expect(first.Played(),
                   "the first start did not play: " + first.Trouble + "; first line: " + FirstLine(first.Lines));
    verdict.Expect(!first.Showed("Missing key"), "the first start showed a missing key");
    verdict.ExpectLogged(first, {refusal}, served.Clean, true);
    const auto naming = std::ranges::count_if(
        first.Lines, [](const std::string& line) { return line.find("city") != std::string::npos; });
    verdict.Expect(naming == 1, fmt::format("{} lines name the bundle, not one", naming));
    const auto cache = served.Saves.Path() / "cache/bundles";
    verdict.Expect(!std::filesystem::exists(cache) || std::filesystem::is_empty(cache), "the refused bundle is cached");
    for (const PlannedStart& planned :
         {PlannedStart{"the next start online", served.Address}, PlannedStart{"a start offline", "none"}}) {
        const Start start = PlayStart(DriveArguments(served.Saves, planned.Services));
        verdict.ExpectSound(start, planned.Which, served.Clean.End.PeakKiB);
        verdict.Expect(start.Played(),
                       planned.Which + " did not play: " + start.Trouble + "; first line: " + FirstLine(start.Lines));
        const std::optional<std::string> distrust = LineHolding(start, "Distrusted");
        verdict.Expect(!distrust, planned.Which + " logged " + distrust.value_or(""));
    }
    verdict.Conclude({});
}

INSTANTIATE_TEST_SUITE_P(Hostile, ProofReach, testing::ValuesIn(ReachCases()),
                         [](const testing::TestParamInfo<ReachCase>& info) { return info.param.Name; });

} // namespace
} // namespace kestrel::hostile
