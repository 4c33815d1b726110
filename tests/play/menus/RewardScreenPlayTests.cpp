#include "economy/boards/BoardService.h"
#include "economy/boxes/MysteryBoxes.h"
#include "economy/rewards/CurrencyPresenter.h"
#include "economy/rewards/RewardService.h"
#include "economy/riders/RiderService.h"
#include "engine/base/Files.h"
#include "engine/canvas/layout/UIRect.h"
#include "engine/render/Bitmap.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/Scene.h"
#include "play/support/BrokenScreen.h"
#include "play/support/Play.h"
#include "ui/library/UILayouts.h"
#include "ui/screens/home/riders/ScreenRiderDetails.h"
#include "ui/screens/home/riders/ScreenRiderUnlockReward.h"
#include "ui/screens/rewards/RewardSequence.h"
#include "ui/screens/rewards/ScreenBoardUnlockReward.h"
#include "ui/screens/rewards/ScreenMysteryBoxContent.h"
#include "ui/screens/rewards/ScreenMysteryBoxReward.h"
#include "ui/screens/rewards/ScreenReward.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using economy::ClaimResult;
using economy::CurrencyPresenter;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using ui::ScreenMysteryBoxReward;

namespace Currencies = DataTags::Currencies;
namespace Screens = DataTags::Screens;
constexpr DataTag SuperBox = DataTags::ShopProducts::MysteryBox_Super;

ui::UILayoutCommands Menu() {
    return ui::UILayouts::Get(DataTags::Layouts::MainMenu);
}

template <typename Screen>
Screen* Find(Play& game) {
    EcsWorld& ui = game.Systems().Worlds.ByName("ui");
    const Entity screen = ui.Filter<ui::UIScreenInstance<Screen>>().First();
    return screen == NoEntity ? nullptr : ui.Get<ui::UIScreenInstance<Screen>>(screen).Screen.Get();
}

/// A box that always holds the same, which the test can count.
class FixedContents final : public economy::IMysteryBoxRewardProvider {
public:
    std::vector<Reward> GetRewardsFromMysteryBox(const MysteryBox&) override {
        ++Draws;
        return {{Currencies::Coin, 100}, {Currencies::Key, 1}};
    }
    int Draws = 0;
};

/// A veteran at home, with the services that grant and present rewards.
struct Rewards {
    explicit Rewards(const SaveFolder& saves, int seed = 1, const std::function<void(startup::Game&)>& prepare = {})
        : Rewards(Play::Options(saves, seed), prepare) {}
    explicit Rewards(const drive::DriverOptions& options, const std::function<void(startup::Game&)>& prepare = {})
        : Game(options, prepare) {
        Game.ReachHome();
        Game.Step(30);
    }

    template <class T>
    T& Get() {
        return Game.Game().Entry().Container().Get<T>();
    }
    /// Grants as a ladder does, registering the coins and keys for the bar.
    std::vector<ClaimResult> Grant(std::initializer_list<Reward> rewards) {
        std::vector<ClaimResult> results;
        for (const Reward& reward : rewards) {
            results.push_back(Get<economy::IRewardService>().Claim(reward));
            if (results.back().ClaimType == Currencies::Coin || results.back().ClaimType == Currencies::Key) {
                CurrencyPresenter::AddUnclaimedCurrency(results.back());
            }
        }
        return results;
    }
    void ShowList(std::vector<ClaimResult> results, bool overview) {
        auto context = std::make_shared<ui::ScreenMysteryBoxRewardContext>();
        context->ClaimedRewards = std::move(results);
        context->ShowMysteryBox = false;
        context->ShowOverview = overview;
        context->EndOfSequenceCallback = [this] { ++Ended; };
        Menu().Show(Screens::MysteryBoxRewards, context);
        ASSERT_TRUE(Game.Until([] { return Menu().IsShowing(Screens::MysteryBoxRewards); }, 120));
    }
    [[nodiscard]] ScreenMysteryBoxReward* Screen() { return Find<ScreenMysteryBoxReward>(Game); }
    [[nodiscard]] int Wallet(DataTag currency) const {
        return Game.Shared().Profile->ShopProfile().GetOrAddCurrency(currency).Count;
    }
    [[nodiscard]] int Shown(DataTag currency) const {
        return CurrencyPresenter::ReadCurrency(currency, *Game.Shared().Profile);
    }

    Play Game;
    int Ended = 0;
};

TEST(RewardScreen, ACoinRewardWaitsForItsTapAndHidesOnceTheBarHasCaughtUp) {
    SaveFolder saves;
    saves.WriteVeteran();
    Rewards game(saves);
    const int coins = game.Wallet(Currencies::Coin);
    const ClaimResult result = game.Grant({{Currencies::Coin, 300}}).front();
    auto context = std::make_shared<ui::RewardContext>();
    context->LayoutData = *game.Get<economy::IRewardService>().TryGetRewardLayoutData(result);
    context->ClaimResult = result;
    int closed = 0;
    context->OnClosedRewardAction = [&closed] { ++closed; };
    Menu().Show(ui::ScreenReward::Tag, context);
    game.Game.Step(60);
    EXPECT_TRUE(game.Game.ShowsText("300"));
    EXPECT_TRUE(game.Game.ShowsText(ToText(coins))) << "the bar waits for the tap";

    game.Game.Press("claimButton");
    EXPECT_TRUE(game.Game.Until([] { return !Menu().IsShowing(ui::ScreenReward::Tag); }, 180));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(game.Shown(Currencies::Coin), coins + 300);
    EXPECT_THAT(game.Game.Errors(), IsEmpty());
}

