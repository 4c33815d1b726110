/*
 * Proves small game-data sets through the gate, which returns a usable set or throws an error
 * naming the document and the field at fault. SmallSet builds a complete set that passes and swaps
 * in the documents under test, Ids turns the tag names in them into ids, and Content says what the
 * game can show. Most cases therefore differ from a passing set in one document, and their error
 * is compared word for word. The usual documents and Content depend on each other, so a change to
 * one may need a change to the other.
 */
#include "gamedata/DataTags.h"
#include "gamedata/GamedataGate.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace kestrel::gamedata {
namespace {

using testing::ThrowsMessage;

/// A served set names its tags by their ids.
std::string Ids(std::string text) {
    // The search starts over after each replacement and ends because an id contains no "<".
    // "<Currencies.Coin>" becomes -633437229. Any "<" in a document is taken for the start of a
    // tag name, so the texts must not use it otherwise.
    for (std::size_t start = text.find('<'); start != std::string::npos; start = text.find('<')) {
        const std::size_t end = text.find('>', start);
        const std::optional<DataTag> tag = DataTags::FromName(text.substr(start + 1, end - start - 1));
        // The replaced length covers both brackets. A misspelt name has no tag, and value() then
        // throws instead of letting a wrong id into the set.
        text.replace(start, end + 1 - start, std::to_string(tag.value().Id()));
    }
    return text;
}

/// A small set that passes: two riders, two boards, a box, a season and the trials' spans; `changes` replace documents.
GamedataObjects SmallSet(const std::map<std::string, std::string>& changes = {}) {
    // These documents hold just enough to pass: the localization keys "default", "ilko" and
    // "first" lead to texts that Content lists, and the riders and boards are among its own.
    const std::map<std::string, std::string> usual{
        {"riders", R"({"riders": [{"dataTag": <Character.Ilko>}, {"dataTag": <Character.Abrin>}]})"},
        {"boards", R"({"defaultBoard": {"dataTag": <Boards.Default>, "localizationKey": "default"},
                       "boards": [{"dataTag": <Boards.Ilko>, "localizationKey": "ilko"}]})"},
        {"mysteryBox", R"({"mysteryBoxes": [{"dataTag": <ShopProducts.MysteryBox_Regular>}]})"},
        {"seasonPass", R"({"seasons": [{"startDate": "01-01-2024 10:00:00", "localizationKey": "first"}]})"},
        {"trials", R"({"introductionTrial": {"typeTag": <Trials.BR_Trial_Intro>, "duration": "7.00:00:00"},
                       "claimDelay": "2.00:00:00"})"},
    };
    std::vector<GamedataObject> objects;
    // The Collection decides which documents exist, so the set is complete, with "{}" for those
    // not given. A key in `changes` that matches no document is ignored without a word, and the
    // test would then prove the usual set.
    Collection().ForEachDocument([&](std::string_view key, auto&) {
        const std::string name(key);
        const auto changed = changes.find(name);
        const auto given = usual.find(name);
        // A changed document replaces the usual one whole and is not merged with it, so it must
        // bring along the parts that other rules need.
        objects.push_back({name, Ids(changed != changes.end() ? changed->second
                                     : given != usual.end()   ? given->second
                                                              : "{}")});
    });
    return GamedataObjects(objects);
}

/// The content that the small set is shown with.
ShownContent Content() {
    // What is missing here matters as much as what is present: Districts.Sewer, Districts.Park,
    // Boards.Wendel, Character.Joralt and the picture "ui/shop/CoinCrate" are used below as things
    // that the game lacks.
    return {.Texts = {"boards.default.name", "boards.ilko.name", "seasons.first.title", "missions.mm_score.description",
                      "missions.mm_score.notification"},
            .HasSprite = [](std::string_view address) { return address == "ui/shop/CoinChest"; },
            .Riders = {DataTags::Character::Ilko, DataTags::Character::Abrin},
            .Boards = {DataTags::Boards::Default, DataTags::Boards::Ilko},
            .Districts = {DataTags::Districts::Brooklyn, DataTags::Districts::Harbor}};
}

// Shared by the tests and given a function that makes the content, not the content itself. A gate
// made with nullptr, as in a later test, has no content to look things up in.
const GamedataGate Gate([] { return std::make_shared<const ShownContent>(Content()); });

// Shows three outcomes: a set that passes and keeps its two riders, a readable document that
// breaks a rule, and one that is cut off. Nothing() yields a usable set without riders, although
// Prove refuses a served set that has none.
TEST(GamedataGate, ProvesASetThatKeepsTheRulesAndHoldsWhatItRead) {
    const UsableGamedataSet usable = Gate.Prove(SmallSet());
    EXPECT_EQ(usable.Data()->Riders.Riders.size(), 2u);
    EXPECT_TRUE(GamedataGate::Nothing().Data()->Riders.Riders.empty());
    EXPECT_THAT([] { std::ignore = Gate.Prove(SmallSet({{"riders", R"({"riders": []})"}})); },
                ThrowsMessage<GamedataRuleException>("riders.json: riders: the game data has no riders"));
    // Only the start of the message is compared, so the wording of the parser's own error is left
    // open.
    EXPECT_THAT([] { std::ignore = Gate.Prove(SmallSet({{"riders", R"({"riders": [)"}})); },
                ThrowsMessage<std::exception>(testing::StartsWith("riders.json: parse error")));
}

/// What a served document names must be defined where its kind is: a rider in riders.json, a board in boards.json, a
/// box in mysteryBox.json, a product in shopInfo.json, a district in the content.
TEST(GamedataGate, RefusesATagThatNoDocumentDefinesByDocumentAndField) {
    // The "%" marks where each case puts its reward tag, so the ladder cases differ in nothing
    // else.
    const std::string step = R"({"playerLadderSteps": [{"id": "a", "rewards": [{"rewardType": %, "value": 1}]}]})";
    // Each call works on a fresh copy, and the position found in `step` holds for the copy because
    // the two texts are equal.
    const auto stepOf = [&](std::string_view type) { return std::string(step).replace(step.find('%'), 1, type); };
    // A "trials" case replaces the whole document, so it repeats the introduction trial and the
    // claim delay; otherwise their absence could be reported in place of the fault under test.
    const std::string intro = R"("introductionTrial": {"typeTag": <Trials.BR_Trial_Intro>, "duration": "7.00:00:00"},
                                 "claimDelay": "2.00:00:00")";
    // Indexes in the messages count from 0: riders[1] is the second rider of the trial, since the
    // first, Character.Ilko, is defined. For a composite, the message gives the whole tag and then
    // the part that is undefined. The starter pack's tag has three parts, and its message names
    // the first two.
    const struct {
        std::string Key, Text, Fault;
    } cases[] = {
        {"dailyMissions", R"({"gameplayMissions": [{"missionId": <GameplayMissions.DM_Score_Easy>,
             "progressProperties": [300], "district": <Districts.Sewer>}]})",
         "dailyMissions.json: gameplayMissions[0].district: Districts.Sewer is no district of the game"},
        {"mainlineMissions", R"({"missionSets": [{"gameplayMissions": [{"missionId": <GameplayMissions.MM_Score_5000>,
             "progressProperties": [300], "rider": <Character.Joralt>}]}]})",
         "mainlineMissions.json: missionSets[0].gameplayMissions[0].rider: Character.Joralt is no rider of "
         "riders.json"},
        {"dailyMissions", R"({"metaMissions": [{"missionId": <MetaMissions.MM_Spend_Coins_3000>, "type": 4,
             "productTag": <ShopProducts.PremiumPass>}]})",
         "dailyMissions.json: metaMissions[0].productTag: ShopProducts.PremiumPass is no product of shopInfo.json"},
        {"trials",
         R"({"trials": [{"typeTag": <Trials.BR_Trial_Tarp_1>, "riders": [<Character.Ilko>,
             <Character.Joralt>]}], )" +
             intro + "}",
         "trials.json: trials[0].riders[1]: Character.Joralt is no rider of riders.json"},
        {"trials",
         R"({"trials": [{"typeTag": <Trials.BR_Trial_Tarp_1>, "district": <Districts.Park>}], )" + intro + "}",
         "trials.json: trials[0].district: Districts.Park is no district of the game"},
        {"ladders", R"({"ladderCollection": [{"dataTag": <Character.Joralt>}]})",
         "ladders.json: ladderCollection[0].dataTag: Character.Joralt is no rider of riders.json"},
        {"playerLadder", stepOf("<Currencies.BoardToken^Boards.Wendel>"),
         "playerLadder.json: playerLadderSteps[0].rewards[0].rewardType: Currencies.BoardToken^Boards.Wendel names "
         "Boards.Wendel, which is no board of boards.json"},
        {"playerLadder", stepOf("<Currencies.DistrictUnlock^Districts.Sewer>"),
         "playerLadder.json: playerLadderSteps[0].rewards[0].rewardType: Currencies.DistrictUnlock^Districts.Sewer "
         "names Districts.Sewer, which is no district of the game"},
        {"playerLadder", stepOf("<Currencies.MysteryBoxUnlock^ShopProducts.MysteryBox_Super>"),
         "playerLadder.json: playerLadderSteps[0].rewards[0].rewardType: " +
             DataTags::NameOf(DataTags::FromName("Currencies.MysteryBoxUnlock^ShopProducts.MysteryBox_Super").value()) +
             " is nothing that the player ladder can grant"},
        {"shopInfo", R"({"starterPack": {"productInfos": [{"productDataTag":
             <Currencies.RiderToken^Character.Joralt^ShopProducts.Currency>, "amount": 1}]}})",
         "shopInfo.json: starterPack.productInfos[0].productDataTag: Currencies.RiderToken^Character.Joralt names "
         "Character.Joralt, which is no rider of riders.json"},
    };
    // The whole message is compared, so a change to its wording or to the path of a field must be
    // made in the table too. The document is printed on failure to tell the cases apart.
    for (const auto& [key, text, fault] : cases) {
        EXPECT_THAT([&] { std::ignore = Gate.Prove(SmallSet({{key, text}})); },
                    ThrowsMessage<GamedataRuleException>(fault))
            << text;
    }
    // Without the content, only what is named of it goes unchecked.
    EXPECT_NO_THROW(std::ignore = GamedataGate(nullptr).Prove(
                        SmallSet({{"playerLadder", stepOf("<Currencies.DistrictUnlock^Districts.Sewer>")}})));
}

/// Each field that names something of the content is looked up in it as the screens will look it up: a mission's
/// text by the keys that the missions screen and the run's notices make of its id.
TEST(GamedataGate, RefusesWhatTheContentLacksByDocumentAndField) {
    // Doubled braces are literal ones to fmt, and the single pair takes the fields that vary. The
    // mission already has an id and a progress of 300, so only the added field can be at fault.
    const auto mission = [](std::string_view fields) {
        return fmt::format(R"({{"missionSets": [{{"gameplayMissions": [{{"missionId": <GameplayMissions.MM_Score_5000>,
            "progressProperties": [300], {}}}]}}]}})",
                           fields);
    };
    // A free item with one product, in which only the address of the picture varies.
    const auto item = [](std::string_view picture) {
        return fmt::format(R"({{"categories": [{{"items": [{{"costInfo": {{"type": <CostTypes.Free>}},
            "assetReference": "{}", "products": [{{"productDataTag": <ShopProducts.PremiumPass>}}]}}]}}]}})",
                           picture);
    };
    // The ids are expanded to text keys before the lookup: "names_nothing" becomes
    // "missions.names_nothing.description", and "ilk" becomes "boards.ilk.name". A section's name
    // is itself the key. An empty localizationId is not taken for an absent one and gives
    // "missions..description". Boards.Wendel is paired with the valid key "ilko", so that the
    // board and not its text is refused.
    const struct {
        std::string Key, Text, Fault;
    } cases[] = {
        {"mainlineMissions", mission(R"("localizationId": "names_nothing")"),
         "mainlineMissions.json: missionSets[0].gameplayMissions[0].localizationId: \"names_nothing\" names the text "
         "\"missions.names_nothing.description\", which the strings of the game lack"},
        {"mainlineMissions", mission(R"("localizationId": "")"),
         "mainlineMissions.json: missionSets[0].gameplayMissions[0].localizationId: \"\" names the text "
         "\"missions..description\", which the strings of the game lack"},
        {"dailyMissions", R"({"metaMissions": [{"missionId": <MetaMissions.MM_Spend_Coins_3000>, "type": 5,
             "localizationId": "mm_spend"}]})",
         "dailyMissions.json: metaMissions[0].localizationId: \"mm_spend\" names the text "
         "\"missions.mm_spend.description\", which the strings of the game lack"},
        {"boards", R"({"defaultBoard": {"dataTag": <Boards.Default>, "localizationKey": "default"},
             "boards": [{"dataTag": <Boards.Ilko>, "localizationKey": "ilk"}]})",
         "boards.json: boards[0].localizationKey: \"ilk\" names the text \"boards.ilk.name\", which the strings of "
         "the game lack"},
        {"boards", R"({"defaultBoard": {"dataTag": <Boards.Default>, "localizationKey": "default"},
             "boards": [{"dataTag": <Boards.Wendel>, "localizationKey": "ilko"}]})",
         "boards.json: boards[0].dataTag: Boards.Wendel is no board of the game"},
        {"riders", R"({"riders": [{"dataTag": <Character.Ilko>}, {"dataTag": <Character.Joralt>}]})",
         "riders.json: riders[1].dataTag: Character.Joralt is no rider of the game"},
        {"seasonPass", R"({"seasons": [{"startDate": "01-01-2024 10:00:00", "localizationKey": "second"}]})",
         "seasonPass.json: seasons[0].localizationKey: \"second\" names the text \"seasons.second.title\", which "
         "the strings of the game lack"},
        {"shopSections", R"({"Sections": [{"Id": 1, "Name": "ui.shop_v2.section.gift"}]})",
         "shopSections.json: Sections[0].Name: \"ui.shop_v2.section.gift\" names the text \"ui.shop_v2.section.gift\", "
         "which the strings of the game lack"},
        {"shopInfo", item("ui/shop/CoinCrate"),
         "shopInfo.json: categories[0].items[0].assetReference: \"ui/shop/CoinCrate\" is no picture of the game"},
    };
    // The table is run twice: here without naming an origin, where each case must be refused, and
    // then as the package's own set, where each must pass.
    for (const auto& [key, text, fault] : cases) {
        EXPECT_THAT([&] { std::ignore = Gate.Prove(SmallSet({{key, text}})); },
                    ThrowsMessage<GamedataRuleException>(fault))
            << text;
    }
    // The package's own set, which the cook held to the package's content, is held to the rules and the districts
    // alone: what else a bundle laid over the package lacks of it is the bundle's fault.
    for (const auto& [key, text, fault] : cases) {
        EXPECT_NO_THROW(std::ignore = Gate.Prove(SmallSet({{key, text}}), GamedataOrigin::Static)) << text;
    }
    // The Static origin does not lift everything: a set without riders breaks a rule of the data
    // itself, and Districts.Sewer is still looked up among the districts.
    for (const auto& [key, text] :
         {std::pair{"riders", R"({"riders": []})"}, std::pair{"dailyMissions", R"({"gameplayMissions": [{"missionId":
                                        <GameplayMissions.DM_Score_Easy>, "progressProperties": [300],
                                        "district": <Districts.Sewer>}]})"}}) {
        EXPECT_THROW(std::ignore = Gate.Prove(SmallSet({{key, text}}), GamedataOrigin::Static), GamedataRuleException)
            << text;
    }
    // What the content holds passes, and an item may go without a picture.
    for (const auto& [key, text] :
         {std::pair{"mainlineMissions", mission(R"("localizationId": "mm_score")")},
          std::pair{"shopInfo", item("ui/shop/CoinChest")}, std::pair{"shopInfo", item("")}}) {
        // "mm_score" passes because Content has both its description and its notification. The
        // item with an empty address passes too, unlike the mission with an empty localizationId
        // above.
        EXPECT_NO_THROW(std::ignore = Gate.Prove(SmallSet({{key, text}}))) << text;
    }
}

/// A mission whose progress counts nothing could never be completed.
TEST(GamedataGate, RefusesAMissionThatCountsNothing) {
    // The localizationId names a text that Content holds, so the empty progressProperties are the
    // only thing left to refuse.
    EXPECT_THAT(
        [] {
            std::ignore = Gate.Prove(SmallSet({{"dailyMissions", R"({"gameplayMissions": [
                {"missionId": <GameplayMissions.DM_Score_Easy>, "localizationId": "mm_score",
                 "progressProperties": []}]})"}}));
        },
        ThrowsMessage<GamedataRuleException>("dailyMissions.json: gameplayMissions[0].progressProperties: the mission "
                                             "counts nothing, so it could never be completed"));
}

} // namespace
} // namespace kestrel::gamedata
