// The shop as the player reaches it from its tab, over the shipped catalogue.
#include "economy/rewards/CurrencyPresenter.h"
#include "engine/assets/Assets.h"
#include "engine/base/Application.h"
#include "engine/base/Clock.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Files.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/canvas/layout/UIRect.h"
#include "gamedata/DataTags.h"
#include "play/support/DriveProcess.h"
#include "standins/server/StandInServices.h"
#include "startup/Game.h"
#include "ui/localization/Localization.h"
#include "ui/screens/home/ScreenMainNavigation.h"
#include "ui/screens/rewards/ScreenMysteryBoxReward.h"
#include "ui/screens/shop/ScreenShop.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace kestrel {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
namespace Currencies = DataTags::Currencies;

// Sets the whole wallet list instead of adding to it, so the save holds just these two currencies.
// Call it before the Play is built on the same folder, as the tests here do, so that the game
// starts from these amounts.
void WriteWallet(const SaveFolder& saves, int coins, int keys) {
    saves.WriteVeteran(
        [&](profile::Profile& veteran) { veteran.Wallet = {{{Currencies::Coin, coins}, {Currencies::Key, keys}}}; });
}

// Steps 40 frames past the arrival of the screen. That is still early in the session: tests that
// need the start-up period behind them step 200 more before their first tap.
void OpenShop(Play& game) {
    game.ReachHome();
    game.Press("btnShop");
    game.Reach("ScreenShop", 120);
    game.Step(40);
}

// Goes through the component that holds the screen in the ui world, and throws if there is none,
// so call it only once the shop has been reached. The reference is to the live screen, not to a
// copy.
ui::shop::ScreenShop& Shop(Play& game) {
    return *game.Systems()
                .Worlds.ByName("ui")
                .FirstComponentOrThrow<ui::UIScreenInstance<ui::shop::ScreenShop>>()
                .Screen;
}

/// The cell whose name is shown, as the screen made it.
ui::shop::ShopItemUI& Cell(Play& game, std::string_view name) {
    // The screen's own cells are searched, so a cell is found whether or not it is in view. Names
    // are compared after localization, and an item without a text is skipped before its text is
    // dereferenced.
    for (const Ref<ui::shop::ShopItemUI>& cell : Shop(game).Cells()) {
        if (cell->Item().ItemText && ui::Localization::GetString(*cell->Item().ItemText) == name) {
            return *cell;
        }
    }
    // Throwing ends the test at the misspelt or absent name, since there is no cell to return a
    // reference to.
    throw std::runtime_error("no cell " + std::string(name));
}

// Unlike Cell, this looks through what is on display and taps the middle of the first button with
// that text, so the touch takes the same path as a player's. The two steps afterwards let the game
// handle it before the caller checks anything.
void TapCell(Play& game, std::string_view name) {
    for (const VisibleElement& element : game.Elements()) {
        if (element.Kind == "button" && element.Text == name) {
            game.Tap(element.Bounds.Center());
            game.Step(2);
            return;
        }
    }
    throw std::runtime_error("no visible cell " + std::string(name));
}

/// Whether the shop tab's breadcrumb shows.
bool ShopCrumb(Play& game) {
    const Ref<ui::ScreenMainNavigation> bar =
        game.Systems()
            .Worlds.ByName("ui")
            .FirstComponentOrThrow<ui::UIScreenInstance<ui::ScreenMainNavigation>>()
            .Screen;
    return bar->ShopBreadcrumb()->IsShowing();
}

// Reads the wallet in the running game's memory. Stored reads the same currency from the save, and
// tests compare the two to see that a purchase has reached both.
int Held(Play& game, DataTag currency) {
    return game.Shared().Profile->ShopProfile().GetOrAddCurrency(currency).Count;
}

