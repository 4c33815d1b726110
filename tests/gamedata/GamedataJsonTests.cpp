/*
 * Sends gamedata JSON through reading and writing and checks the result down to key order, nulls
 * and defaults. The first tests compare rewritten text or filled fields. The middle ones load a
 * whole Collection from documents of which at most one differs from "{}", and check the exception
 * that a bad one raises. The last covers interface pointers, which can be written but, unless
 * null, not read.
 */
#include "gamedata/Collection.h"
#include "gamedata/GamedataJson.h"

#include <gmock/gmock.h>

namespace kestrel::gamedata {
namespace {

using testing::StrEq;
using testing::ThrowsMessage;

template <class T>
std::string Rewritten(std::string_view text) {
    return Json::Parse(GamedataJson::Serialize(GamedataJson::Deserialize<T>(text))).Text();
}

/// Empty documents, but for one.
GamedataObjects SetWith(std::string_view changedKey, std::string name, std::string bytes) {
    std::vector<GamedataObject> objects;
    // The empty Collection only supplies the keys. A changedKey that matches none leaves all
    // documents at "{}"; a name unlike changedKey takes that key out of the set.
    Collection().ForEachDocument([&](std::string_view key, auto&) {
        objects.push_back(key == changedKey ? GamedataObject{name, bytes} : GamedataObject{std::string(key), "{}"});
    });
    return GamedataObjects(objects);
}

TEST(GamedataJson, WritesEveryKeyInOrderAndKeepsAbsentApartFromEmpty) {
    EXPECT_EQ(
        Rewritten<TrialCollection>(R"({"claimDelay":"","other":{"a":[1]},"trials":[]})"),
        R"({"trials":[],"schedules":null,"introductionTrial":{"typeTag":0,"startDate":null,"duration":null},"claimDelay":""})");
    // A leading byte order mark is skipped, and the later of two Amount keys wins. CostInfo
    // differs from costInfo in case, so its 5 is lost and type is written as 0.
    EXPECT_EQ(Rewritten<ShopV2Product>("\xEF\xBB\xBF"
                                       R"({"Product items":[{"Amount":1,"Amount":2}],"CostInfo":{"type":5}})"),
              R"({"Name":null,"ShopProductCategories":null,"Product items":[{"Id":null,"Amount":2}],"WidgetId":0,)"
              R"("costInfo":{"type":0,"costSoftCurrency":{"currency":0,"amount":0},"costAd":{"id":null},)"
              R"("costIncremental":{"currency":0,"prices":null}},"HasTimer":false,"RefreshHour":0})");
    // RiderTag is not a key read for this type, so rider stays 0. The 300 must come back whole;
    // cut to eight bits it would be 44.
    EXPECT_EQ(
        Rewritten<GameplayMissionData>(R"({"RiderTag":7,"district":3,"progressProperties":[10,300]})"),
        R"({"missionId":0,"rider":0,"district":3,"xp":0,"rewards":null,"amountToComplete":0,"localizationId":null,)"
        R"("notifications":null,"progressProperties":[10,300],"conditionProperties":null,"completeInOneRun":false,)"
        R"("difficultyLevel":0})");
}

TEST(GamedataJson, PerksKeepTheirIrregularKeys) {
    const auto perks = GamedataJson::Deserialize<PerksCollection>(R"({
        "coinSackForBoardcharges": {"upgrades": [{"UnlockLevel": 5, "level": 2, "amount": 4000000000}, null]},
        "powerupFromBoardCharges": {},
        "boardEnergyModifier": {"EnergyRequired-Modifier": 0.5, "EnergyDrainPerSecond-Modifer": 2}})");
    // UnlockLevel 5 and level 2 feed one value, which is written back under both keys as 2. The
    // amount is too large for a signed 32-bit integer.
    EXPECT_EQ(ToJson(perks.CoinSackForBoardCharge).Text(),
              R"({"upgrades":[{"UnlockLevel":2,"level":2,"amount":4000000000},null]})");
    EXPECT_EQ(perks.PowerupFromBoardCharges, nullptr);
    EXPECT_EQ(perks.BoardEnergyModifier->EnergyRequiredModifier, 0.5f);
    EXPECT_EQ(perks.BoardEnergyModifier->EnergyDrainPerSecondModifier, 2);
}

TEST(GamedataJson, AKeyWrittenWithEscapesIsAnotherKey) {
    // Values are decoded but keys are matched as written; decoded keys would turn code into x and
    // give name a list. The escaped quote before a colon must not pass for the end of a string.
    EXPECT_EQ(Rewritten<CountryData>(R"({"code":"\u0044K","\u0063ode" :"x","name":"a\":\\","n\u0061me":[1]})"),
              R"({"name":"a\":\\","code":"DK"})");
}