/// The pixels of the coins' yellow below the top bar, whose own coin is left out.
int CoinYellowBelowTheBar(const Bitmap& picture) {
    int yellow = 0;
    for (int y = picture.Height / 10; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            const std::uint8_t* pixel = &picture.Pixels[(static_cast<std::size_t>(y) * picture.Width + x) * 4];
            yellow += pixel[0] > 220 && pixel[1] > 150 && pixel[1] < 225 && pixel[2] < 110 ? 1 : 0;
        }
    }
    return yellow;
}

TEST(RewardScreen, TheCoinsOfARewardFlyToTheBarAsCoins) {
    SaveFolder saves;
    saves.WriteVeteran();
    drive::DriverOptions options = Play::Options(saves);
    options.Render = true;
    Rewards game(options);
    const ClaimResult result = game.Grant({{Currencies::Coin, 300}}).front();
    auto context = std::make_shared<ui::RewardContext>();
    context->LayoutData = *game.Get<economy::IRewardService>().TryGetRewardLayoutData(result);
    context->ClaimResult = result;
    Menu().Show(ui::ScreenReward::Tag, context);
    game.Game.Step(60);
    game.Game.Press("claimButton");
    // The reward has shrunk away, and the coins are on their way up.
    game.Game.Step(20);
    game.Game.Shot(saves.Path() / "flight.png");
    const Bitmap picture = Bitmap::DecodePng(ReadFile(saves.Path() / "flight.png"));
    EXPECT_GT(CoinYellowBelowTheBar(picture), 1500);
    EXPECT_THAT(game.Game.Errors(), IsEmpty());
}

TEST(RewardScreen, AShowingThatCannotPresentItsRewardHidesAndLeavesTheBarEqualToTheWallet) {
    SaveFolder saves;
    saves.WriteVeteran();
    Rewards game(saves);
    // No context at all, then a currency that has no widget here.
    Menu().Show(ui::ScreenReward::Tag);
    EXPECT_TRUE(game.Game.Until([&] { return !game.Game.Errors().empty(); }, 120));
    EXPECT_TRUE(game.Game.Until([] { return !Menu().IsShowing(ui::ScreenReward::Tag); }, 30));
    auto context = std::make_shared<ui::RewardContext>();
    context->LayoutData.RewardDataTag = Currencies::SeasonPoint;
    context->ClaimResult = {{Currencies::SeasonPoint, 5}, Currencies::SeasonPoint};
    Menu().Show(ui::ScreenReward::Tag, context);
    game.Game.Step(5);
    EXPECT_TRUE(game.Game.Until([] { return !Menu().IsShowing(ui::ScreenReward::Tag); }, 30));
    // The list's screen, too, hides rather than stand over home with nothing to tap.
    Menu().Show(Screens::MysteryBoxRewards);
    EXPECT_TRUE(game.Game.Until([&] { return game.Game.Errors().size() == 3; }, 120));
    EXPECT_TRUE(game.Game.Until([] { return !Menu().IsShowing(Screens::MysteryBoxRewards); }, 30));
    EXPECT_THAT(game.Game.Errors(), ElementsAre(HasSubstr("without a reward"),
                                                HasSubstr("No reward widget for the currency Currencies.SeasonPoint"),
                                                HasSubstr("shown without rewards")));
    game.Game.StartRun();
}

TEST(MysteryBoxRewards, ShowOneRewardATapThenTheOverviewAndLeaveTheBarEqualToTheWallet) {
    SaveFolder saves;
    saves.WriteVeteran();
    Rewards game(saves);
    const int coins = game.Wallet(Currencies::Coin);
    const int keys = game.Wallet(Currencies::Key);
    game.ShowList(game.Grant({{Currencies::Coin, 120},
                              {Currencies::Key, 3},
                              {DataTag::Composite(Currencies::RiderToken, DataTags::Character::Solvey), 10}}),
                  true);
    ScreenMysteryBoxReward& screen = *game.Screen();
    EXPECT_EQ(screen.RewardWidgets().size(), 1u) << "the first reward at once";
    EXPECT_TRUE(game.Game.ShowsText(ToText(coins))) << "the bar waits for the tap";

    for (const std::size_t shown : {2u, 3u}) {
        game.Game.Step(30);
        game.Game.Press("claimButton");
        game.Game.Step(30);
        EXPECT_EQ(screen.RewardWidgets().size(), shown - 1) << "one delay after the tap";
        EXPECT_TRUE(game.Game.Until([&] { return screen.RewardWidgets().size() == shown; }, 60));
    }
    EXPECT_TRUE(game.Game.ShowsText(ToText(coins + 120)));
    EXPECT_TRUE(game.Game.ShowsText(ToText(keys + 3)));
    game.Game.Press("claimButton");
    // The overview: a tap before it is done does not close the screen.
    game.Game.Step(70);
    game.Game.Press("tapToOpenButton");
    EXPECT_TRUE(Menu().IsShowing(Screens::MysteryBoxRewards));
    game.Game.Step(150);
    EXPECT_TRUE(game.Game.ShowsText("You got"));
    EXPECT_EQ(screen.Step(), 5);
    game.Game.Press("tapToOpenButton");
    EXPECT_TRUE(game.Game.Until(
        [] { return !Menu().Contains(Screens::MysteryBoxRewards) || Menu().IsHidden(Screens::MysteryBoxRewards); },
        30));
    game.Game.Step(2);
    EXPECT_EQ(game.Ended, 1);
    EXPECT_FALSE(Find<ScreenMysteryBoxReward>(game.Game)) << "unloaded";
    EXPECT_EQ(game.Shown(Currencies::Coin), game.Wallet(Currencies::Coin));
    EXPECT_EQ(game.Shown(Currencies::Key), game.Wallet(Currencies::Key));
    EXPECT_THAT(game.Game.Errors(), IsEmpty());
}

