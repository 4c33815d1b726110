/*
 * Checks the cook of the game data: the shipped documents must pass and round-trip, and a mistake
 * must come out as a fault under its document's name. The table-driven tests of CookGamedata share
 * one shape: a fresh folder and Cook, a bad document given to Sources.Add, a call of CookGamedata,
 * then a comparison with the whole list of faults. The other documents keep valid content, so a
 * case also shows that its mistake sets off nothing else. Where CheckRewards or
 * CheckGamedataContent has to look into the content, a TestRuntime with registered types and
 * mounted files comes first.
 */
#include "cook/gamedata/CheckRewards.h"
#include "cook/gamedata/CookGamedata.h"
#include "economy/EconomyTypes.h"
#include "economy/districts/DistrictConfigs.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "engine/crypto/Digest.h"
#include "gamedata/Collection.h"
#include "gamedata/DataTags.h"
#include "gamedata/GamedataJson.h"
#include "gamedata/GamedataRules.h"
#include "startup/ContentTypes.h"
#include "support/TestFolders.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel::cook {
namespace {

// Uses the real sources unchanged, so an edit to the game data alone can make it fail. The faults
// are asserted before anything else, because all that follows reads what the cook has written.
TEST(CookGamedata, TheShippedDocumentsMatchTheirManifestAndRoundTrip) {
    const TempFolder folder;
    Cook cook(SourceFolder() / "content", folder.Path() / "package");
    CookGamedata(cook);
    ASSERT_THAT(cook.Faults(), testing::IsEmpty());

    const auto packaged = cook.Package() / "pylon/gamedata";
    const Json manifest = Json::Parse(ReadFile(packaged / "manifest.json"));
    std::vector<GamedataObject> documents;
    // Goes by the manifest and not by the folder, so a file that lies in the package without being
    // listed is not looked at.
    for (const auto& [name, object] : manifest["objects"].AsObject()) {
        // The packaged file is looked up in lower case, however the manifest spells its name.
        documents.push_back({name, ReadFile(packaged / Strings::ToLower(object["filename"].AsString()))});
        // An object's key is the SHA-1 of its packaged bytes, so changing a single byte of a
        // document calls for a new key in the manifest.
        EXPECT_EQ(Digest::Sha1Hex(documents.back().Bytes), object["key"].AsString()) << name;
    }
    const GamedataObjects set(documents);
    const auto data = Collection::FromGamedataObjects(set);
    data->ForEachDocument([&](std::string_view key, const auto& document) {
        // Compares bytes, not meaning: a field that reading or writing loses, or a number that is
        // written in another form, shows up here as a difference.
        EXPECT_EQ(GamedataJson::Serialize(document), set[key]->Bytes) << key;
    });

    EXPECT_EQ(data->Riders.Riders.size(), DataTags::Character::Tags.size());
    // The default board has a tag but stands outside the list, in a field of its own, hence the 1.
    EXPECT_EQ(data->BoardCollection.Boards.size() + 1, DataTags::Boards::Tags.size());
    for (const Rider& rider : data->Riders.Riders) {
        EXPECT_EQ(rider.Perks.size(), 2u) << "no perk acts unless they fill the overview's slots";
    }
}

/// A season with two tiers whose rewards are `free` and `premium`, ids made from `start`.
std::string Season(std::string_view start, std::string_view free = "Currencies.RiderUnlock^Character.Kirrin",
                   std::string_view premium = "Currencies.BoardUnlock^Boards.Sablo") {
    // Doubled braces are literal ones for fmt. The start date is also the prefix of the four ids,
    // a to d, so two seasons with different dates can share a document without sharing an id. By
    // default the second tier gives a rider and a board; putting Currencies.Coin there as `free`
    // brings the fault about the last tier.
    return fmt::format(R"({{"startDate": "{0}", "tiers": [
        {{"freeReward": {{"id": "{0}a", "reward": {{"rewardType": "Currencies.Coin", "value": 1}}}},
         "premiumReward": {{"id": "{0}b", "reward": {{"rewardType": "Currencies.Key", "value": 1}}}}}},
        {{"freeReward": {{"id": "{0}c", "reward": {{"rewardType": "{1}"}}}},
         "premiumReward": {{"id": "{0}d", "reward": {{"rewardType": "{2}"}}}}}}]}})",
                       start, free, premium);
}

/// A shop of one item at this price.
std::string ShopOfOneItem(std::string_view costInfo) {
    // `costInfo` comes without its own braces: of the three on each side, two make a literal brace
    // and the inner pair takes the argument. The item has a name and a valid product, so only its
    // price can be at fault.
    return fmt::format(R"({{"categories": [{{"items": [{{"itemText": "a", "costInfo": {{{}}},
        "products": [{{"productDataTag": "ShopProducts.MysteryBox_Regular", "amount": 1}}]}}]}}]}})",
                       costInfo);
}

// Looks for a telling part of each message after the document's name. ElementsAre with one matcher
// also fails when the mistake brings a second fault, or none.
TEST(CookGamedata, AMistakeNamesItsFile) {
    // Only the opening: each case adds its seasons and the closing brackets. In the case of two
    // seasons, 01-02-2024 above 01-01-2024 is out of order whichever part is the day.
    const std::string seasons = R"({"seasons": [)";
    // The documents are cut down to what the mistake needs. Keys left out, such as a rider's
    // perks, bring no fault of their own, while an unknown key such as perk does.
    const struct {
        // `Fault` is the part that tells similar mistakes apart: Character.Nobody is no tag at
        // all, while Boards.Ilko is refused for standing where a rider belongs.
        std::string File, Text, Fault;
    } cases[] = {
        {"riders", R"({"riders": [{"dataTag": "Character.Ilko", "perk": []}]})", "riders[0].perk: unknown key"},
        {"riders", R"({"riders": [{"dataTag": "Character.Nobody"}]})", "is not a tag"},
        {"riders", R"({"riders": [{"dataTag": "Boards.Ilko"}]})", "wrong kind"},
        {"playerLadder", R"({"playerLadderSteps": [{"id": "a", "rewards": [{"rewardType": "Currencies.Coin"}]},
                                               {"id": "a", "rewards": [{"rewardType": "Currencies.Coin"}]}]})",
         "used twice"},
        {"seasonPass", R"({"seasons": [{"startDate": "spring"}]})", "not a date"},
        {"seasonPass", R"({"seasons": []})", "needs a season"},
        {"seasonPass", seasons + Season("2024-01-01T10:00:00Z") + "]}", "not a date without a zone"},
        {"seasonPass", seasons + Season("01-01-2999 10:00:00") + "]}", "in the future"},
        {"seasonPass", seasons + Season("01-02-2024 10:00:00") + "," + Season("01-01-2024 10:00:00") + "]}",
         "before the season above it"},
        {"seasonPass", seasons + Season("01-01-2024 10:00:00", "Currencies.Coin") + "]}", "the last tier"},
        {"seasonPass", R"({"seasons": [{"startDate": "01-01-2024", "tiers": [{
             "freeReward": {"reward": {"rewardType": "Currencies.Coin"}},
             "premiumReward": {"reward": {"rewardType": "Currencies.Coin"}}}]}]})",
         "two tiers"},
        {"shopInfo", ShopOfOneItem(R"("type": "CostTypes.SoftCurrency", "costSoftCurrency": {"amount": -5})"),
         "negative price"},
        {"shopInfo", ShopOfOneItem(R"("type": "CostTypes.Incremental", "costIncremental": {"prices": []})"),
         "without steps"},
        {"shopInfo", R"({"categories": [{"items": [{"itemText": "gift", "costInfo": {"type": "CostTypes.Free"}}]}]})",
         "has no products"},
        {"shopInfo",
         R"({"starterPack": {"cost": {"type": "CostTypes.SoftCurrency", "costSoftCurrency": {"amount": -1}}}})",
         "negative price"},
        {"dailyMissions",
         R"({"gameplayMissions": [{"missionId": "GameplayMissions.DM_Score_Easy", "progressProperties": [300]},
                                  {"missionId": "GameplayMissions.DM_Score_Easy", "progressProperties": [300]}]})",
         "the id of two missions"},
        {"dailyMissions",
         R"({"gameplayMissions": [{"missionId": "GameplayMissions.DM_Score_Easy", "progressProperties": [999]}]})",
         "property type 999, which does not exist"},
        {"dailyMissions",
         R"({"gameplayMissions": [{"missionId": "MetaMissions.MM_Spend_Coins_3000", "progressProperties": [300]}]})",
         "wrong kind"},
        {"mainlineMissions",
         R"({"missionSets": [{"metaMissions": [{"missionId": "MetaMissions.MM_Spend_Coins_3000", "type": "Reach_Level"}]},
                             {"metaMissions": [{"missionId": "MetaMissions.MM_Spend_Coins_3000", "type": "Reach_Level"}]}]})",
         "the id of two missions"},
        {"mainlineMissions",
         R"({"missionSets": [{"gameplayMissions": [{"missionId": "GameplayMissions.MM_Score_5000", "progressProperties": [300], "rewards": [
             {"rewardType": "Currencies.Coin", "value": 5}, {"rewardType": "Currencies.Key", "value": 1}]}]}]})",
         "more than one reward"},
        {"pets", "{}", "no such document"},
    };
    // Each case has a cook of its own, so that neither the added source nor a fault reaches the
    // next.
    for (const auto& [file, text, fault] : cases) {
        const TempFolder folder;
        Cook cook(SourceFolder() / "content", folder.Path() / "package");
        const std::string name = "gamedata/" + file + ".json";
        // The text takes the place of the shipped document of that name. There is none for pets,
        // and that is the fault its case expects.
        cook.Sources.Add(name, text);
        CookGamedata(cook);
        EXPECT_THAT(cook.Faults(),
                    testing::ElementsAre(testing::AllOf(testing::StartsWith(name), testing::HasSubstr(fault))));
    }
}

/// A box of one prize, which stands in the place `prize` of the box's rewards.
std::string BoxOf(std::string_view prize, int jackpot = 0) {
    // The tested prize comes second, after a valid key reward, so its faults must say rewards[1]
    // and show that the index is really counted. The arguments fill the text in the order in which
    // they stand there: the jackpot first, the prize second.
    return fmt::format(R"({{"mysteryBoxes": [{{"dataTag": "ShopProducts.MysteryBox_Regular", "jackpotPercentage": {},
        "rewards": [{{"rewardType": "Currencies.Key", "amountMin": 1, "amountMax": 2, "probability": 50}}, {{{}}}]}}]}})",
                       jackpot, prize);
}

// Compares whole messages, so the path to the field counts as much as the words. A prize brings
// one fault even where two bounds are wrong: -100000 to -50000 is reported for amountMin alone.
// The chances of a box need not make 100 either: the box with Districts.Park has 50 and 9, and
// only the type is refused.
TEST(CookGamedata, ARewardThatWouldCostThePlayerOrCouldNeverBePaidIsRefusedByFileAndField) {
    // Ends in a comma because the amounts follow it inside the same object.
    const std::string coins = R"("rewardType": "Currencies.Coin", )";
    const struct {
        // The path in `Fault` follows the keys from the root of the document, with list places
        // counted from 0 and keys spelled as in the text, so "Product items" keeps its space. A
        // tag may also be given as a number; one without a name is shown as DataTag(12345).
        std::string File, Text, Fault;
    } cases[] = {
        {"mysteryBox", BoxOf(coins + R"("amountMin": -100000, "amountMax": -50000, "probability": 50)"),
         "mysteryBoxes[0].rewards[1].amountMin: -100000 is a negative amount"},
        {"mysteryBox", BoxOf(coins + R"("amountMin": 500, "amountMax": 150, "probability": 50)"),
         "mysteryBoxes[0].rewards[1].amountMin: 500 is above amountMax, 150"},
        {"mysteryBox", BoxOf(coins + R"("amountMin": 1, "amountMax": 2, "probability": 101)"),
         "mysteryBoxes[0].rewards[1].probability: 101 is outside 0 to 100"},
        {"mysteryBox", BoxOf(coins + R"("amountMin": 1, "amountMax": 2, "probability": 50)", -4),
         "mysteryBoxes[0].jackpotPercentage: -4 is outside 0 to 100"},
        {"mysteryBox", BoxOf(R"("rewardType": "Districts.Park", "amountMin": 1, "amountMax": 1, "probability": 9)"),
         "mysteryBoxes[0].rewards[1].rewardType: Districts.Park is no currency"},
        {"dailyAdRewards",
         R"({"adSlots": [{"rewards": [{"rewardType": "Currencies.Key", "amountMin": 0, "amountMax": -1}]}]})",
         "adSlots[0].rewards[0].amountMax: -1 is a negative amount"},
        {"ladders",
         R"({"ladderCollection": [{"dataTag": "Character.Ilko", "riderLadderSteps": [
             {"id": "a", "rewards": [{"rewardType": "Currencies.Coin", "value": -300}]}]}]})",
         "ladderCollection[0].riderLadderSteps[0].rewards[0].value: -300 is a negative amount"},
        {"playerLadder", R"({"playerLadderSteps": [{"id": "a", "score": 10}]})",
         "playerLadderSteps[0].rewards: the step gives nothing"},
        {"trials", R"({"trials": [{"ladderSteps": [{"id": "a", "rewards": []}]}]})",
         "trials[0].ladderSteps[0].rewards: the step gives nothing"},
        {"mainlineMissions",
         R"({"missionSets": [{"gameplayMissions": [{"missionId": "GameplayMissions.MM_Score_5000", "progressProperties": [300],
             "rewards": [{"rewardType": 12345, "value": 5}]}]}]})",
         "missionSets[0].gameplayMissions[0].rewards[0].rewardType: DataTag(12345) is no currency"},
        {"mainlineMissions", R"({"missionSets": [{"rewards": [{"rewardType": "Currencies.Key", "value": -1}]}]})",
         "missionSets[0].rewards[0].value: -1 is a negative amount"},
        {"dailyMissions",
         R"({"gameplayMissions": [{"missionId": "GameplayMissions.DM_Score_Easy", "progressProperties": [300], "conditionProperties": [10, 0]}]})",
         "gameplayMissions[0].conditionProperties[1]: the property type 0, which does not exist"},
        {"seasonPass",
         R"({"seasons": [{"tiers": [{"freeReward": {"reward": {"rewardType": "Currencies.Coin", "value": -5}}}]}]})",
         "seasons[0].tiers[0].freeReward.reward.value: -5 is a negative amount"},
        {"shopInfo", R"({"starterPack": {"productInfos": [{"productDataTag": "Currencies.Coin", "amount": -7500}]}})",
         "starterPack.productInfos[0].amount: -7500 is a negative amount"},
        {"shopProducts",
         R"({"Products": [{"Name": "daily_coins", "Product items": [{"Id": "coins", "Amount": -300}]}]})",
         "Products[0].Product items[0].Amount: -300 is a negative amount"},
    };
    for (const auto& [file, text, fault] : cases) {
        const TempFolder folder;
        Cook cook(SourceFolder() / "content", folder.Path() / "package");
        const std::string name = "gamedata/" + file + ".json";
        cook.Sources.Add(name, text);
        CookGamedata(cook);
        EXPECT_THAT(cook.Faults(), testing::ElementsAre(name + ": " + fault));
    }
}

/// A shop of one item that grants these products, at a price in coins.
std::string ShopOfProducts(std::string_view products) {
    // The products are spliced into a list, so a case can pass two with a comma between them. The
    // price of 5 coins is valid, which leaves the products as the only thing to refuse.
    return fmt::format(
        R"({{"categories": [{{"items": [{{"itemText": "a", "costInfo": {{"type": "CostTypes.SoftCurrency",
        "costSoftCurrency": {{"currency": "Currencies.Coin", "amount": 5}}}}, "products": [{}]}}]}}]}})",
        products);
}

/// A ladder step, a season tier and so on, each paid by its own code: what that code cannot grant, or the game cannot
/// read, is refused with its field, as a served set is.
TEST(CookGamedata, WhatItsPayerCannotGrantOrTheGameCannotUseIsRefusedByFileAndField) {
    // A product that the shop can grant. It goes first, so that the rider after it must be
    // reported as products[1], and a check that looks at the first product alone would miss it.
    const std::string coins = R"({"productDataTag": "Currencies.Coin^ShopProducts.Currency", "amount": 5})";
    // Amounts and probability are within their bounds, so only the type can be refused.
    const auto prize = [](std::string_view type) {
        return fmt::format(R"("rewardType": "{}", "amountMin": 1, "amountMax": 1, "probability": 50)", type);
    };
    // One trial and a schedule of it with these fields.
    const auto trials = [](std::string_view fields) {
        // The schedule names the one trial listed before it, so that reference holds and only the
        // given fields can be wrong. The case about a missing trial cuts the list of trials out of
        // this text again and leaves the schedule pointing at nothing.
        return fmt::format(R"({{"trials": [{{"typeTag": "Trials.BR_Trial_Tarp_1"}}], "schedules": [{{
            "typeTag": "Trials.BR_Trial_Tarp_1", {}}}]}})",
                           fields);
    };
    // Score and amount are valid here too; the same step serves the rider ladder, the player
    // ladder and the trials, each of which has its own list of what it can grant.
    const auto step = [](std::string_view type) {
        return fmt::format(R"({{"id": "a", "score": 1, "rewards": [{{"rewardType": "{}", "value": 1}}]}})", type);
    };
    // What is refused depends on the payer: a rider's ladder refuses Currencies.RiderToken without
    // a rider, and a box refuses it with one. The season pass case swaps Currencies.Key for
    // another currency; Season holds it once, in the premium reward of the first tier, which gives
    // the path tiers[0].premiumReward.
    const struct {
        std::string File, Text, Fault;
    } cases[] = {
        // The shop: a rider is no product, in the starter pack or second in an item.
        {"shopInfo", R"({"starterPack": {"productInfos": [{"productDataTag": "Character.Ilko", "amount": 1}]}})",
         "starterPack.productInfos[0].productDataTag: Character.Ilko is nothing that the shop can grant"},
        {"shopInfo", ShopOfProducts(coins + R"(, {"productDataTag": "Character.Ilko", "amount": 1})"),
         "categories[0].items[0].products[1].productDataTag: Character.Ilko is nothing that the shop can grant"},
        {"shopInfo", ShopOfOneItem(R"("type": 12345)"),
         "categories[0].items[0].costInfo.type: DataTag(12345) is no cost type"},
        {"shopInfo", R"({"starterPack": {"cost": {"type": "CostTypes.Incremental"}}})",
         "starterPack.cost.type: CostTypes.Incremental is no cost type of the starter pack"},
        // The daily shop.
        {"shopProducts", R"({"Products": [{"Name": "p", "Product items": [{"Id": "rider_token_nobody", "Amount": 1}],
             "costInfo": {"type": "CostTypes.Free"}}]})",
         R"(Products[0].Product items[0].Id: "rider_token_nobody" is nothing that the daily shop can grant)"},
        {"shopProducts",
         R"({"Products": [{"Name": "p", "Product items": [], "costInfo": {"type": "CostTypes.Free"}}]})",
         "Products[0].Product items: the product holds nothing"},
        // A box draws plain currencies: it picks the rider.
        {"mysteryBox", BoxOf(prize("Currencies.RiderToken^Character.Ilko")),
         "mysteryBoxes[0].rewards[1].rewardType: Currencies.RiderToken^Character.Ilko is nothing that a box can "
         "grant"},
        {"dailyAdRewards", fmt::format(R"({{"adSlots": [{{"rewards": [{{{}}}]}}]}})", prize("Currencies.RiderUnlock")),
         "adSlots[0].rewards[0].rewardType: Currencies.RiderUnlock is nothing that a daily gift can grant"},
        {"ladders",
         fmt::format(R"({{"ladderCollection": [{{"dataTag": "Character.Ilko", "riderLadderSteps": [{}]}}]}})",
                     step("Currencies.RiderToken")),
         "ladderCollection[0].riderLadderSteps[0].rewards[0].rewardType: Currencies.RiderToken is nothing that a "
         "ladder can grant"},
        {"playerLadder", fmt::format(R"({{"playerLadderSteps": [{}]}})", step("Currencies.XP")),
         "playerLadderSteps[0].rewards[0].rewardType: Currencies.XP is nothing that the player ladder can grant"},
        {"trials",
         fmt::format(
             R"({{"trials": [{{"ladderSteps": [{}]}}], "introductionTrial": {{"typeTag": "Trials.BR_Trial_Intro",
             "duration": "7.00:00:00"}}, "claimDelay": "2.00:00:00"}})",
             step("Currencies.BoardToken")),
         "trials[0].ladderSteps[0].rewards[0].rewardType: Currencies.BoardToken is nothing that a trial's ladder can "
         "grant"},
        {"seasonPass",
         Strings::Replace(R"({"seasons": [)" + Season("01-01-2024 10:00:00") + "]}", "Currencies.Key",
                          "Currencies.DistrictUnlock"),
         "seasons[0].tiers[0].premiumReward.reward.rewardType: Currencies.DistrictUnlock is nothing that the "
         "season pass can grant"},
        {"dailyMissions",
         R"({"gameplayMissions": [{"missionId": "GameplayMissions.DM_Score_Easy", "progressProperties": [300],
             "rewards": [{"rewardType": "Currencies.RiderUnlock^Character.Ilko", "value": 1}]}]})",
         "gameplayMissions[0].rewards[0].rewardType: Currencies.RiderUnlock^Character.Ilko is nothing that a mission "
         "can grant"},
        {"mainlineMissions", R"({"missionSets": [{"rewards": [{"rewardType": "Currencies.GlobalRunBonus"}]}]})",
         "missionSets[0].rewards[0].rewardType: Currencies.GlobalRunBonus is nothing that a mission set can grant"},
        // What the game would drop or log at every start.
        {"trials", trials(R"("startDate": "soon", "duration": "7.00:00:00")"),
         R"(schedules[0].startDate: "soon" is no date)"},
        {"trials", trials(R"("startDate": "05-01-2026 16:00:00", "duration": "a week")"),
         R"(schedules[0].duration: "a week" is no span of time)"},
        {"trials",
         Strings::Replace(trials(R"("startDate": "05-01-2026 16:00:00", "duration": "7.00:00:00")"),
                          R"("trials": [{"typeTag": "Trials.BR_Trial_Tarp_1"}], )", ""),
         "schedules[0].typeTag: Trials.BR_Trial_Tarp_1 is no trial of the trials"},
        {"shopInfo", R"({"categories": [{"categoryText": "boxes", "items": []}]})",
         "categories[0].items: the category has no items"},
        {"shops", R"({"Shops": [{"Name": "daily", "ShopSectionIds": [404]}]})",
         "Shops[0].ShopSectionIds[0]: 404 is no section of the shop sections"},
        {"dailyMissions",
         R"({"metaMissions": [{"missionId": "MetaMissions.MM_Spend_Coins_3000", "type": "Buy_Product"}]})",
         "metaMissions[0].productTag: a mission of the type Buy_Product counts nothing without it"},
        {"featureData", R"({"features": [{"feature": "shop_unknown", "state": "enabled"}]})",
         R"(features[0].feature: "shop_unknown" is no feature that the game data switches)"},
        {"featureData", R"({"features": [{"feature": "ads", "state": "maybe"}]})",
         R"(features[0].state: "maybe" is no state of a feature)"},
        {"boards", R"({"defaultBoard": {"dataTag": "Boards.Default"}, "boards": [{"dataTag": "Character.Ilko"}]})",
         "boards[0].dataTag: Character.Ilko is a tag of the wrong kind for its place"},
    };
    for (const auto& [file, text, fault] : cases) {
        const TempFolder folder;
        Cook cook(SourceFolder() / "content", folder.Path() / "package");
        const std::string name = "gamedata/" + file + ".json";
        cook.Sources.Add(name, text);
        CookGamedata(cook);
        // Many cases share a document, so the text is printed to tell which one failed.
        EXPECT_THAT(cook.Faults(), testing::ElementsAre(name + ": " + fault)) << text;
    }
}

// The limit in the messages comes from GamedataRules::MostGranted, but the numbers in the cases
// are fixed. 1000001 has to stay above the limit, so raising it means raising these cases too.
// 2147483647 is the largest signed 32-bit number, to which not even 1 can be added without
// overflow.
TEST(CookGamedata, NoAmountPriceOrPrizeComesNearTheLimitOfACount) {
    // The common tail of the faults; each case puts its path and its number in front.
    const std::string above =
        fmt::format("is above {}, the most that one amount or price may be", GamedataRules::MostGranted);
    const std::string keys = R"("rewardType": "Currencies.Key", )";
    // When both bounds are too high, as 1000001 and 1000001 in the daily gift, only amountMin is
    // reported; amountMax is named when amountMin is fine, as in the box with 1 to 2147483647. For
    // rising prices the step itself is named: of 10 and 1000001 it is prices[1].
    const struct {
        std::string File, Text, Fault;
    } cases[] = {
        {"playerLadder",
         R"({"playerLadderSteps": [{"id": "a", "rewards": [{"rewardType": "Currencies.Coin", "value": 2147425147}]}]})",
         "playerLadderSteps[0].rewards[0].value: 2147425147 " + above},
        {"mysteryBox", BoxOf(keys + R"("amountMin": 1, "amountMax": 2147483647, "probability": 50)"),
         "mysteryBoxes[0].rewards[1].amountMax: 2147483647 " + above},
        {"dailyAdRewards",
         R"({"adSlots": [{"rewards": [{"rewardType": "Currencies.Coin", "amountMin": 1000001, "amountMax": 1000001}]}]})",
         "adSlots[0].rewards[0].amountMin: 1000001 " + above},
        {"shopInfo",
         R"({"starterPack": {"productInfos": [{"productDataTag": "Currencies.Coin", "amount": 2147483647}]}})",
         "starterPack.productInfos[0].amount: 2147483647 " + above},
        {"shopInfo",
         R"({"starterPack": {"cost": {"type": "CostTypes.SoftCurrency",
             "costSoftCurrency": {"currency": "Currencies.Coin", "amount": 2000000000}}}})",
         "starterPack.cost.costSoftCurrency.amount: 2000000000 " + above},
        {"shopInfo",
         R"({"categories": [{"items": [{"itemText": "a", "products": [{"productDataTag": "Currencies.Key", "amount": 1}],
             "costInfo": {"type": "CostTypes.Incremental",
                 "costIncremental": {"currency": "Currencies.Coin", "prices": [10, 1000001]}}}]}]})",
         "categories[0].items[0].costInfo.costIncremental.prices[1]: 1000001 " + above},
        {"shopProducts",
         R"({"Products": [{"Name": "daily_coins", "Product items": [{"Id": "coins", "Amount": 1000001}]}]})",
         "Products[0].Product items[0].Amount: 1000001 " + above},
        {"riders",
         R"({"riders": [{"dataTag": "Character.Ilko", "riderUpgradeSteps": [
             {"level": 1, "coinCost": 1500000000, "tokenCost": 0}]}]})",
         "riders[0].riderUpgradeSteps[0].coinCost: 1500000000 " + above},
        {"dailyMissions",
         R"({"gameplayMissions": [{"missionId": "GameplayMissions.DM_Score_Easy", "progressProperties": [300], "xp": 1000001}]})",
         "gameplayMissions[0].xp: 1000001 " + above},
    };
    // Prices and costs run through the same loop as rewards, since the limit holds for what is
    // paid as well as for what is granted.
    for (const auto& [file, text, fault] : cases) {
        const TempFolder folder;
        Cook cook(SourceFolder() / "content", folder.Path() / "package");
        const std::string name = "gamedata/" + file + ".json";
        cook.Sources.Add(name, text);
        CookGamedata(cook);
        EXPECT_THAT(cook.Faults(), testing::ElementsAre(name + ": " + fault));
    }
}