/// A single reward has the reward screen to itself; a list or a box has the mystery-box rewards screen.
bool Presenting() {
    const ui::UILayoutCommands menu = ui::UILayouts::Get(DataTags::Layouts::MainMenu);
    return menu.IsShowing(DataTags::Screens::MysteryBoxRewards) || menu.IsShowing(DataTags::Screens::ScreenReward);
}

/// Waits for the reward screen of a purchase and taps through it, as a player does; false if it does not close.
bool CloseRewards(Play& game) {
    // The reward screen opens some frames after the purchase, so its absence at first is no
    // failure; after the limit of 120 it is.
    if (!game.Until(Presenting, 120)) {
        return false;
    }
    // Bounded at 40 rounds of 70 steps, 2,800 in all, so a screen that ignores its controls makes
    // the function return false instead of hanging the test.
    for (int round = 0; round < 40 && Presenting(); ++round) {
        game.Step(70);
        // Order matters: a round presses only the first control on offer, and the closing ones are
        // tried before claiming and opening. A box that must be opened, claimed and closed
        // therefore takes several rounds.
        for (const std::string_view control : {"close", "closeButton", "claimButton", "tapToOpenButton"}) {
            if (game.Offers(control)) {
                game.Press(control);
                break;
            }
        }
    }
    // The state is asked again after 30 further steps, so a reward screen that opens in that time
    // also makes the result false.
    game.Step(30);
    return !Presenting();
}

// Reads the profile back from the save folder on every call, so the answer is what a restart would
// find. value_or hands the loop a vector of its own, which lives until the loop ends, whatever
// becomes of the profile it was taken from.
int Stored(const SaveFolder& saves, DataTag currency) {
    for (const profile::CurrencyPair& pair :
         saves.ReadProfile().Wallet.value_or(std::vector<profile::CurrencyPair>())) {
        if (pair.DataTag == currency) {
            return pair.Count;
        }
    }
    // A save without a wallet, or a wallet without this currency, counts as zero.
    return 0;
}

TEST(Shop, TheTabListsEveryCategoryItemAndPriceAndTheStarterOffer) {
    SaveFolder saves;
    WriteWallet(saves, 300, 5);
    Play game(saves);
    game.ReachHome();
    // Checked on home before the shop is opened, as the mark belongs to home's shop tab.
    EXPECT_TRUE(game.Find("Crumb")) << "the free gift is off cooldown";
    OpenShop(game);
    for (const std::string_view text :
         {"Mystery boxes", "Coins", "Keys", "Video box", "Mystery box", "Super box", "Coin gift", "Coin pile",
          "Coin chest", "Spare key", "Key pair", "Key stack", "Starter pack", "1,500", "FREE", "7,500", "6,000"}) {
        EXPECT_TRUE(game.ShowsText(text)) << text;
    }
    EXPECT_EQ(game.Text("coins"), "300");
    EXPECT_EQ(game.Text("keys"), "5");
    // Offline, what a video pays for shows that it cannot be had now.
    for (const std::string_view advert : {"Video box", "Key pair", "Spare key"}) {
        EXPECT_THAT(Cell(game, advert).CostText(), HasSubstr(R"(<sprite name="offline">)")) << advert;
    }
    // The cost text carries its icon as sprite markup, followed by the amount with a thousands
    // separator.
    EXPECT_EQ(Cell(game, "Mystery box").CostText(), R"(<sprite name="coin">1,500)");
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(Shop, EveryCategorysTitleLeavesRoomForItsDescendersAboveItsCells) {
    // Three screen shapes, from the tall 1080 x 2400 to the squat 768 x 1024. A fresh save and
    // game are made for each, since the size is set through the start options.
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 2400), glm::ivec2(768, 1024)}) {
        SaveFolder saves;
        WriteWallet(saves, 300, 5);
        drive::DriverOptions options = Play::Options(saves);
        options.Size = size;
        Play game(options);
        game.ReachHome();
        OpenShop(game);
        // Returns a copy of the element, so the result does not depend on the list it was found
        // in. Both returns must have the same type, as the lambda declares none.
        const auto shown = [&](std::string_view kind, std::string_view text) {
            for (const VisibleElement& element : game.Elements()) {
                if (element.Name == kind && element.Text == text) {
                    return std::optional(element);
                }
            }
            return std::optional<VisibleElement>();
        };
        for (const auto& [category, first] :
             {std::pair("Mystery boxes", "Video box"), std::pair("Coins", "Coin gift")}) {
            const std::optional<VisibleElement> title = shown("title", category);
            const std::optional<VisibleElement> cell = shown("button", first);
            // Stops here if either is missing, because the lines below dereference both.
            ASSERT_TRUE(title && cell) << category << " at " << size.x << "x" << size.y;
            // A heading's glyphs hang a quarter of its line below the line's box.
            EXPECT_GE(cell->Bounds.Min.y - title->Bounds.Max.y, 0.25f * title->Bounds.Size().y)
                << category << " at " << size.x << "x" << size.y;
        }
    }
}

