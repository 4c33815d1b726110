#include <gmock/gmock.h>

#include "core/container/DiContainer.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "gamedata/DataTags.h"
#include "gamedata/GamedataJson.h"
#include "gamedata/GamedataService.h"
#include "play/support/Play.h"
#include "standins/server/StandInServices.h"
#include "startup/Entrypoint.h"
#include "ui/library/UILayouts.h"

namespace kestrel {
namespace {

using namespace testing;
namespace Currencies = DataTags::Currencies;

std::string PackagedText(std::string_view key) {
    return ReadFile(PerGame<Application>().PackageFolder / "pylon/gamedata" /
                    Strings::ToLower(GamedataJson::DocumentName(key)));
}

/// The document of that key as the game holds it, written as the package writes it.
std::string Held(Play& game, std::string_view key) {
    std::string text;
    game.Game().Entry().Container().Get<IGamedataService>().Collection()->ForEachDocument(
        [&](std::string_view documentKey, const auto& document) {
            if (documentKey == key) {
                text = GamedataJson::Serialize(document);
            }
        });
    return text;
}

/// Offers the packaged set with one document changed, or replaced by `text` when it is given.
std::function<void(startup::Game&)> Offer(std::string key, std::function<void(Json&)> change, std::string text = {}) {
    return [=](startup::Game& game) {
        Json document = Json::Parse(PackagedText(key));
        change(document);
        game.BuiltinServices()->Content.OfferGamedata("update", {{key, text.empty() ? document.Text() : text}});
    };
}

/// The regular box's coins, which it always gives.
void NegativeCoins(Json& boxes) {
    Json& box = boxes["mysteryBoxes"].AsArray()[0];
    ASSERT_EQ(box["dataTag"].AsInt64(), DataTags::ShopProducts::MysteryBox_Regular.Id());
    box["jackpotPercentage"] = 0;
    Json& prize = box["rewards"].AsArray()[0];
    ASSERT_EQ(prize["rewardType"].AsInt64(), Currencies::Coin.Id());
    prize["amountMin"] = -100000;
    prize["amountMax"] = -50000;
    prize["probability"] = 100;
}

TEST(GamedataUpdate, AServedSetThatBreaksARuleIsRefusedInOneLineAndTheGamePlaysOnWhatItHad) {
    const struct {
        std::string Key;
        std::function<void(Json&)> Change;
        std::string Text, Fault;
    } cases[] = {
        {"mysteryBox", NegativeCoins, "",
         "mysteryBox.json: mysteryBoxes[0].rewards[0].amountMin: -100000 is a negative amount"},
        {"mainlineMissions",
         [](Json& missions) {
             Json& mission = missions["missionSets"].AsArray()[0]["gameplayMissions"].AsArray()[0];
             mission["rewards"].AsArray()[0]["rewardType"] = 12345;
         },
         "",
         "mainlineMissions.json: missionSets[0].gameplayMissions[0].rewards[0].rewardType: DataTag(12345) is no "
         "currency"},
        {"playerLadder", [](Json& ladder) { ladder["playerLadderSteps"].AsArray()[2]["rewards"] = Json::Array(); }, "",
         "playerLadder.json: playerLadderSteps[2].rewards: the step gives nothing"},
        {"playerLadder",
         [](Json& ladder) {
             ladder["playerLadderSteps"].AsArray()[0]["rewards"].AsArray()[0]["value"] = 2'147'425'147;
         },
         "",
         "playerLadder.json: playerLadderSteps[0].rewards[0].value: 2147425147 is above 1000000, the most that one "
         "amount or price may be"},
        {"shopInfo",
         [](Json& shop) {
             shop["categories"].AsArray()[1]["items"].AsArray()[0]["products"].AsArray()[0]["amount"] = 1LL << 40;
         },
         "", "shopInfo.json: categories[1].items[0].products[0].amount: the number is out of range"},
        {"riders", [](Json&) {}, R"({"riders": [{"dataTag": 1},)", "riders.json: parse error at line 1"},
    };
    for (const auto& [key, change, text, fault] : cases) {
        const SaveFolder saves;
        saves.WriteVeteran();
        Play game(Play::Online(saves), Offer(key, change, text));
        game.ReachHome();
        EXPECT_THAT(game.Errors(), ElementsAre(AllOf(HasSubstr("is refused"), HasSubstr(": " + fault)))) << key;
        EXPECT_EQ(Held(game, key), PackagedText(key)) << key;
    }
}

TEST(GamedataUpdate, ABoxServedWithNegativePrizesPaysAsThePackagedOne) {
    const SaveFolder saves;
    saves.WriteVeteran(
        [](profile::Profile& veteran) { veteran.Wallet = {{{Currencies::Coin, 60000}, {Currencies::Key, 0}}}; });
    Play game(Play::Online(saves), Offer("mysteryBox", NegativeCoins));
    game.ReachHome();
    game.Press("btnShop");
    game.Reach("ScreenShop", 120);
    game.Step(240);
    const std::vector<VisibleElement> elements = game.Elements();
    const auto cell = std::ranges::find_if(elements, [](const VisibleElement& element) {
        return element.Kind == "button" && element.Text == "Mystery box";
    });
    ASSERT_NE(cell, elements.end());
    game.Tap(cell->Bounds.Center());
    ASSERT_TRUE(game.Until(
        [] { return ui::UILayouts::Get(DataTags::Layouts::MainMenu).IsShowing(DataTags::Screens::MysteryBoxRewards); },
        180));
    // The price, and what the packaged box draws: up to 500 coins, or tokens or keys.
    const int coins = game.Shared().Profile->ShopProfile().GetOrAddCurrency(Currencies::Coin).Count;
    EXPECT_GE(coins, 60000 - 1500);
    EXPECT_LE(coins, 60000 - 1500 + 500);
    EXPECT_THAT(game.Errors(), ElementsAre(HasSubstr("is refused")));
}

} // namespace
} // namespace kestrel