// The summary is read as soon as "You got" shows: every prize is in it by then, side by side about the middle.
TEST(MysteryBoxRewards, TheSummaryListsEveryPrizeLaidOutForTheirNumber) {
    const DataTag tokens = DataTag::Composite(Currencies::RiderToken, DataTags::Character::Solvey);
    const std::vector<std::vector<Reward>> boxes = {
        {{Currencies::Key, 4}, {Currencies::Coin, 850}},
        {{Currencies::Key, 4}, {Currencies::Coin, 850}, {tokens, 20}},
    };
    for (const std::vector<Reward>& prizes : boxes) {
        SCOPED_TRACE(prizes.size());
        SaveFolder saves;
        saves.WriteVeteran([](profile::Profile& veteran) { veteran.Wallet = {{{Currencies::Coin, 29'770}}}; });
        Rewards game(saves);
        std::vector<ClaimResult> results;
        for (const Reward& prize : prizes) {
            results.push_back(game.Grant({prize}).front());
        }
        game.ShowList(results, true);
        ScreenMysteryBoxReward& screen = *game.Screen();
        for (int tap = 0; tap < 40 && !game.Game.ShowsText("You got"); ++tap) {
            game.Game.Step(20);
            if (game.Game.Offers("claimButton")) {
                game.Game.Press("claimButton");
            }
        }
        ASSERT_TRUE(game.Game.Until([&] { return game.Game.ShowsText("You got"); }, 120));
        game.Game.Step(30);
        ASSERT_EQ(screen.RewardWidgets().size(), prizes.size());
        float sum = 0;
        std::vector<float> places;
        for (const Ref<ui::RewardWidget>& widget : screen.RewardWidgets()) {
            EXPECT_TRUE(widget->Object().ActiveInHierarchy());
            EXPECT_GE(widget->Object().Find("Content")->LocalScale().x, 0.95f) << "shown, not still to come";
            const float x = UIRect::Of(widget->Object()).AnchoredPosition().x;
            sum += x;
            places.push_back(x);
        }
        EXPECT_NEAR(sum, 0, 1) << "about the middle";
        std::ranges::sort(places);
        EXPECT_EQ(std::ranges::adjacent_find(places, [](float a, float b) { return b - a < 100; }), places.end())
            << "side by side, none over another";
        EXPECT_THAT(game.Game.Errors(), IsEmpty());
    }
}

TEST(MysteryBoxRewards, ARewardThatCannotBeShownIsSkippedAndALastOneStillCloses) {
    SaveFolder saves;
    saves.WriteVeteran();
    // Solvey's tokens lose their picture, so they have no display data.
    Rewards game(saves, 1, [](startup::Game&) {
        ContentFiles& files = PerGame<Assets>().Files;
        std::string pictures = files.Bytes("config/RiderLadderRewardConfig.json");
        const std::string entry =
            R"({"currencyDataTag": "Currencies.RiderToken", "characterDataTag": "Character.Solvey", "icon": "ui/sprites/Token"},)";
        const std::size_t at = pictures.find(entry);
        ASSERT_NE(at, std::string::npos);
        files.Add("config/RiderLadderRewardConfig.json", pictures.erase(at, entry.size()));
    });
    const ClaimResult unknown{{DataTag::Composite(Currencies::RiderToken, DataTags::Character::Solvey), 5},
                              Currencies::RiderToken};
    const ClaimResult noWidget{{Currencies::SeasonPoint, 5}, Currencies::SeasonPoint};
    std::vector<ClaimResult> results = game.Grant({{Currencies::Coin, 50}});
    results.insert(results.begin(), unknown);
    results.push_back(noWidget);
    game.ShowList(results, false);
    ScreenMysteryBoxReward& screen = *game.Screen();
    game.Game.Step(5);
    EXPECT_EQ(screen.RewardWidgets().size(), 1u) << "the bad first reward leaves no widget";
    EXPECT_FALSE(screen.IsWaiting());
    game.Game.Press("claimButton");
    // The last reward has no widget, and the screen closes after the coins all the same.
    EXPECT_TRUE(game.Game.Until([&] { return game.Ended == 1; }, 180));
    EXPECT_EQ(game.Shown(Currencies::Coin), game.Wallet(Currencies::Coin));
    EXPECT_THAT(game.Game.Errors(), ElementsAre(HasSubstr("Reward Type")));
    game.Game.StartRun();
}

TEST(MysteryBoxRewards, AListGoesOnAfterAnUnlockScreenCloses) {
    SaveFolder saves;
    saves.WriteVeteran();
    Rewards game(saves);
    const std::shared_ptr<RenderPipeline> level = PerGame<QualitySettings>().Pipeline();
    game.ShowList(game.Grant({{Currencies::Coin, 80},
                              {DataTag::Composite(Currencies::BoardUnlock, DataTags::Boards::Ilko), 1},
                              {Currencies::Key, 1}}),
                  true);
    ScreenMysteryBoxReward& screen = *game.Screen();
    EXPECT_NE(PerGame<QualitySettings>().Pipeline(), level) << "the screen draws in a pipeline of its own";
    EXPECT_FALSE(PerGame<QualitySettings>().Pipeline()->Shadows);
    game.Game.Step(30);
    game.Game.Press("claimButton");
    ASSERT_TRUE(game.Game.Until([] { return Menu().IsShowing(Screens::BoardUnlockReward); }, 240));
    game.Game.Press("closeButton");
    ASSERT_TRUE(game.Game.Until([] { return !Menu().IsShowing(Screens::BoardUnlockReward); }, 60));
    EXPECT_TRUE(game.Game.Until([&] { return screen.RewardWidgets().size() == 2; }, 120)) << "the key follows";
    game.Game.Step(30);
    game.Game.Press("claimButton");
    game.Game.Step(240);
    game.Game.Press("tapToOpenButton");
    EXPECT_TRUE(game.Game.Until([&] { return game.Ended == 1; }, 30));
    EXPECT_EQ(game.Shown(Currencies::Key), game.Wallet(Currencies::Key));
    EXPECT_EQ(PerGame<QualitySettings>().Pipeline(), level) << "the level's own once the screens have closed";
    EXPECT_THAT(game.Game.Errors(), IsEmpty());
}

template <typename Screen>
SceneObject* ScreenObject(Play& game) {
    Screen* screen = Find<Screen>(game);
    return screen ? &screen->Object() : nullptr;
}

TEST(MysteryBoxRewards, AnUnlockOverTheListHidesItsPromptAndClosesClearOfItsCounters) {
    const struct {
        DataTag unlock;
        DataTag screen;
        SceneObject* (*object)(Play&);
        std::string_view close;
    } cases[] = {
        {DataTag::Composite(Currencies::RiderUnlock, DataTags::Character::Abrin), Screens::RiderUnlockReward,
         ScreenObject<ui::ScreenRiderUnlockReward>, "close"},
        {DataTag::Composite(Currencies::BoardUnlock, DataTags::Boards::Ilko), Screens::BoardUnlockReward,
         ScreenObject<ui::ScreenBoardUnlockReward>, "closeButton"},
    };
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 2400), glm::ivec2(768, 1024)}) {
        for (const auto& [unlock, shown, object, close] : cases) {
            const std::string where = fmt::format("{} at {}x{}", DataTags::NameOf(shown), size.x, size.y);
            SaveFolder saves;
            saves.WriteVeteran();
            drive::DriverOptions options = Play::Options(saves);
            options.Size = size;
            Rewards game(options);
            game.ShowList(game.Grant({{unlock, 1}, {Currencies::Coin, 80}}), true);
            ASSERT_TRUE(game.Game.Until([&] { return Menu().IsShowing(shown) && game.Game.Offers(close); }, 240))
                << where;
            game.Game.Step(60); // until the close button has grown to its size
            EXPECT_FALSE(game.Game.ShowsText("Tap to continue")) << where << ": the list's prompt shows under it";
            // The list's counters show through the unlock's backdrop.
            const Box2 button = UIRect::Of(*object(game.Game)->Find("Safe/Close")).ScreenBounds();
            for (const std::string_view counter : {"Safe/TopBar/Coins", "Safe/TopBar/Keys"}) {
                const Box2 bar = UIRect::Of(*game.Screen()->Object().Find(counter)).ScreenBounds();
                EXPECT_TRUE(button.Intersection(bar).IsEmpty())
                    << where << ": the close button " << button.Min.y << " to " << button.Max.y << " on " << counter
                    << " " << bar.Min.y << " to " << bar.Max.y;
            }

            game.Game.Press(close);
            ASSERT_TRUE(game.Game.Until([&] { return game.Screen()->RewardWidgets().size() == 1; }, 180)) << where;
            EXPECT_TRUE(game.Game.ShowsText("Tap to continue")) << where << ": the coins that follow wait for a tap";
            EXPECT_THAT(game.Game.Errors(), IsEmpty());
        }
    }
}

TEST(MysteryBoxRewards, ABoxOpensOnceGivesEachRewardAndTheWalletGainsExactlyWhatWasShown) {
    SaveFolder saves;
    saves.WriteVeteran();
    Rewards game(saves, 1);
    const int coins = game.Wallet(Currencies::Coin);
    const int keys = game.Wallet(Currencies::Key);
    ui::RewardSequence(game.Get<economy::IMysteryBoxProvider>(), game.Get<economy::IMysteryBoxRewardProvider>(),
                       game.Get<economy::IRewardService>())
        .PresentReward(game.Grant({{DataTag::Composite(SuperBox, Currencies::MysteryBoxUnlock), 1}}));
    ASSERT_TRUE(game.Game.Until([] { return Menu().IsShowing(Screens::MysteryBoxRewards); }, 120));
    ScreenMysteryBoxReward& screen = *game.Screen();
    const std::vector<ClaimResult> contents(screen.ClaimedRewards().begin(), screen.ClaimedRewards().end());
    ASSERT_GE(contents.size(), 2u) << "this seed draws no jackpot: coins and one more";
    EXPECT_TRUE(game.Game.ShowsText("Tap to open!"));
    EXPECT_TRUE(screen.BoxAnimator());
    game.Game.Step(30);

    // Two taps on the box start one opening.
    game.Game.Press("tapToOpenButton");
    game.Game.Press("tapToOpenButton");
    EXPECT_EQ(screen.Step(), 1);
    EXPECT_TRUE(screen.RewardWidgets().empty());
    ASSERT_TRUE(game.Game.Until([&] { return screen.Step() == 2; }, 120)) << "the timeline's signal";
    int coinsShown = 0;
    int keysShown = 0;
    for (const ClaimResult& result : contents) {
        coinsShown += result.ClaimType == Currencies::Coin ? result.ClaimedReward.Value : 0;
        keysShown += result.ClaimType == Currencies::Key ? result.ClaimedReward.Value : 0;
    }
    EXPECT_EQ(game.Wallet(Currencies::Coin), coins + coinsShown);
    EXPECT_EQ(game.Wallet(Currencies::Key), keys + keysShown);
    EXPECT_EQ(game.Shown(Currencies::Coin), coins) << "the box's coins wait for their widget";

    std::vector<DataTag> unlocks;
    // The screen was shown by the sequence, which sets no callback: its hide is seen in the layout.
    for (int round = 0; round < 40 && Find<ScreenMysteryBoxReward>(game.Game); ++round) {
        game.Game.Step(70);
        if (Menu().IsShowing(Screens::RiderUnlockReward) || Menu().IsShowing(Screens::BoardUnlockReward)) {
            unlocks.push_back(Screens::RiderUnlockReward);
            game.Game.Step(120);
            game.Game.Press(Menu().IsShowing(Screens::RiderUnlockReward) ? "close" : "closeButton");
        } else if (game.Game.Offers("claimButton")) {
            game.Game.Press("claimButton");
        } else if (game.Game.Offers("tapToOpenButton")) {
            game.Game.Press("tapToOpenButton");
        }
    }
    EXPECT_FALSE(Find<ScreenMysteryBoxReward>(game.Game)) << "closed by the last tap";
    EXPECT_EQ(unlocks.size() +
                  static_cast<std::size_t>(std::ranges::count_if(contents,
                                                                 [](const ClaimResult& r) {
                                                                     return r.ClaimType != Currencies::RiderUnlock &&
                                                                            r.ClaimType != Currencies::BoardUnlock;
                                                                 })),
              contents.size());
    EXPECT_EQ(game.Shown(Currencies::Coin), game.Wallet(Currencies::Coin));
    EXPECT_EQ(game.Shown(Currencies::Key), game.Wallet(Currencies::Key));
    EXPECT_THAT(game.Game.Errors(), IsEmpty());
}

TEST(MysteryBoxRewards, OpeningsOfBoxesAndBoardsLeaveNoObjectsBehind) {
    SaveFolder saves;
    saves.WriteVeteran();
    Rewards game(saves);
    const auto round = [&] {
        auto box = std::make_shared<ui::ScreenMysteryBoxRewardContext>();
        box->ClaimedRewards = game.Grant({{Currencies::Coin, 10}});
        box->mysteryBox = DataTags::ShopProducts::MysteryBox_Regular;
        box->ShowOverview = false;
        box->EndOfSequenceCallback = [&game] { ++game.Ended; };
        Menu().Show(Screens::MysteryBoxRewards, box);
        game.Game.Press("tapToOpenButton");
        game.Game.Step(90);
        game.Game.Press("claimButton");
        game.Game.Until([&] { return !Find<ScreenMysteryBoxReward>(game.Game); }, 180);
        auto board = std::make_shared<ui::BoardUnlockRewardContext>();
        board->BoardDataTag = DataTags::Boards::Ilko;
        board->OnDisableCallback = [&game] { ++game.Ended; };
        Menu().Show(Screens::BoardUnlockReward, board);
        game.Game.Press("closeButton", 240);
        game.Game.Step(10);
    };
    round();
    const int objects = PerGame<Scene>().ObjectCount();
    const int entities = game.Game.World().EntityCount();
    for (int count = 0; count < 5; ++count) {
        round();
    }
    EXPECT_EQ(game.Ended, 12) << "each screen ran its caller's callback once a showing";
    EXPECT_EQ(PerGame<Scene>().ObjectCount(), objects);
    EXPECT_EQ(game.Game.World().EntityCount(), entities);
    EXPECT_EQ(game.Shown(Currencies::Coin), game.Wallet(Currencies::Coin));
    EXPECT_THAT(game.Game.Errors(), IsEmpty());
}

TEST(RewardSequence, AStepOfCoinsKeysARiderAndABoxIsPaidWholeAndTheBarEqualsTheWalletOnceTheScreensClose) {
    SaveFolder saves;
    saves.WriteVeteran();
    Rewards game(saves);
    const int coins = game.Wallet(Currencies::Coin);
    const int keys = game.Wallet(Currencies::Key);
    const DataTag regularBox = DataTags::ShopProducts::MysteryBox_Regular;
    const std::vector<ClaimResult> step =
        game.Grant({{Currencies::Coin, 200},
                    {Currencies::Key, 2},
                    {DataTag::Composite(DataTags::Character::Solvey, Currencies::RiderUnlock), 1},
                    {DataTag::Composite(regularBox, Currencies::MysteryBoxUnlock), 1}});
    FixedContents box;
    ui::RewardSequence(game.Get<economy::IMysteryBoxProvider>(), box, game.Get<economy::IRewardService>())
        .PresentReward(step);
    EXPECT_TRUE(game.Game.Shared().Profile->RidersProfile().IsRiderUnlocked(DataTags::Character::Solvey));
    EXPECT_EQ(box.Draws, 1) << "the box after the rider is opened too";
    EXPECT_EQ(game.Wallet(Currencies::Coin), coins + 200 + 100);
    EXPECT_EQ(game.Wallet(Currencies::Key), keys + 2 + 1);

    ASSERT_TRUE(game.Game.Until([] { return Menu().IsShowing(Screens::RiderUnlockReward); }, 120));
    game.Game.Step(150);
    game.Game.Press("close");
    ASSERT_TRUE(game.Game.Until([] { return !Menu().IsShowing(Screens::RiderUnlockReward); }, 60));
    game.Game.Step(60);
    EXPECT_EQ(game.Shown(Currencies::Coin), game.Wallet(Currencies::Coin));
    EXPECT_EQ(game.Shown(Currencies::Key), game.Wallet(Currencies::Key));
    EXPECT_TRUE(game.Game.ShowsText(ToText(game.Wallet(Currencies::Coin)))) << "home's bar";
    EXPECT_THAT(game.Game.Errors(), IsEmpty());
}

TEST(RewardScreen, OneThatCannotBeLoadedIsOneLineClosesAsThoughSeenAndLeavesTheBarEqualToTheWallet) {
    const struct {
        BrokenScreen Broken;
        DataTag Screen;
    } cases[] = {
        {{"rewards/Reward", "tapArea", "#Root"}, ui::ScreenReward::Tag},
        {{"rewards/MysteryBoxRewards", "tapToOpenButton", "#TapToOpen"}, Screens::MysteryBoxRewards},
        {{"rewards/UnlockedBoard", "closeButton", "#Name"}, Screens::BoardUnlockReward},
    };
    for (const auto& [broken, screen] : cases) {
        SCOPED_TRACE(broken.Screen);
        SaveFolder saves;
        saves.WriteVeteran();
        Rewards game(saves, 1, [&](startup::Game&) { broken.Install(); });
        const ClaimResult coins = game.Grant({{Currencies::Coin, 300}}).front();
        const auto closed = [&game] { ++game.Ended; };
        std::shared_ptr<ui::UIActivationContext> context;
        if (screen == ui::ScreenReward::Tag) {
            auto reward = std::make_shared<ui::RewardContext>();
            reward->LayoutData = *game.Get<economy::IRewardService>().TryGetRewardLayoutData(coins);
            reward->ClaimResult = coins;
            reward->OnClosedRewardAction = closed;
            context = reward;
        } else if (screen == Screens::MysteryBoxRewards) {
            auto list = std::make_shared<ui::ScreenMysteryBoxRewardContext>();
            list->ClaimedRewards = {coins};
            list->ShowMysteryBox = false;
            list->EndOfSequenceCallback = closed;
            context = list;
        } else {
            // The coins came with the board, and have no screen of their own.
            CurrencyPresenter::RemoveUnclaimedCurrency(coins);
            auto board = std::make_shared<ui::BoardUnlockRewardContext>();
            board->BoardDataTag = DataTags::Boards::Ilko;
            board->OnDisableCallback = closed;
            context = board;
        }
        Menu().Show(screen, context);
        EXPECT_TRUE(game.Game.Until([&] { return game.Ended == 1; }, 60));
        game.Game.Step(30);
        EXPECT_EQ(game.Ended, 1);
        EXPECT_EQ(game.Shown(Currencies::Coin), game.Wallet(Currencies::Coin));
        EXPECT_THAT(game.Game.Errors(), ElementsAre(testing::StartsWith("failed load: ui/screens/" + broken.Screen)));
        // Home still plays.
        game.Game.StartRun();
    }
}

TEST(BoardUnlock, TheWonBoardTurnsOnItsStageAndCloseUnloadsTheScreen) {
    SaveFolder saves;
    saves.WriteVeteran();
    Rewards game(saves);
    const int entities = game.Game.World().EntityCount();
    const std::vector<ClaimResult> won =
        game.Grant({{DataTag::Composite(DataTags::Boards::Ilko, Currencies::BoardUnlock), 1}});
    ui::RewardSequence(game.Get<economy::IMysteryBoxProvider>(), game.Get<economy::IMysteryBoxRewardProvider>(),
                       game.Get<economy::IRewardService>())
        .PresentReward(won);
    ASSERT_TRUE(game.Game.Until([] { return Menu().IsShowing(Screens::BoardUnlockReward); }, 240));
    ui::ScreenBoardUnlockReward& screen = *Find<ui::ScreenBoardUnlockReward>(game.Game);
    EXPECT_EQ(screen.ShownBoard(), DataTags::Boards::Ilko);
    ASSERT_TRUE(screen.Preview().Board());
    const Quat before = screen.Preview().Pedestal()->LocalRotation();
    game.Game.Step(30);
    EXPECT_LT(std::abs(glm::dot(screen.Preview().Pedestal()->LocalRotation(), before)), 0.9999f) << "it turns";
    EXPECT_TRUE(game.Game.ShowsText("New board!"));
    EXPECT_TRUE(game.Game.ShowsText("Tide Rider"));

    game.Game.Press("closeButton");
    game.Game.Step(5);
    EXPECT_FALSE(Find<ui::ScreenBoardUnlockReward>(game.Game)) << "unloaded, not hidden";
    EXPECT_EQ(game.Game.World().EntityCount(), entities);
    EXPECT_THAT(game.Game.Errors(), IsEmpty());
    game.Game.StartRun();
}

TEST(BoardUnlock, ShowRiderHidesTheScreenAndOpensTheSelectedRidersDetails) {
    SaveFolder saves;
    saves.WriteVeteran();
    Rewards game(saves);
    auto board = std::make_shared<ui::BoardUnlockRewardContext>();
    board->BoardDataTag = DataTags::Boards::Ilko;
    board->OnDisableCallback = [&game] { ++game.Ended; };
    Menu().Show(Screens::BoardUnlockReward, board);
    game.Game.Press("showRiderDetailButton", 240);
    ASSERT_TRUE(game.Game.Until(
        [&] {
            const ui::ScreenRiderDetails* details = Find<ui::ScreenRiderDetails>(game.Game);
            return details && details->IsReady();
        },
        240));
    EXPECT_EQ(Find<ui::ScreenRiderDetails>(game.Game)->ShownRider(),
              game.Get<economy::IRiderService>().GetSelectedRider());
    EXPECT_FALSE(Menu().IsShowing(Screens::BoardUnlockReward));
    EXPECT_TRUE(Find<ui::ScreenBoardUnlockReward>(game.Game)) << "hidden, not unloaded";
    EXPECT_EQ(game.Ended, 1);
    EXPECT_THAT(game.Game.Errors(), IsEmpty());
}

/// Whether the top bar shows the coins and keys, as the player sees them: their counts in the bar's strip.
constexpr struct {
    int Coins = 12345;
    int Keys = 42;
    std::string_view CoinsShown = "12,345";
    std::string_view KeysShown = "42";
} Wallet;

bool TopBarShowsWallet(Play& game) {
    const auto inBar = [&](std::string_view count) {
        return std::ranges::any_of(game.Elements(), [&](const VisibleElement& element) {
            return element.Text == count && element.Bounds.Max.y < 80;
        });
    };
    return inBar(Wallet.CoinsShown) && inBar(Wallet.KeysShown);
}

TEST(BoardUnlock, ShowRiderFromTheShopGivesTheRiderAndTheBoardsTheWalletAndTheShopTakesItBack) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) {
        veteran.Wallet = {{{Currencies::Coin, Wallet.Coins}, {Currencies::Key, Wallet.Keys}}};
    });
    Rewards game(saves);
    ASSERT_TRUE(TopBarShowsWallet(game.Game)) << "at home";
    game.Game.Press("btnShop");
    game.Game.Reach("ScreenShop", 240);
    game.Game.Step(30);
    EXPECT_FALSE(TopBarShowsWallet(game.Game)) << "the shop shows its own";

    auto board = std::make_shared<ui::BoardUnlockRewardContext>();
    board->BoardDataTag = DataTags::Boards::Ilko;
    Menu().Show(Screens::BoardUnlockReward, board);
    game.Game.Press("showRiderDetailButton", 240);
    ASSERT_TRUE(game.Game.Until(
        [&] {
            const ui::ScreenRiderDetails* details = Find<ui::ScreenRiderDetails>(game.Game);
            return details && details->IsReady();
        },
        240));
    ASSERT_TRUE(Menu().IsShowing(Screens::ScreenShop)) << "beneath the rider, to come back to";
    EXPECT_TRUE(TopBarShowsWallet(game.Game)) << "the rider's details";
    game.Game.Press("boardSelectionButton");
    game.Game.Reach("ScreenBoardSelection", 240);
    game.Game.Step(60);
    EXPECT_TRUE(TopBarShowsWallet(game.Game)) << "the boards";

    game.Game.Press("closeButton");
    game.Game.Step(60);
    game.Game.Press("close");
    ASSERT_TRUE(game.Game.Until([] { return !Menu().IsShowing(Screens::RiderDetail); }, 120));
    game.Game.Step(30);
    EXPECT_FALSE(TopBarShowsWallet(game.Game)) << "back in the shop";
    EXPECT_THAT(game.Game.Errors(), IsEmpty());
}