TEST(Shop, TheTitlesOfARowsCellsStandAtOneSizeAndNoneIsCut) {
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 2400), glm::ivec2(768, 1024)}) {
        SaveFolder saves;
        WriteWallet(saves, 300, 5);
        drive::DriverOptions options = Play::Options(saves);
        options.Size = size;
        Play game(options);
        OpenShop(game);
        EcsWorld& menus = game.Systems().Worlds.ByName("ui");
        const SceneObject& shop =
            menus.FirstComponentOrThrow<ui::UIScreenInstance<ui::shop::ScreenShop>>().Screen->Object();
        int rows = 0;
        for (const Ref<ui::shop::ShopCategoryUI>& row : shop.GetComponentsInChildren<ui::shop::ShopCategoryUI>()) {
            std::vector<std::pair<std::string, float>> titles;
            for (const Ref<SceneObject>& cell : row->Items()->Children()) {
                // Inactive cells and children without a name are left out, so only titles that are
                // really shown are compared.
                if (const Ref<SceneObject> name = cell->Find("Name"); cell->ActiveInHierarchy() && name) {
                    Label& label = *name->GetComponent<Label>();
                    titles.emplace_back(label.Text(), label.FittedSize());
                    // Drawn at its size, the title keeps inside its cell.
                    EXPECT_LE(label.PreferredSize().x * label.FittedSize() / label.Size, UIRect::Of(*name).Size().x)
                        << label.Text();
                }
            }
            ++rows;
            // One title alone would agree with itself and prove nothing, and an empty list would
            // have no front to compare with.
            ASSERT_GE(titles.size(), 2u) << size.x << "x" << size.y;
            for (const auto& [text, fitted] : titles) {
                EXPECT_FLOAT_EQ(fitted, titles.front().second)
                    << text << " beside " << titles.front().first << " at " << size.x << "x" << size.y;
            }
        }
        // Guards the loop itself: had no rows been found, none of the checks inside it would have
        // run.
        EXPECT_EQ(rows, 3) << size.x << "x" << size.y;
    }
}

TEST(Shop, OfflineAVideoIsExplainedAndCoinsAndKeysStillSellOncePerDoubleTap) {
    SaveFolder saves;
    WriteWallet(saves, 300, 5);
    Play game(saves);
    OpenShop(game); // within the first seconds of home, in which each item's first tap counts as any other

    TapCell(game, "Video box");
    game.Reach("ScreenDialogue", 60);
    EXPECT_TRUE(game.ShowsText("You're offline"));
    EXPECT_EQ(Held(game, Currencies::Key), 5);
    game.Press("buttonContinue");
    game.Step(30);

    // The pile costs 3 keys and gives 2,000 coins, so one purchase turns 300 coins and 5 keys into
    // 2,300 and 2. The second tap comes two steps after the first.
    TapCell(game, "Coin pile");
    TapCell(game, "Coin pile");
    EXPECT_EQ(Held(game, Currencies::Key), 2) << "a double tap buys once";
    EXPECT_EQ(Held(game, Currencies::Coin), 2300);
    // Read before the reward screen is closed, which shows that saving does not wait for the
    // player to dismiss it.
    EXPECT_EQ(Stored(saves, Currencies::Coin), 2300) << "written at once";
    EXPECT_EQ(Stored(saves, Currencies::Key), 2);
    ASSERT_TRUE(CloseRewards(game));
    EXPECT_EQ(game.Text("coins"), "2,300") << "the bar equals the wallet";
    const auto topBarShows = [&game](std::string_view coins) {
        return std::ranges::any_of(game.Elements(), [coins](const VisibleElement& element) {
            return element.Name == "label" && element.Text == coins; // the currency bar above every home screen
        });
    };
    EXPECT_FALSE(topBarShows("2,300")) << "the top bar leaves the wallet to the shop's own";

    game.Step(200);
    // The wallet now holds 2,300 coins and 2 keys. The two items tried next cost more than that,
    // one in keys and one in coins, so both messages are covered and neither amount may change.
    TapCell(game, "Super box");
    game.Step(20);
    EXPECT_EQ(Held(game, Currencies::Key), 2);
    EXPECT_TRUE(game.ShowsText("Not enough keys"));
    TapCell(game, "Key stack");
    game.Step(20);
    EXPECT_TRUE(game.ShowsText("Not enough coins")) << "a price in coins says so";
    EXPECT_EQ(Held(game, Currencies::Coin), 2300);
    game.Step(120);
    game.Press("btnHome");
    game.Step(60);
    EXPECT_TRUE(topBarShows("2,300")) << "past the shop, the top bar shows the wallet again";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(Shop, TheStarterPackThatCannotBePaidForSaysSoAsTheCellsDo) {
    SaveFolder saves;
    WriteWallet(saves, 300, 5);
    Play game(saves);
    OpenShop(game);
    // The pack has a button of its own outside the cells, so it is pressed by control name and not
    // through TapCell.
    game.Press("starterPackBuyButton");
    game.Step(20);
    EXPECT_TRUE(game.ShowsText("Not enough coins"));
    EXPECT_EQ(Held(game, Currencies::Coin), 300);
    EXPECT_FALSE(saves.ReadProfile().HasPurchasedStarterPack);
    game.Step(120);
    EXPECT_FALSE(game.ShowsText("Not enough coins")) << "the words leave as a cell's do";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

// Makes a set-up step for Play that lays a file over the simulated adverts, extending the stock
// settings and replacing only the rewarded request part. The behaviour is pasted in unquoted, so
// it must be the text of a JSON object; "{}" changes nothing inside it. It is captured by value
// because the step runs after this function has returned.
std::function<void(startup::Game&)> Videos(const std::string& behaviour) {
    return [behaviour](startup::Game&) {
        PerGame<Assets>().Files.Add("AdSystem/SimulatedAds.json",
                                    R"({"extends": "AdSystem/SimulatedAds", "rewardedAdRequestConfig": )" + behaviour +
                                        "}");
    };
}

TEST(Shop, AWatchedVideoPaysForTheVideoBoxAndStartsItsCooldown) {
    SaveFolder saves;
    WriteWallet(saves, 0, 0);
    Play game(Play::Online(saves), Videos("{}"));
    OpenShop(game);
    game.Step(200);
    // Cooldown timers in the save are keyed by the item's hash code, so this is what to look for
    // there.
    const std::int32_t key = Cell(game, "Video box").Item().GetHashCode();
    EXPECT_THAT(Cell(game, "Video box").CostText(), HasSubstr(R"(<sprite name="watchad">)"));
    TapCell(game, "Video box");
    game.Step(400);
    game.Tap({270, 480});
    // Waits for the timer in the save, not on the cell, so the purchase is known to be written
    // before the cell is examined. The list of timers is optional and is tested before it is
    // searched.
    ASSERT_TRUE(
        game.Until([&] { return saves.ReadProfile().Timers && saves.ReadProfile().Timers->contains(key); }, 600));
    game.Step(90);
    EXPECT_THAT(Cell(game, "Video box").CostText(), HasSubstr(R"(<sprite name="cooldown">)"));
    EXPECT_FALSE(game.Shows("ScreenSpinner"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(Shop, AVideoThatFailsOrNeverLoadsGrantsNothingAndLeavesTheShopUsable) {
    // The first setting makes a video fail while it is watched, the second means that none is ever
    // available. Both must end with the wallet and the timers as they were.
    for (const std::string behaviour : {R"({"watchFailureRate": 1})", R"({"adAvailability": "Never"})"}) {
        SaveFolder saves;
        WriteWallet(saves, 2000, 0);
        Play game(Play::Online(saves), Videos(behaviour));
        OpenShop(game);
        game.Step(200);
        const std::int32_t key = Cell(game, "Video box").Item().GetHashCode();
        TapCell(game, "Video box");
        game.Step(400);
        game.Tap({270, 480});
        game.Step(900);
        const profile::Profile stored = saves.ReadProfile();
        EXPECT_FALSE(stored.Timers && stored.Timers->contains(key)) << behaviour;
        EXPECT_EQ(Held(game, Currencies::Coin), 2000) << behaviour;

        // The 2,000 coins cover the box's price of 1,500, so a balance still at 2,000 would mean
        // that the tap was refused.
        TapCell(game, "Mystery box");
        // A box's contents are never worth exactly its price of 1,500 coins.
        EXPECT_NE(Stored(saves, Currencies::Coin), 2000) << behaviour << ": the shop still sells";
        // Each also holds for an empty list, so a run without any error line passes too.
        EXPECT_THAT(game.Errors(), testing::Each(testing::ContainsRegex("[Aa]d "))) << "only the advert's own lines";
    }
}

TEST(Shop, ABoxTakesItsPricePresentsWhatWasDrawnAndTakesNoTapsMeanwhile) {
    SaveFolder saves;
    // Three keys are exactly the price of one coin pile, so a stray purchase of it would show as a
    // drop to zero.
    WriteWallet(saves, 5000, 3);
    Play game(saves);
    OpenShop(game);
    game.Step(200);
    TapCell(game, "Mystery box");
    ui::shop::ScreenShop& shop = Shop(game);
    ui::shop::ShopItemUI& box = Cell(game, "Mystery box");
    // Taps of other cells, while the reward screen loads and while it is shown, buy nothing.
    ui::shop::ShopItemUI& pile = Cell(game, "Coin pile");
    // The click handler is called directly because TapCell would touch whatever lies on top. This
    // way the click reaches the shop even when a reward screen covers it.
    shop.OnShopItemClicked(pile.Item(), pile.Category(), pile);
    ASSERT_TRUE(game.Until(Presenting, 120));
    shop.OnShopItemClicked(box.Item(), box.Category(), box);
    EXPECT_EQ(Held(game, Currencies::Key), 3);

    const Ref<ui::ScreenMysteryBoxReward> screen =
        game.Systems()
            .Worlds.ByName("ui")
            .FirstComponentOrThrow<ui::UIScreenInstance<ui::ScreenMysteryBoxReward>>()
            .Screen;
    // What a box holds varies, so the expected balance is worked out from the rewards on the
    // screen, counting only those in coins. If 500 coins were drawn, the wallet must be 5,000 -
    // 1,500 + 500 = 4,000.
    int coinsDrawn = 0;
    for (const economy::ClaimResult& result : screen->ClaimedRewards()) {
        coinsDrawn += result.ClaimType == Currencies::Coin ? result.ClaimedReward.Value : 0;
    }
    EXPECT_FALSE(screen->ClaimedRewards().empty());
    EXPECT_EQ(Held(game, Currencies::Coin), 5000 - 1500 + coinsDrawn);
    EXPECT_EQ(Stored(saves, Currencies::Coin), 5000 - 1500 + coinsDrawn) << "paid and granted in one write";

    ASSERT_TRUE(CloseRewards(game));
    game.Step(30);
    const int wallet = Held(game, Currencies::Coin);
    // Once the rewards are closed, the amount given to displays has to have caught up with the
    // wallet, and the bar must print it with separators, as in 4,000.
    EXPECT_EQ(economy::CurrencyPresenter::ReadCurrency(Currencies::Coin, *game.Shared().Profile), wallet);
    EXPECT_EQ(game.Text("coins"), ToText(wallet, "N0")) << "the shop's bar equals the wallet";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(Shop, ADamagedCatalogueFromTheServersIsRefusedAndTheShopSellsThePackagedOne) {
    SaveFolder saves;
    WriteWallet(saves, 300, 5);
    Play game(Play::Online(saves), [](startup::Game& started) {
        // Starts from the packaged catalogue, so the damage below is all that sets the offered one
        // apart from it.
        Json shop = Json::Parse(ReadFile(PerGame<Application>().PackageFolder / "pylon/gamedata/shopinfo.json"));
        Json::Array& categories = shop["categories"].AsArray();
        categories[0]["items"] = Json();
        // Held by reference, so the edits below change the catalogue that is sent and not a copy.
        Json::Array& coins = categories[1]["items"].AsArray();
        coins[0]["products"] = Json();
        coins[1]["costInfo"]["costSoftCurrency"]["amount"] = -5;
        categories[2]["items"].AsArray()[0]["costInfo"]["costIncremental"]["prices"] = Json::Array();
        started.BuiltinServices()->Content.OfferGamedata("update", {{"shopInfo", shop.Text()}});
    });
    OpenShop(game);
    for (const std::string_view shown : {"Mystery boxes", "Video box", "Coin gift", "Coin pile", "Spare key", "Coins",
                                         "Coin chest", "Keys", "Key pair", "Key stack", "Starter pack"}) {
        EXPECT_TRUE(game.ShowsText(shown)) << shown;
    }
    // Exactly one error line is expected although four places are damaged: the catalogue is
    // refused as a whole, and the line names a place under its categories.
    EXPECT_THAT(game.Errors(), ElementsAre(AllOf(HasSubstr("is refused"), HasSubstr(": shopInfo.json: categories["))));
}

TEST(Shop, ATapOnTapToContinueBelowAGiftSendsItIntoTheBarAndClosesItsScreen) {
    SaveFolder saves;
    WriteWallet(saves, 0, 0);
    Play game(Play::Online(saves));
    OpenShop(game);
    game.Step(200);
    TapCell(game, "Coin gift");
    ASSERT_TRUE(game.Until(Presenting, 120));
    game.Press("TapToContinue");
    // Leaves time for the flying coins to be counted in. The wallet starts at zero, so the 200 in
    // the bar can only be the gift.
    game.Step(240);
    EXPECT_FALSE(Presenting());
    EXPECT_EQ(game.Text("coins"), "200") << "the bar counted the gift in";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(Shop, AFreeGiftCoolsDownOnItsCellAndComesBackWithoutReopening) {
    SaveFolder saves;
    WriteWallet(saves, 0, 0);
    Play game(Play::Online(saves));
    OpenShop(game);
    game.Step(200);
    TapCell(game, "Coin gift");
    EXPECT_EQ(Held(game, Currencies::Coin), 200);
    ASSERT_TRUE(CloseRewards(game));
    ui::shop::ShopItemUI& gift = Cell(game, "Coin gift");
    EXPECT_THAT(gift.CostText(), HasSubstr(R"(<sprite name="cooldown">)"));
    // The cooldown lasts six hours and has already run for a moment, so the hours and minutes left
    // read 5h 59m and not 6h.
    EXPECT_THAT(gift.CostText(), HasSubstr("5h 59m"));
    game.Step(200);
    TapCell(game, "Coin gift");
    game.Step(20);
    EXPECT_EQ(Held(game, Currencies::Coin), 200) << "refused while it cools down";
    EXPECT_TRUE(game.ShowsText("Come back in 5h 59m"));
    EXPECT_EQ(game.Text("coins"), "200") << "the bar equals the wallet";

    // Moves the game's clock instead of waiting. The 90 steps that follow give the open screen
    // time to notice, as nothing is reopened.
    Clock::Current().Advance(TimeSpan::FromHours(6));
    game.Step(90);
    EXPECT_EQ(Cell(game, "Coin gift").CostText(), "FREE");

    // Home's shop tab marks the gift only while it can be had, and sees its cooldown end by itself.
    game.Press("btnHome");
    game.Step(60);
    EXPECT_TRUE(ShopCrumb(game));
    game.Press("btnShop");
    game.Step(200);
    TapCell(game, "Coin gift");
    ASSERT_TRUE(CloseRewards(game));
    game.Press("btnHome");
    game.Step(60);
    EXPECT_FALSE(ShopCrumb(game));
    // The player stays on home while the time passes, so the mark has to return through home's own
    // watch on the cooldown.
    Clock::Current().Advance(TimeSpan::FromHours(6));
    game.Step(90);
    EXPECT_TRUE(ShopCrumb(game)) << "without any change of the screens";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel

namespace kestrel {
namespace {

/// Reaches the shop (the third of home's five tabs) at 540 x 960 and taps the coin pile (3 keys for 2,000 coins), then
/// plays on until it is killed.
constexpr std::string_view PurchaseScript = "until Home 1200\n"
                                            "step 200\n"
                                            "tap 270 915\n"
                                            "step 90\n"
                                            "tap 270 599\n"
                                            "step 1\n"
                                            "step 1000000\n";

TEST(Shop, AGameKilledRightAfterAPurchaseKeepsThePriceAndTheGrantTogether) {
    bool sawPurchase = false;
    // Different pauses before the kill make it land at different moments around the write of the
    // purchase.
    for (const int delay : {0, 1, 2, 4, 8, 16}) {
        SaveFolder saves;
        WriteWallet(saves, 300, 5);
        // The game runs in a process of its own, so the kill ends it without any shutdown code and
        // leaves the test running. The last, very long step of the script keeps it alive until
        // then.
        ChildProcess game = StartDriveProcess(saves, PurchaseScript);
        // The sixth answer comes once the frame that hands out the tap has run.
        ASSERT_TRUE(AwaitAnswers(game, 6)) << game.ErrorOutput();
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        game.Signal(SIGKILL);
        // An exit code of 128 plus the signal number, 137 for signal 9, shows that the kill ended
        // the game and that it had not stopped earlier by itself.
        ASSERT_EQ(game.Wait(), 128 + SIGKILL);

        const std::pair stored{Stored(saves, Currencies::Coin), Stored(saves, Currencies::Key)};
        // Only the wallet before the purchase or the one after it may be found. A mix such as
        // 2,300 coins with 5 keys would mean that grant and price were saved separately.
        EXPECT_TRUE(stored == std::pair(300, 5) || stored == std::pair(2300, 2))
            << stored.first << " coins and " << stored.second << " keys after " << delay << " ms";
        // Remembered across the delays, because a purchase may come too late in some runs. Without
        // it the test would also pass if every run left the wallet untouched.
        sawPurchase = sawPurchase || stored == std::pair(2300, 2);
    }
    EXPECT_TRUE(sawPurchase) << "the tap never bought the coin pile";
}

} // namespace
} // namespace kestrel