TEST(CookGamedata, ABrokenDocumentIsOneFaultUnderItsOwnName) {
    const TempFolder folder;
    Cook cook(SourceFolder() / "content", folder.Path() / "package");
    cook.Sources.Add("gamedata/mainlineMissions.json", R"({"missionSets": [)");
    CookGamedata(cook);
    // All three steps run on the same cook and meet the same broken document. The parse error must
    // be told once, not once by each step, and with no content mounted the two checks must add no
    // fault of their own.
    CheckRewards(cook);
    CheckGamedataContent(cook);
    // The end of the message is left open, so the test does not depend on how the parser words the
    // rest.
    EXPECT_THAT(cook.Faults(),
                testing::ElementsAre(testing::StartsWith("gamedata/mainlineMissions.json: parse error at line 1")));
}

TEST(CookGamedata, EveryRewardThatTheGameDataCanGrantNeedsItsEntry) {
    const TempFolder folder;
    // One cook serves both rounds. The round with the complete table must add nothing, so the
    // single fault at the end can only come from the round without the entry.
    Cook cook(SourceFolder() / "content", folder.Path() / "package");
    const std::string file = "config/RiderLadderRewardConfig.json";
    const std::string entries = ReadFile(SourceFolder() / "content" / file);
    // The season pass gives this rider.
    const std::string dropped =
        R"({"currencyDataTag": "Currencies.RiderUnlock", "characterDataTag": "Character.Kirrin")";
    // Guards the test itself: if the entry were spelled otherwise, find would give npos below and
    // erase would throw instead of showing what is wrong.
    ASSERT_THAT(entries, testing::HasSubstr(dropped));
    for (const bool complete : {true, false}) {
        // A new runtime for each round, so that no asset loaded from the complete table is still
        // held when the shortened one is checked.
        const TestRuntime runtime;
        economy::RegisterEconomyTypes(PerGame<TypeRegistry>());
        std::string written = entries;
        if (!complete) {
            const std::size_t start = written.find(dropped);
            // Removes everything from the entry's opening brace through the line break: a start at
            // 100 and a break at 180 give 180 + 1 - 100 = 81 characters. This relies on the layout
            // of the config, where the entry must stand on one line together with the comma that
            // follows it.
            written.erase(start, written.find('\n', start) + 1 - start);
        }
        // Goes into the cook's own package, where the second round overwrites the file of the
        // first; the source folder is only read.
        WriteFile(cook.Package() / "content" / file, written);
        PerGame<Assets>().Files.Mount(cook.Package() / "content");
        // CookGamedata has not run on this cook, so the check must manage without its output.
        CheckRewards(cook);
    }
    EXPECT_THAT(cook.Faults(),
                testing::ElementsAre(file + ": the game data can grant Currencies.RiderUnlock^Character.Kirrin, "
                                            "which has no entry"));
}

/// The package's content, with `file` replaced by `text`, as the cook lays it to check what the game data names.
void LayPackageWith(Cook& cook, const std::string& file, const std::string& text) {
    // Call it only while a TestRuntime is alive, because the types and mounts belong to the
    // current game. The built package is mounted first and the cook's package, which holds just
    // the changed file, after it. For that one name the later mount has to win, while all other
    // names are still found in the built package.
    startup::RegisterContentTypes();
    PerGame<Assets>().Files.Mount(BinFolder() / "package" / "content");
    WriteFile(cook.Package() / "content" / file, text);
    PerGame<Assets>().Files.Mount(cook.Package() / "content");
}

/// The shipped game data names only what the package's content holds: each text, picture, rider, board and district.
TEST(CookGamedata, WhatTheGameDataNamesOfTheContentIsInIt) {
    const std::string strings = "localization_strings_en.txt";
    // Read from the built package, not from the sources, so a package must have been cooked into
    // BinFolder() before this test runs.
    const std::string table = ReadFile(BinFolder() / "package" / "content" / strings);
    // Parses the table anew for each call and gives it back less one key, so the cases do not
    // affect each other and no other text is missed.
    const auto without = [&](std::string_view key) {
        Json json = Json::Parse(table);
        json.AsObject().erase(std::string(key));
        return json.Text();
    };
    // The % marks the place of the fourth district; it works as a mark because the text has no
    // other.
    const std::string districts = R"({"type": "DistrictSetConfig", "districts": [{"districtTag": "Districts.Brooklyn"},
        {"districtTag": "Districts.Commercial"}, {"districtTag": "Districts.Harbor"}, {"districtTag": "Districts.%"}]})";
    // Replaces the mark in a copy, so `districts` can serve the next case. Using fmt here would
    // mean doubling each brace of the JSON.
    const auto lastDistrict = [&](std::string_view last) {
        return std::string(districts).replace(districts.find('%'), 1, last);
    };
    // A case has a list of faults because one missing district is named by three documents; the
    // complete set expects an empty list. Order counts: the faults come by document, dailyMissions
    // before playerLadder before trials. Places such as gameplayMissions[20] point into the
    // shipped documents, so adding an entry above one of them changes the text expected here.
    const struct {
        std::string File, Text;
        std::vector<std::string> Faults;
    } cases[] = {
        {"config/DistrictSetConfig.json", lastDistrict("Park"), {}},
        // The player ladder gives Park, a daily mission is played there, and a trial runs there.
        {"config/DistrictSetConfig.json",
         lastDistrict("Sewer"),
         {"gamedata/dailyMissions.json: gameplayMissions[20].district: Districts.Park is no district of the game",
          "gamedata/playerLadder.json: playerLadderSteps[9].rewards[0].rewardType: "
          "Currencies.DistrictUnlock^Districts.Park names Districts.Park, which is no district of the game",
          "gamedata/trials.json: trials[7].district: Districts.Park is no district of the game"}},
        {strings,
         without("missions.mm_set1_pickup_coins.description"),
         {"gamedata/mainlineMissions.json: missionSets[0].gameplayMissions[0].localizationId: "
          "\"mm_set1_pickup_coins\" names the text \"missions.mm_set1_pickup_coins.description\", which the strings "
          "of the game lack"}},
        {strings,
         without("seasons.open_line.title"),
         {"gamedata/seasonPass.json: seasons[3].localizationKey: \"open_line\" names the text "
          "\"seasons.open_line.title\", which the strings of the game lack"}},
    };
    for (const auto& [file, text, faults] : cases) {
        const TempFolder folder;
        Cook cook(SourceFolder() / "content", folder.Path() / "package");
        const TestRuntime runtime;
        LayPackageWith(cook, file, text);
        CheckGamedataContent(cook);
        EXPECT_THAT(cook.Faults(), testing::ElementsAreArray(faults)) << file;
    }
}

/// The shipped document with the entries of `list` that name `tag` left out.
std::string Without(Cook& cook, std::string_view document, std::string_view list, std::string_view tag) {
    // Reads through the cook's sources, so it starts from the shipped document only as long as
    // nothing else was added under that name. The removal happens in a parsed copy; the caller has
    // to hand the returned text to Sources.Add for it to take effect.
    Json json = cook.Sources.Document(fmt::format("gamedata/{}.json", document));
    std::erase_if(json[list].AsArray(), [&](Json& entry) { return entry["dataTag"].AsString() == tag; });
    return json.Text();
}

/// A rider, a board or a product that a document names must be one that its own document defines.
TEST(CookGamedata, ATagThatNoDocumentDefinesIsRefusedByFileAndField) {
    // Character.Joralt and Boards.Wendel remain known tags, so naming them is no spelling mistake.
    // What they lack, once the loop has trimmed the documents, is an entry that defines them.
    const std::string joralt = "Character.Joralt";
    // A whole player ladder with one step and one reward, so the faults of its cases share the
    // path playerLadderSteps[0].rewards[0].
    const auto step = [](std::string_view type) {
        return fmt::format(R"({{"playerLadderSteps": [{{"id": "a", "score": 1, "rewards": [
            {{"rewardType": "{}", "value": 1}}]}}]}})",
                           type);
    };
    // The wording depends on the place. A field that holds the tag itself is called no rider of
    // riders.json. A reward that joins a currency with a tag, as
    // Currencies.BoardUnlock^Boards.Wendel, also says which part is unknown. The daily shop goes
    // by ids such as board_token_wendel and says only that it cannot grant the id.
    const struct {
        std::string File, Text, Fault;
    } cases[] = {
        {"dailyMissions",
         R"({"gameplayMissions": [{"missionId": "GameplayMissions.DM_Score_Easy", "progressProperties": [300], "rider": "Character.Joralt"}]})",
         "gameplayMissions[0].rider: Character.Joralt is no rider of riders.json"},
        {"mainlineMissions",
         R"({"missionSets": [{"metaMissions": [{"missionId": "MetaMissions.MM_Upgrade_Ilko_Times_3",
             "type": "Upgrade_Times", "rider": "Character.Joralt"}]}]})",
         "missionSets[0].metaMissions[0].rider: Character.Joralt is no rider of riders.json"},
        {"dailyMissions",
         R"({"metaMissions": [{"missionId": "MetaMissions.MM_Spend_Coins_3000", "type": "Buy_Product",
             "productTag": "ShopProducts.MysteryBox_RiderToken"}]})",
         "metaMissions[0].productTag: ShopProducts.MysteryBox_RiderToken is no product of shopInfo.json"},
        {"trials",
         R"({"trials": [{"typeTag": "Trials.BR_Trial_Tarp_1", "riders": ["Character.Ilko", "Character.Joralt"]}],
             "introductionTrial": {"typeTag": "Trials.BR_Trial_Intro", "duration": "7.00:00:00"},
             "claimDelay": "2.00:00:00"})",
         "trials[0].riders[1]: Character.Joralt is no rider of riders.json"},
        {"playerLadder", step("Currencies.RiderToken^Character.Joralt"),
         "playerLadderSteps[0].rewards[0].rewardType: Currencies.RiderToken^Character.Joralt names Character.Joralt, "
         "which is no rider of riders.json"},
        {"playerLadder", step("Currencies.BoardUnlock^Boards.Wendel"),
         "playerLadderSteps[0].rewards[0].rewardType: Currencies.BoardUnlock^Boards.Wendel names Boards.Wendel, "
         "which is no board of boards.json"},
        {"shopProducts", R"({"Products": [{"Name": "p", "Product items": [{"Id": "board_token_wendel", "Amount": 1}],
             "costInfo": {"type": "CostTypes.Free"}}]})",
         R"(Products[0].Product items[0].Id: "board_token_wendel" is nothing that the daily shop can grant)"},
    };
    for (const auto& [file, text, fault] : cases) {
        const TempFolder folder;
        Cook cook(SourceFolder() / "content", folder.Path() / "package");
        // Nobody else names this rider, but its ladder, nor this board.
        cook.Sources.Add("gamedata/riders.json", Without(cook, "riders", "riders", joralt));
        // The rider's own ladder has to go along with the rider, or it would name an undefined
        // rider in each case and add a second fault to the one expected.
        Json ladders = cook.Sources.Document("gamedata/ladders.json");
        std::erase_if(ladders["ladderCollection"].AsArray(),
                      [&](Json& ladder) { return ladder["dataTag"].AsString() == joralt; });
        cook.Sources.Add("gamedata/ladders.json", ladders.Text());
        cook.Sources.Add("gamedata/boards.json", Without(cook, "boards", "boards", "Boards.Wendel"));
        const std::string name = "gamedata/" + file + ".json";
        // Added after the trimmed riders, ladders and boards. A case must not use one of these
        // three names, since its text would then replace the trimmed document.
        cook.Sources.Add(name, text);
        CookGamedata(cook);
        EXPECT_THAT(cook.Faults(), testing::ElementsAre(name + ": " + fault)) << text;
    }
}

} // namespace
} // namespace kestrel::cook