TEST(GamedataJson, AFaultyDocumentFailsTheWholeLoad) {
    EXPECT_TRUE(Collection::FromGamedataObjects(SetWith("", "", ""))->Riders.Riders.IsAbsent());
    EXPECT_THAT([] { (void)Collection::FromGamedataObjects(SetWith("riders", "Riders", "{}")); },
                ThrowsMessage<KeyNotFoundException>(StrEq("Missing gamedata object: riders")));

    // A null where a struct belongs has its own exception type. Places count from zero, so the
    // second rider is riders[1], and a null document has none.
    const struct {
        std::string_view Text, Place;
    } nulls[] = {{"null", ""},
                 {R"({"riders":[{},null]})", "riders[1]: "},
                 {R"({"riders":[{"upgradeCondition":null}]})", "riders[0].upgradeCondition: "}};
    for (const auto& [text, place] : nulls) {
        EXPECT_THAT([&] { (void)Collection::FromGamedataObjects(SetWith("riders", "riders", std::string(text))); },
                    ThrowsMessage<InvalidOperationException>(
                        StrEq(fmt::format("riders.json: {}typecode is null, struct not supported", place))));
    }
    // 2147483648 is one above the signed 32-bit maximum, 1e999 overflows a double, and the bytes
    // C3 28 are not valid UTF-8, because 28 cannot continue a sequence. The 100,000 open brackets
    // check that deep nesting ends in an exception and not in an exhausted stack.
    const std::string malformed[] = {"",
                                     R"({"riders":[{)",
                                     R"({"riders\)",
                                     "[]",
                                     R"({"riders":{}})",
                                     R"({"riders":[{"dataTag":2147483648}]})",
                                     R"({"riders":[{"dataTag":1e999}]})",
                                     R"({"riders":[{"dataTag":1.5}]})",
                                     R"({"riders":[{"unlockType":"AdsBox"}]})",
                                     "{\"x\":\"\xC3\x28\"}",
                                     "{\"x\":" + std::string(100'000, '[')};
    for (const std::string& text : malformed) {
        EXPECT_THROW((void)Collection::FromGamedataObjects(SetWith("riders", "riders", text)), GamedataParseException)
            << text.substr(0, 60);
    }
}

TEST(GamedataJson, AnErrorNamesTheDocumentAndThePlaceInIt) {
    // Only the beginning of a message is compared, so entries that stop after the path leave the
    // reason open. The cut-off riders text has 27 characters, hence the error at column 28, just
    // past its end.
    const struct {
        std::string Key, Text, Message;
    } cases[] = {
        {"shopInfo", R"({"categories": [{"items": [{"products": [{"amount": 1099511627776}]}]}]})",
         "shopInfo.json: categories[0].items[0].products[0].amount: the number is out of range"},
        {"seasonPass", R"({"seasons": [{"tiers": [{}, {"requiredPoints": "lots"}]}]})",
         "seasonPass.json: seasons[0].tiers[1].requiredPoints: "},
        {"riders", R"({"riders": [{"dataTag": 1},)", "riders.json: parse error at line 1, column 28"},
        {"mainlineMissions", R"({"missionSets": [{"gameplayMissions": [{"progressProperties": [true]}]}]})",
         "mainlineMissions.json: missionSets[0].gameplayMissions[0].progressProperties[0]: "},
    };
    for (const auto& [key, text, message] : cases) {
        EXPECT_THAT([&] { (void)Collection::FromGamedataObjects(SetWith(key, key, text)); },
                    ThrowsMessage<GamedataParseException>(testing::StartsWith(message)));
    }
}

TEST(GamedataJson, InterfacesAreWrittenButNotRead) {
    auto mission = std::make_shared<MetaMissionData>();
    mission->RiderTag = 7;
    // Writing goes by the object behind the pointer, so RiderTag appears. Reading back has no
    // concrete type to create and throws, while null needs none.
    const std::string text = GamedataJson::Serialize<std::shared_ptr<IMissionData>>(mission);
    EXPECT_EQ(Json::Parse(text)["RiderTag"].AsInt64(), 7);
    EXPECT_THROW((void)GamedataJson::Deserialize<std::shared_ptr<IMissionData>>(text), InvalidOperationException);
    EXPECT_EQ(GamedataJson::Deserialize<std::shared_ptr<IProgress>>("null"), nullptr);

    const std::string level = GamedataJson::Serialize(std::make_shared<UnlockLevelView>(3));
    EXPECT_EQ(Json::Parse(level).Text(), R"({"UnlockLevel":3})");
    EXPECT_THROW((void)GamedataJson::Deserialize<std::shared_ptr<UnlockLevelView>>(level), InvalidOperationException);
}

} // namespace
} // namespace kestrel::gamedata
