// Meta missions counting what the player does in the menus, over the shipped mainline sets.
#include "engine/base/Files.h"
#include "engine/json/Json.h"
#include "gamedata/Currencies.h"
#include "gamedata/DataTags.h"
#include "play/support/Play.h"
#include "support/TestFolders.h"
#include "ui/library/UILayouts.h"
#include "ui/screens/home/riders/ScreenRiderDetails.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using testing::IsEmpty;
namespace Money = DataTags::Currencies;
constexpr DataTag Ilko = DataTags::Character::Ilko;
constexpr DataTag SpendCoins = DataTags::MetaMissions::MM_Spend_Coins_3000;
constexpr DataTag UpgradeIlko = DataTags::MetaMissions::MM_Set3_Upgrade_Ilko;

/// At the mainline set that holds the coin-spending mission, with its missions and an upgrade mission of an earlier
/// set at 0, and the coins and tokens for a purchase and an upgrade. The mainline missions unlock at level 2 (index 1).
void WriteMetaPlayer(const SaveFolder& saves, int level) {
    // The set is looked up in the shipped file and not by a fixed index, so the tests keep working
    // when sets are reordered.
    const Json sets = Json::Parse(ReadFile(BinFolder() / "package/pylon/gamedata/mainlinemissions.json"));
    saves.WriteVeteran([&](profile::Profile& veteran) {
        veteran.Level = level;
        veteran.Wallet = {{{Money::Coin, 50'000}, {gamedata::Currencies::GetTokenCurrencyOrDefault(Ilko), 100}}};
        // The missions are optional in the profile. They must be created here, before the next
        // line and the loop below write into them.
        veteran.MainlineMissions.emplace();
        (*veteran.MainlineMissions)[UpgradeIlko] = profile::MissionProgress{.Id = UpgradeIlko};
        const Json::Array& all = sets["missionSets"].AsArray();
        for (std::uint32_t index = 0; index < all.size(); ++index) {
            std::vector<DataTag> missions;
            // Both kinds are gathered before the search, because the coin mission is a meta
            // mission while the gameplay missions of the same set need their entry at 0 too.
            for (const std::string_view kind : {"gameplayMissions", "metaMissions"}) {
                for (const Json& mission : all[index][kind].AsArray()) {
                    missions.emplace_back(static_cast<std::int32_t>(mission["missionId"].AsInt64()));
                }
            }
            // A set without the mission changes nothing. If no set held it, no entry would be
            // written and StoredProgress would give -1 instead of 0.
            if (std::ranges::find(missions, SpendCoins) != missions.end()) {
                veteran.CurrentMainlineMissionSetIndex = index;
                for (const DataTag mission : missions) {
                    (*veteran.MainlineMissions)[mission] = profile::MissionProgress{.Id = mission};
                }
            }
        }
    });
}

// Reads the save folder again and not the running game's profile, so it sees only progress that
// has been written. A mission without an entry gives -1, which keeps it apart from one that stands
// at 0.
int StoredProgress(const SaveFolder& saves, DataTag mission) {
    const profile::Profile stored = saves.ReadProfile();
    const profile::MissionProgress* found = stored.MainlineMissions ? stored.MainlineMissions->Find(mission) : nullptr;
    return found == nullptr ? -1 : found->Progress.Value();
}

int Coins(Play& game) {
    return game.Shared().Profile->ShopProfile().GetOrAddCurrency(Money::Coin).Count;
}

/// Buys the shop's coin-priced "Key stack" as the player does.
void BuyKeysForCoins(Play& game) {
    game.Press("btnShop");
    game.Reach("ScreenShop", 120);
    game.Step(240); // past the first seconds, in which an item takes no tap
    // The item is found by kind and text together, so a plain label with the same words is not
    // tapped. Without a match, the first test also stops at its check of the price, which is then
    // 0.
    for (const VisibleElement& element : game.Elements()) {
        if (element.Kind == "button" && element.Text == "Key stack") {
            game.Tap(element.Bounds.Center());
            game.Step(2);
            return;
        }
    }
    FAIL() << "no key stack in the shop";
}

// Opens the rider's details directly in the main menu layout and calls the upgrade handler itself,
// so the test doesn't depend on how the rider lists are laid out.
void UpgradeRider(Play& game, DataTag rider) {
    auto context = std::make_shared<ui::ScreenRiderDetailContext>();
    context->RiderDataTag = rider;
    ui::UILayouts::Get(DataTags::Layouts::MainMenu).Show(ui::ScreenRiderDetails::Tag, context);
    ASSERT_TRUE(game.Until(
        [&] {
            EcsWorld& ui = game.Systems().Worlds.ByName("ui");
            const Entity screen = ui.Filter<ui::UIScreenInstance<ui::ScreenRiderDetails>>().First();
            // The entity can exist before its screen is ready, so both are asked for; the handler
            // below needs a finished screen.
            return screen != NoEntity && ui.Get<ui::UIScreenInstance<ui::ScreenRiderDetails>>(screen).Screen->IsReady();
        },
        120));
    EcsWorld& ui = game.Systems().Worlds.ByName("ui");
    ui.FirstComponentOrThrow<ui::UIScreenInstance<ui::ScreenRiderDetails>>().Screen->OnRiderUpgrade();
    game.Step(2);
}

TEST(MetaMissions, CountCoinsSpentInTheShopAndRiderUpgradesAsTheyHappen) {
    SaveFolder saves;
    WriteMetaPlayer(saves, 1);
    Play game(saves);
    game.ReachHome();
    // Taken once home is reached, so whatever the start does to the wallet is not counted as
    // spending.
    const int before = Coins(game);
    BuyKeysForCoins(game);
    const int price = before - Coins(game);
    ASSERT_GT(price, 0);
    // The price comes from the wallet, so a new shop price needs no change here. Progress stops at
    // the mission's goal: a price of 900 gives 900, one of 3500 gives 3000.
    EXPECT_EQ(StoredProgress(saves, SpendCoins), std::min(price, 3000)) << "written at once";
    EXPECT_EQ(StoredProgress(saves, UpgradeIlko), 0);

    game.Press("btnHome");
    game.Step(60);
    const int beforeUpgrade = Coins(game);
    UpgradeRider(game, Ilko);
    EXPECT_LT(Coins(game), beforeUpgrade);
    EXPECT_EQ(StoredProgress(saves, UpgradeIlko), 1);
    // Measured from the first wallet count, since the upgrade's coins add to those of the shop:
    // 900 and then 400 spent would give 1300.
    EXPECT_EQ(StoredProgress(saves, SpendCoins), std::min(before - Coins(game), 3000));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(MetaMissions, CountNothingWhileTheirMissionsAreLocked) {
    SaveFolder saves;
    // Level index 0 is one below the unlock. The entries are in the save all the same, so the 0
    // expected below means that they were kept and not counted.
    WriteMetaPlayer(saves, 0);
    Play game(saves);
    game.ReachHome();
    BuyKeysForCoins(game);
    game.Press("btnHome");
    game.Step(60);
    UpgradeRider(game, Ilko);
    EXPECT_EQ(StoredProgress(saves, SpendCoins), 0);
    EXPECT_EQ(StoredProgress(saves, UpgradeIlko), 0);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel
