#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "engine/json/Json.h"
#include "gamedata/DataTags.h"
#include "play/hostile/Hostile.h"
#include "play/hostile/Served.h"
#include "play/support/PackageFiles.h"
#include "standins/server/StandInServices.h"

#include <fmt/ranges.h>

#include <functional>

// Served game data that names what the content it is shown with lacks, or a goal that nothing counts toward. Each is
// refused whole in one line that names the document and the field, the game plays on the data that it had, and the
// missions screen, online and offline, shows no missing key. A text that only a laid bundle holds is taken.

namespace kestrel::hostile {
namespace {

namespace Tags = DataTags;

/// A served document of the package, as the game data service sends it, with a change.
struct NamingCase {
    std::string Name;
    std::string Document; ///< Its key, "mainlineMissions".
    std::function<void(Json&)> Change;
    std::string Refusal; ///< What the one line says: the document and the field; empty for a set that is taken.
    bool Quick = false;
};

void PrintTo(const NamingCase& served, std::ostream* out) {
    *out << served.Name;
}

Json ServedDocument(const std::string& key) {
    return Json::Parse(ReadFile(BinFolder() / "package/pylon/gamedata" / (Strings::ToLower(key) + ".json")));
}

Json& FirstMainline(Json& document) {
    return document["missionSets"].AsArray()[0]["gameplayMissions"].AsArray()[0];
}

std::vector<NamingCase> NamingCases() {
    std::vector<NamingCase> cases{
        // The issue's: the first mainline mission's text is none that the strings hold.
        {"mainline_mission_names_no_text", "mainlineMissions",
         [](Json& document) { FirstMainline(document)["localizationId"] = Json("names_nothing"); },
         "mainlineMissions.json: missionSets[0].gameplayMissions[0].localizationId: \"names_nothing\"", true},
        // The issue's: a mission whose progress counts nothing.
        {"mission_counts_nothing", "mainlineMissions",
         [](Json& document) { FirstMainline(document)["progressProperties"] = Json(Json::Array()); },
         "mainlineMissions.json: missionSets[0].gameplayMissions[0].progressProperties", true},
        // Beyond the list: the other things that game data names.
        {"daily_mission_names_no_text", "dailyMissions",
         [](Json& document) { document["gameplayMissions"].AsArray()[0]["localizationId"] = Json("names_nothing"); },
         "dailyMissions.json: gameplayMissions[0].localizationId"},
        {"meta_mission_names_no_text", "mainlineMissions",
         [](Json& document) {
             document["missionSets"].AsArray()[2]["metaMissions"].AsArray()[0]["localizationId"] =
                 Json("names_nothing");
         },
         "mainlineMissions.json: missionSets[2].metaMissions[0].localizationId"},
        {"daily_mission_counts_nothing", "dailyMissions",
         [](Json& document) { document["gameplayMissions"].AsArray()[0]["progressProperties"] = Json(Json::Array()); },
         "dailyMissions.json: gameplayMissions[0].progressProperties"},
        {"board_names_no_text", "boards",
         [](Json& document) { document["boards"].AsArray()[0]["localizationKey"] = Json("names_nothing"); },
         "boards.json: boards[0].localizationKey"},
        {"season_names_no_title", "seasonPass",
         [](Json& document) { document["seasons"].AsArray().back()["localizationKey"] = Json("names_nothing"); },
         "seasonPass.json: seasons[3].localizationKey"},
        {"shop_item_names_no_picture", "shopInfo",
         [](Json& document) {
             document["categories"].AsArray()[0]["items"].AsArray()[0]["assetReference"] =
                 Json("ui/shop/NoSuchPicture");
         },
         "shopInfo.json: categories[0].items[0].assetReference"},
        {"mission_in_a_district_that_the_content_lacks", "dailyMissions",
         [](Json& document) {
             document["gameplayMissions"].AsArray()[0]["district"] = Json(Tags::Districts::Sewer.Id());
         },
         "dailyMissions.json: gameplayMissions[0].district: Districts.Sewer"},
        {"rider_of_no_known_id", "riders",
         [](Json& document) {
             Json rider = document["riders"].AsArray()[0];
             rider["dataTag"] = Json(12345);
             document["riders"].AsArray().push_back(rider);
         },
         "riders.json: riders[20].dataTag"},
        {"board_of_no_known_id", "boards",
         [](Json& document) {
             Json board = document["boards"].AsArray()[0];
             board["dataTag"] = Json(12345);
             document["boards"].AsArray().push_back(board);
         },
         "boards.json: boards[16].dataTag"},
        {"reward_of_no_currency", "mainlineMissions",
         [](Json& document) { FirstMainline(document)["rewards"].AsArray()[0]["rewardType"] = Json(12345); },
         "mainlineMissions.json: missionSets[0].gameplayMissions[0].rewards[0].rewardType"},
        {"daily_shop_section_names_no_text", "shopSections",
         [](Json& document) { document["Sections"].AsArray()[0]["Name"] = Json("ui.shop_v2.section.names_nothing"); },
         "shopSections.json: Sections[0].Name"},
        // Texts that no screen looks up as keys are taken: the trials' screens name a trial by the content's own
        // key, and the shop shows a category's text as it is where the strings lack it.
        {"trial_key_that_no_screen_shows", "trials",
         [](Json& document) { document["trials"].AsArray()[0]["localizationKey"] = Json("names_nothing"); }, ""},
        {"shop_category_text_that_is_no_key", "shopInfo",
         [](Json& document) { document["categories"].AsArray()[0]["categoryText"] = Json("Great deals"); }, ""},
    };
    if (!FullForm()) {
        std::erase_if(cases, [](const NamingCase& served) { return !served.Quick; });
    }
    return cases;
}

/// Notes every text that the screen shows into `shown`, and taps the first element whose text is `text`, in any case.
bool NoteAndTapText(GameProcess& game, std::string_view text, std::vector<std::string>& shown) {
    const std::optional<Json> ui = game.Send("ui");
    const Json* elements = ui ? ui->Find("elements") : nullptr;
    if (!elements || !elements->IsArray()) {
        return false;
    }
    const Json* target = nullptr;
    for (const Json& element : elements->AsArray()) {
        const Json* label = element.Find("text");
        if (!label || !label->IsString() || label->AsString().empty()) {
            continue;
        }
        shown.push_back(label->AsString());
        if (!target && !text.empty() && Strings::ToLower(label->AsString()) == Strings::ToLower(text)) {
            target = &element;
        }
    }
    return target && game.Send(fmt::format("tap {} {}", (*target)["x"].AsInt64() + (*target)["w"].AsInt64() / 2,
                                           (*target)["y"].AsInt64() + (*target)["h"].AsInt64() / 2));
}

/// What the missions screen shows on both of its tabs, noted into `shown`; then back home.
void VisitMissions(GameProcess& game, std::vector<std::string>& shown) {
    if (!TapAny(game, {"btnMiss"}, shown)) {
        shown.push_back("(no missions button)");
        return;
    }
    game.Send("until ScreenMissions 300");
    game.Send("step 60");
    // The missions tab comes first; the daily one is a tap away.
    NoteAndTapText(game, "Daily missions", shown);
    game.Send("step 60");
    NoteAndTapText(game, {}, shown);
    game.Send("key Escape");
}

/// A start on `saves` that looks at the missions screen at home; what the screen showed is in `missions`.
Start PlayWithMissions(const SaveFolder& saves, const std::string& services, std::vector<std::string>& missions) {
    return PlayStart(DriveArguments(saves, services), 0, [&](GameProcess& game) { VisitMissions(game, missions); });
}

bool AnyMissing(const std::vector<std::string>& shown) {
    return std::ranges::any_of(shown,
                               [](const std::string& text) { return text.find("Missing key") != std::string::npos; });
}

/// A clean start that fetches a good new set of game data, as each case's first start fetches its own: a set not yet
/// stored says so of each of its documents.
Start PlayCleanVeteranWithNewSet(standins::StandInServices& services, const std::string& address) {
    services.Server.Synchronized(
        [&] { services.Content.OfferGamedata("9.9.8", {{"boards", ServedDocument("boards").PrettyText() + "\n"}}); });
    return PlayCleanVeteran(address);
}

class ServedNaming : public testing::TestWithParam<NamingCase> {};

TEST_P(ServedNaming, ASetThatNamesWhatTheContentLacksIsRefusedInOneLineAndShowsNoMissingKey) {
    const NamingCase& served = GetParam();
    Verdict verdict("gamedata_" + served.Name);
    const TempFolder serverState;
    standins::StandInServices services(serverState.Path(), BinFolder() / "package", WallClock);
    const std::string address = services.Server.Address().ToString();
    const Start clean = PlayCleanVeteranWithNewSet(services, address);
    ASSERT_TRUE(clean.Played()) << "a clean start did not play: " << clean.Trouble;

    Json document = ServedDocument(served.Document);
    served.Change(document);
    services.Server.Synchronized(
        [&] { services.Content.OfferGamedata("9.9.9", {{served.Document, document.PrettyText()}}); });
    const SaveFolder saves;
    SeedVeteran(saves);
    const profile::Profile before = saves.ReadProfile();
    for (const PlannedStart& planned : ServedStarts(address)) {
        std::vector<std::string> missions;
        const Start start = PlayWithMissions(saves, planned.Services, missions);
        verdict.Expect(start.Played(), fmt::format("{} did not play: {}; first line: {}", planned.Which, start.Trouble,
                                                   FirstLine(start.Lines)));
        verdict.ExpectSound(start, planned.Which, clean.End.PeakKiB);
        verdict.Expect(!AnyMissing(missions) && !start.Showed("Missing key"),
                       planned.Which + " showed a missing key: " + fmt::format("{}", fmt::join(missions, " / ")));
        verdict.Expect(std::ranges::count(missions, std::string("(no missions button)")) == 0,
                       planned.Which + " found no missions button at home");
        if (planned.Services == "none") {
            continue;
        }
        if (served.Refusal.empty()) {
            const std::optional<std::string> line = LineHolding(start, "is refused");
            verdict.Expect(!line, planned.Which + " refused the set: " + line.value_or(""));
            verdict.ExpectLogged(start, {"is refused"}, clean, false);
            continue;
        }
        verdict.ExpectLogged(start, {served.Refusal}, clean, planned.MustName);
        const auto refusals = std::ranges::count_if(
            start.Lines, [&](const std::string& line) { return line.find(served.Refusal) != std::string::npos; });
        verdict.Expect(refusals <= 1, fmt::format("{} says the refusal in {} lines", planned.Which, refusals));
        if (planned.MustName) {
            std::cout << fmt::format("{}: {}\n", served.Name, LineHolding(start, served.Refusal).value_or("no line"));
        }
    }
    for (const std::string& lost : LostCounts(before, saves.ReadProfile())) {
        verdict.Expect(false, "lost " + lost);
    }
    verdict.Conclude({});
}

INSTANTIATE_TEST_SUITE_P(Hostile, ServedNaming, testing::ValuesIn(NamingCases()),
                         [](const testing::TestParamInfo<NamingCase>& info) { return info.param.Name; });

/// The package's English strings with the texts of a mission named `id`, and `drop` left out.
std::string StringsWithMission(std::string_view id, std::string_view text, std::string_view drop = {}) {
    Json strings = Json::Parse(PackageFile("localization_strings_en.txt"));
    strings.AsObject()[fmt::format("missions.{}.description", id)] = Json(std::string(text));
    strings.AsObject()[fmt::format("missions.{}.notification", id)] = Json(std::string(text));
    if (!drop.empty()) {
        strings.AsObject().erase(std::string(drop));
    }
    return strings.Text();
}

/// The served main-line missions whose first mission is named `id`.
std::string MainlineNaming(std::string_view id) {
    Json document = ServedDocument("mainlineMissions");
    FirstMainline(document)["localizationId"] = Json(std::string(id));
    return document.PrettyText();
}

bool ShowsText(const std::vector<std::string>& shown, std::string_view text) {
    return std::ranges::any_of(shown, [&](const std::string& each) {
        return Strings::ToLower(each).find(Strings::ToLower(text)) != std::string::npos;
    });
}

/// A mission's text that only a bundle holds: the set that names it is taken once that bundle lies under it, and shows
/// its text online and offline; while only a refused bundle holds it, the set is refused in one line at each start
/// that is offered it, and the missions screen shows the text that it had.
TEST(ServedNamingOfABundle, ATextThatALaidBundleHoldsIsTakenAndOneOnlyARefusedBundleHoldsIsNot) {
    const std::string_view words = "Ride the bundle's line";
    for (const bool refused : {false, true}) {
        Verdict verdict(refused ? "gamedata_text_only_in_a_refused_bundle" : "gamedata_text_that_a_laid_bundle_holds");
        const TempFolder serverState;
        standins::StandInServices services(serverState.Path(), BinFolder() / "package", WallClock);
        const std::string address = services.Server.Address().ToString();
        const Start clean = PlayCleanVeteranWithNewSet(services, address);
        ASSERT_TRUE(clean.Played()) << "a clean start did not play: " << clean.Trouble;
        // A table that lacks one of the package's keys is refused by the proof, and never laid.
        const std::string strings =
            StringsWithMission("bundle_only", std::string(words) + " {0} times", refused ? "ui.common.claim" : "");
        services.Server.Synchronized([&] {
            services.Content.OfferBundle("city_words", "district_brooklyn", {{"localization_strings_en.txt", strings}});
        });
        const SaveFolder saves;
        SeedVeteran(saves);
        const profile::Profile before = saves.ReadProfile();
        std::vector<std::string> cachingShown;
        const Start caching = PlayWithMissions(saves, address, cachingShown);
        verdict.Expect(caching.Played(), "the start that downloads the bundle did not play: " + caching.Trouble);
        services.Server.Synchronized(
            [&] { services.Content.OfferGamedata("9.9.9", {{"mainlineMissions", MainlineNaming("bundle_only")}}); });
        const std::string refusal = "mainlineMissions.json: missionSets[0].gameplayMissions[0].localizationId";
        for (const PlannedStart& planned : ServedStarts(address)) {
            std::vector<std::string> missions;
            const Start start = PlayWithMissions(saves, planned.Services, missions);
            verdict.Expect(start.Played(), planned.Which + " did not play: " + start.Trouble);
            verdict.ExpectSound(start, planned.Which, clean.End.PeakKiB);
            verdict.Expect(!AnyMissing(missions), planned.Which + " showed a missing key");
            verdict.Expect(ShowsText(missions, words) != refused,
                           fmt::format("{} {} the bundle's text", planned.Which, refused ? "showed" : "did not show"));
            const std::optional<std::string> line = LineHolding(start, refusal);
            if (refused && planned.MustName) {
                verdict.Expect(line.has_value(), planned.Which + " did not refuse the set");
                std::cout << "text only in a refused bundle: " << line.value_or("no line") << "\n";
            }
            if (!refused) {
                verdict.Expect(!line, planned.Which + " refused the set: " + line.value_or(""));
            }
        }
        for (const std::string& lost : LostCounts(before, saves.ReadProfile())) {
            verdict.Expect(false, "lost " + lost);
        }
        verdict.Conclude({});
    }
}

/// The bundle and the set that names its text offered at once: what the start that downloads both does, and by which
/// start the text shows.
TEST(ServedNamingOfABundle, ASetAndTheBundleThatHoldsItsTextOfferedTogetherShowByTheSecondStart) {
    const std::string_view words = "Ride the bundle's line";
    Verdict verdict("gamedata_text_and_its_bundle_offered_together");
    Served served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    served.Offer("city_words", {{"localization_strings_en.txt",
                                 StringsWithMission("bundle_only", std::string(words) + " {0} times")}});
    served.OfferGamedata("9.9.9", {{"mainlineMissions", MainlineNaming("bundle_only")}});
    int shownBy = 0;
    for (int index = 1; index <= 3; ++index) {
        std::vector<std::string> missions;
        const Start start = PlayWithMissions(served.Saves, index == 3 ? "none" : served.Address, missions);
        verdict.Expect(start.Played(), fmt::format("start {} did not play: {}", index, start.Trouble));
        verdict.Expect(!AnyMissing(missions), fmt::format("start {} showed a missing key", index));
        if (ShowsText(missions, words) && shownBy == 0) {
            shownBy = index;
        }
        std::cout << fmt::format("start {}: {}\n", index, LineHolding(start, "is refused").value_or("nothing refused"));
    }
    std::cout << fmt::format("the text shows from start {}\n", shownBy);
    verdict.Expect(shownBy == 1 || shownBy == 2, fmt::format("the text shows from start {}", shownBy));
    verdict.Conclude({});
}

} // namespace
} // namespace kestrel::hostile