/// A veteran of `level` who has claimed every step of the player ladder below it, so that one claim waits.
void WriteClaimedUpTo(const SaveFolder& saves, int level) {
    saves.WriteVeteran([level](profile::Profile& veteran) {
        veteran.Level = level - 1; // counted from 0
        std::vector<std::string> claimed;
        for (int step = 2; step < level; ++step) {
            claimed.push_back(fmt::format("level-{}", step));
        }
        veteran.PlayerLadderClaimed = claimed;
    });
}

/// Opens the player ladder from home and taps the one step that waits.
void ClaimTheWaitingStep(Play& game) {
    game.ReachHome();
    game.Press("btnPlayerScoreLadder");
    game.Reach("ScreenPlayerLadder", 120);
    game.Step(180);
    std::optional<VisibleElement> waiting;
    for (const VisibleElement& element : game.Elements()) {
        if (element.Name == "ClaimRewardButton" && element.Enabled) {
            waiting = element;
        }
    }
    ASSERT_TRUE(waiting) << "one step waits";
    game.Tap(waiting->Bounds.Center());
    game.Step(2);
}

TEST(MysteryBoxRewards, TheLevelTenBoxOfTheLadderOpensAndPaysExactlyWhatItShows) {
    SaveFolder saves;
    WriteClaimedUpTo(saves, 10);
    Rewards game(saves, 1);
    const int coins = game.Wallet(Currencies::Coin);
    ClaimTheWaitingStep(game.Game);
    ASSERT_TRUE(game.Game.Until([] { return Menu().IsShowing(Screens::MysteryBoxRewards); }, 120));
    ScreenMysteryBoxReward& screen = *game.Screen();
    const std::vector<ClaimResult> contents(screen.ClaimedRewards().begin(), screen.ClaimedRewards().end());
    int coinsShown = 0;
    for (const ClaimResult& result : contents) {
        coinsShown += result.ClaimType == Currencies::Coin ? result.ClaimedReward.Value : 0;
    }
    EXPECT_EQ(game.Wallet(Currencies::Coin), coins + coinsShown);
    game.Game.Press("tapToOpenButton");
    for (int round = 0; round < 20 && Find<ScreenMysteryBoxReward>(game.Game); ++round) {
        game.Game.Step(90);
        if (!Menu().IsShowing(Screens::MysteryBoxRewards)) {
            continue;
        }
        if (Menu().IsShowing(Screens::RiderUnlockReward) || Menu().IsShowing(Screens::BoardUnlockReward)) {
            game.Game.Step(120);
            game.Game.Press(Menu().IsShowing(Screens::RiderUnlockReward) ? "close" : "closeButton");
        } else if (game.Game.Offers("claimButton")) {
            game.Game.Press("claimButton");
        } else {
            game.Game.Press("tapToOpenButton");
        }
    }
    EXPECT_FALSE(Find<ScreenMysteryBoxReward>(game.Game));
    EXPECT_EQ(game.Shown(Currencies::Coin), game.Wallet(Currencies::Coin));
    EXPECT_EQ(game.Shown(Currencies::Key), game.Wallet(Currencies::Key));
    game.Game.Step(30);
    EXPECT_THAT(saves.ReadProfile().PlayerLadderClaimed.value_or(std::vector<std::string>{}), Contains("level-10"));
    EXPECT_THAT(game.Game.Errors(), IsEmpty());
}

TEST(BoardUnlock, TheLevelFiveBoardOfTheLadderTurnsOnItsScreenWhoseCloseUnloadsIt) {
    SaveFolder saves;
    WriteClaimedUpTo(saves, 5);
    Rewards game(saves);
    ClaimTheWaitingStep(game.Game);
    ASSERT_TRUE(game.Game.Until([] { return Menu().IsShowing(Screens::BoardUnlockReward); }, 240));
    EXPECT_EQ(Find<ui::ScreenBoardUnlockReward>(game.Game)->ShownBoard(), DataTags::Boards::Ilko);
    EXPECT_TRUE(game.Game.Shared().Profile->PlayerBoardsProfile().IsBoardUnlocked(DataTags::Boards::Ilko));
    game.Game.Step(60);
    game.Game.Press("closeButton");
    game.Game.Step(5);
    EXPECT_FALSE(Find<ui::ScreenBoardUnlockReward>(game.Game));
    EXPECT_THAT(game.Game.Errors(), IsEmpty());
}

/// The box's draws from a game of this seed, after the contents screen has or has not shown the box.
std::vector<Reward> DrawAfter(bool showContents, std::vector<std::string>* texts = nullptr) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& profile) {
        profile.RiderProfiles->push_back(profile::RiderProfile{DataTags::Character::Kesper, 1, true, true});
    });
    Rewards game(saves, 11);
    const gamedata::MysteryBox box = *game.Get<economy::IMysteryBoxProvider>().TryGetMysteryBox(SuperBox);
    if (showContents) {
        auto context = std::make_shared<ui::ScreenMysteryBoxContentActivationContext>();
        context->MysteryBox = box;
        Menu().Show(Screens::MysteryBoxContents, context);
        EXPECT_TRUE(game.Game.Until([] { return Menu().IsShowing(Screens::MysteryBoxContents); }, 120));
        game.Game.Step(30);
        if (texts) {
            for (const auto& element : game.Game.Elements()) {
                texts->push_back(element.Text);
            }
            // Owned riders and boards are ticked, and only they.
            const auto& riders = game.Get<economy::IRiderService>();
            const auto& boards = game.Get<economy::IBoardService>();
            // The set lists its lower chance first: the boards' 45 before the riders' 55.
            std::vector<bool> owned;
            for (const DataTag board : boards.GetAllUnlockedBoardsForMysteryBox(SuperBox)) {
                owned.push_back(boards.IsBoardUnlocked(board));
            }
            for (const DataTag rider : riders.GetAllUnlockedRidersForMysteryBox(SuperBox)) {
                owned.push_back(riders.IsRiderUnlocked(rider));
            }
            std::vector<bool> ticked;
            for (const auto& portrait : Find<ui::ScreenMysteryBoxContent>(game.Game)
                                            ->Object()
                                            .GetComponentsInChildren<ui::MysteryRewardPortraitWidget>()) {
                ticked.push_back(portrait->IsTicked());
            }
            EXPECT_EQ(ticked, owned);
            EXPECT_THAT(owned, Contains(true)) << "the fixture owns one";
        }
        game.Game.Press("closeButton");
        EXPECT_TRUE(game.Game.Until([] { return !Menu().IsShowing(Screens::MysteryBoxContents); }, 30));
    }
    EXPECT_THAT(game.Game.Errors(), IsEmpty());
    const gamedata::MysteryBox& after = *game.Get<economy::IMysteryBoxProvider>().TryGetMysteryBox(SuperBox);
    return game.Get<economy::IMysteryBoxRewardProvider>().GetRewardsFromMysteryBox(after);
}

TEST(MysteryBoxContents, TheSuperBoxShowsItsTwoSetsAndShowingThemDoesNotChangeADraw) {
    std::vector<std::string> texts;
    const std::vector<Reward> shown = DrawAfter(true, &texts);
    for (const std::string_view text :
         {"Super box", "65% chance", "35% chance", "600-1200", "25-60", "3-5", "or", "and", "Coins", "Keys"}) {
        EXPECT_THAT(texts, Contains(std::string(text)));
    }
    const std::vector<Reward> unseen = DrawAfter(false);
    ASSERT_EQ(shown.size(), unseen.size());
    for (std::size_t index = 0; index < shown.size(); ++index) {
        EXPECT_EQ(shown[index].RewardType, unseen[index].RewardType);
        EXPECT_EQ(shown[index].Value, unseen[index].Value);
    }
}

TEST(MysteryBoxContents, RewardsThatMayEachComeAreJoinedByOrAndOneThatAlwaysComesByAnd) {
    SaveFolder saves;
    saves.WriteVeteran();
    Rewards game(saves);
    // Two of equal chance keep their order; the sure one comes last, after "and"; no jackpot, no jackpot set.
    auto context = std::make_shared<ui::ScreenMysteryBoxContentActivationContext>();
    context->MysteryBox = {.DataTag = DataTags::ShopProducts::MysteryBox_Regular,
                           .JackpotPercentage = 0,
                           .Rewards = {{Currencies::RiderToken, 20, 20, 100},
                                       {Currencies::Coin, 500, 500, 30},
                                       {Currencies::Key, 100, 250, 30}},
                           .JackpotRewards = {{Currencies::Coin, 1, 1, 100}}};
    Menu().Show(Screens::MysteryBoxContents, context);
    ASSERT_TRUE(game.Game.Until([] { return Menu().IsShowing(Screens::MysteryBoxContents); }, 120));
    game.Game.Step(30);
    std::vector<std::string> texts;
    for (const auto& element : game.Game.Elements()) {
        texts.push_back(element.Text);
    }
    const auto first = std::ranges::find(texts, "100% chance");
    ASSERT_NE(first, texts.end());
    EXPECT_THAT(std::vector(first, std::min(first + 9, texts.end())),
                ElementsAre("100% chance", "Coins", "500", "or", "Keys", "100-250", "and", "Rider tokens", "20"));
    EXPECT_THAT(texts, testing::Not(Contains("0% chance")));
    EXPECT_THAT(game.Game.Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel
