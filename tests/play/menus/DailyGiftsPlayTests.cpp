/*
 * Plays the daily gifts screen from home: watching videos for its slots, refreshing the gifts,
 * losing the connection and passing the refresh hour. The helpers build on each other: OpenGifts
 * shows the screen, MiddleOfSlot finds a slot by its place from the left, WatchForSlot taps it and
 * sees the video through, and BackToGifts clears the reward screen that follows. Outcomes are
 * compared in several places that can differ for a while: the profile in memory, the saved file,
 * the state of the slot widgets and the amount in the top bar.
 */
#include "ads/library/AdManager.h"
#include "drive/Commands.h"
#include "economy/rewards/CurrencyPresenter.h"
#include "engine/assets/Assets.h"
#include "engine/canvas/layout/UIRect.h"
#include "engine/scene/Scene.h"
#include "gamedata/Currencies.h"
#include "play/support/Play.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/library/UILayouts.h"
#include "ui/screens/home/gifts/ScreenDailyAdRewards.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using testing::IsEmpty;
using ui::AdSlotWidget;
using ui::ScreenDailyAdRewards;

using Prepare = std::function<void(startup::Game&)>;

// The behaviour is pasted into the JSON as it stands, so it must be a complete JSON value. It is
// captured by copy, which lets the returned function outlive the caller's string.
Prepare Videos(const std::string& behaviour) {
    return [behaviour](startup::Game&) {
        PerGame<Assets>().Files.Add("AdSystem/SimulatedAds.json",
                                    R"({"extends": "AdSystem/SimulatedAds", "rewardedAdRequestConfig": )" + behaviour +
                                        "}");
    };
}

// Gives null while no such screen exists. The tests ask again after each change rather than keep
// the pointer, which does not keep the screen alive.
ScreenDailyAdRewards* Gifts(Play& game) {
    EcsWorld& ui = game.Systems().Worlds.ByName("ui");
    const Entity screen = ui.Filter<ui::UIScreenInstance<ScreenDailyAdRewards>>().First();
    return screen == NoEntity ? nullptr : ui.Get<ui::UIScreenInstance<ScreenDailyAdRewards>>(screen).Screen.Get();
}

void OpenGifts(Play& game) {
    game.ReachHome();
    game.Press("btnDailyAdRewards");
    game.Reach("ScreenDailyAdRewards");
    game.Step(30);
}

const profile::PlayerDailyAdRewardsProfile& Stored(Play& game) {
    return game.Shared().Profile->DailyAdRewardsProfile();
}

// The profile's own count. The top bar goes by CurrencyPresenter::ReadCurrency, which stays behind
// this one while a gift is being presented.
int Wallet(Play& game, DataTag currency) {
    return game.Shared().Profile->ShopProfile().GetOrAddCurrency(currency).Count;
}

/// The texts of the labels of that name, from left to right.
std::vector<std::string> TextsInARow(Play& game, std::string_view name) {
    std::vector<VisibleElement> labels;
    std::ranges::copy_if(game.Elements(), std::back_inserter(labels),
                         [&](const VisibleElement& element) { return element.Name == name; });
    std::ranges::sort(labels, {}, [](const VisibleElement& label) { return label.Bounds.Min.x; });
    std::vector<std::string> texts;
    for (const VisibleElement& label : labels) {
        texts.push_back(label.Text);
    }
    return texts;
}

/// The slots' buttons that can be pressed, from left to right.
std::vector<VisibleElement> OfferedSlots(Play& game) {
    std::vector<VisibleElement> slots;
    for (const VisibleElement& element : game.Elements()) {
        if (element.Name == "claimRewardButton" && element.Enabled) {
            slots.push_back(element);
        }
    }
    // Sorting by the left edge makes index 0 the leftmost slot, whatever order the elements come
    // in.
    std::ranges::sort(slots, {}, [](const VisibleElement& slot) { return slot.Bounds.Min.x; });
    return slots;
}

// The number is a position among the enabled buttons, not a slot's identity. Claimed slots have to
// stay enabled for it to hold: the refresh test claims 0, 1 and 2 in turn, and if each left the
// list, asking for 2 would find one button and throw.
Vec2 MiddleOfSlot(Play& game, int slot) {
    const std::vector<VisibleElement> slots = OfferedSlots(game);
    if (slot >= std::ssize(slots)) {
        throw InvalidOperationException("The gift slot " + std::to_string(slot) + " is not shown");
    }
    return (slots[slot].Bounds.Min + slots[slot].Bounds.Max) / 2.0f;
}

/// Waits for the video, lets it run to its end and closes it as the stand-in's player does.
void SitThroughVideo(Play& game) {
    // A failure here leaves only this helper; the calling test runs on with the failure recorded.
    ASSERT_TRUE(game.Until([] { return ads::AdManager::Instance().IsAdPlaying(); }, 600));
    game.Step(360);
    game.Key("Left Ctrl");
    game.Until([] { return !ads::AdManager::Instance().IsAdPlaying(); }, 300);
    game.Step(30);
}

/// Taps the slot, twice in a row as an impatient player does, and sits through the video to its end.
void WatchForSlot(Play& game, int slot) {
    // Worked out once for both taps, so the second does not depend on what the first did to the
    // buttons.
    const Vec2 middle = MiddleOfSlot(game, slot);
    game.Tap(middle);
    game.Tap(middle);
    SitThroughVideo(game);
}

/// Taps through the screen that presents the rewards, until the gifts are in front again.
void BackToGifts(Play& game) {
    // The limit of 20 keeps a reward screen that will not close from holding the test forever.
    // With no such screen up, nothing is tapped.
    for (int taps = 0; taps < 20 && game.Shows("ScreenMysteryBoxReward"); ++taps) {
        game.Tap({270, 480});
        game.Step(40);
    }
    game.Step(30);
}

TEST(DailyGifts, AWatchedVideoPaysItsSlotOnceAndTheSlotReadsClaimed) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play game(Play::Online(saves));
    OpenGifts(game);
    ASSERT_EQ(Gifts(game)->Slots().size(), 3u);
    EXPECT_EQ(OfferedSlots(game).size(), 3u);
    // Tokens show beside their picture, anything else as a plain amount.
    const profile::DailyAdReward second = Stored(game).GetRewards()->at(1);
    const DataTag secondBase = gamedata::Currencies::GetBaseCurrencyOrDefault(second.RewardType);
    if (secondBase == DataTags::Currencies::RiderToken || secondBase == DataTags::Currencies::BoardToken) {
        EXPECT_THAT(TextsInARow(game, "tokenAmount"), testing::ElementsAre(std::to_string(second.RewardValue)));
    }
    // Copied, so that its value and type stay at hand after the claim changes the stored gift.
    const profile::DailyAdReward gift = Stored(game).GetRewards()->at(0);
    ASSERT_FALSE(TextsInARow(game, "currencyAmount").empty());
    EXPECT_EQ(TextsInARow(game, "currencyAmount")[0], std::to_string(gift.RewardValue));
    // The coin counts below mean something only if this gift pays coins.
    ASSERT_EQ(gift.RewardType, DataTags::Currencies::Coin);
    // Taken before the video. From 1000 coins and a gift of 200, the wallet must read 1200 after
    // both taps, while the top bar reads 1000 until the reward screen is tapped away.
    const int coins = Wallet(game, DataTags::Currencies::Coin);

    WatchForSlot(game, 0);
    EXPECT_TRUE(Stored(game).GetRewards()->at(0).Claimed);
    EXPECT_EQ(Wallet(game, DataTags::Currencies::Coin), coins + gift.RewardValue) << "paid once for two taps";
    // The gift is presented on the rewards screen, and the bar waits for it to fly in.
    EXPECT_TRUE(game.Shows("ScreenMysteryBoxReward"));
    EXPECT_EQ(economy::CurrencyPresenter::ReadCurrency(DataTags::Currencies::Coin, *game.Shared().Profile), coins);
    BackToGifts(game);
    EXPECT_FALSE(game.Shows("ScreenMysteryBoxReward"));
    EXPECT_EQ(economy::CurrencyPresenter::ReadCurrency(DataTags::Currencies::Coin, *game.Shared().Profile),
              coins + gift.RewardValue)
        << "the top bar ends equal to the wallet";
    EXPECT_EQ(Gifts(game)->Slots().at(0)->CurrentState(), AdSlotWidget::State::Claimed);
    EXPECT_TRUE(game.ShowsText("Claimed"));
    // Read from the save folder, to show that the claim was written out and not only held in
    // memory.
    EXPECT_TRUE(saves.ReadProfile().DailyAdRewards->at(0).Claimed);

    // A claimed slot takes no more videos.
    game.Tap(MiddleOfSlot(game, 0));
    game.Step(120);
    EXPECT_FALSE(ads::AdManager::Instance().IsAdPlaying());
    EXPECT_EQ(Wallet(game, DataTags::Currencies::Coin), coins + gift.RewardValue);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(DailyGifts, TwoRefreshesAreOfferedAndThenTheDayIsDoneUntilTheNextRefreshHour) {
    SaveFolder saves;
    saves.WriteVeteran();
    {
        Play game(Play::Online(saves));
        OpenGifts(game);
        // Three rounds of three slots make nine gift videos, with a refresh after rounds 0 and 1
        // and none after round 2. The refresh count equals the round's number until the next
        // refresh is watched.
        for (int round = 0; round < 3; ++round) {
            for (int slot = 0; slot < 3; ++slot) {
                WatchForSlot(game, slot);
                BackToGifts(game);
            }
            EXPECT_EQ(Stored(game).GetDailyRefreshAmount(), round);
            if (round < 2) {
                ASSERT_TRUE(game.Offers("refreshWithAdsButton")) << round;
                const std::optional<VisibleElement> hint = game.Find("Hint");
                ASSERT_TRUE(hint);
                // These bounds grow downwards, so a larger y lies lower on the screen.
                EXPECT_GT(game.Find("refreshWithAdsButton")->Bounds.Min.y, hint->Bounds.Max.y)
                    << "the offer under the hint";
                EXPECT_FALSE(game.ShowsText("All claimed! Come back tomorrow for new gifts."));
                game.Press("refreshWithAdsButton");
                SitThroughVideo(game);
                EXPECT_EQ(Stored(game).GetDailyRefreshAmount(), round + 1);
                EXPECT_EQ(OfferedSlots(game).size(), 3u);
                EXPECT_FALSE(game.Find("refreshWithAdsButton")) << "hidden until every new gift is claimed";
            }
        }
        EXPECT_FALSE(game.Find("refreshWithAdsButton"));
        EXPECT_TRUE(game.ShowsText("All claimed! Come back tomorrow for new gifts."));
        EXPECT_THAT(game.Errors(), IsEmpty());
    }

    // The shipped gifts refresh at six in the morning, by the servers' clock.
    drive::DriverOptions nextDay = Play::Online(saves);
    // An hour past the refresh hour, so the gifts saved as claimed are due for replacement and the
    // refresh count for a return to 0.
    nextDay.Clock = DateTime(2026, 12, 2, 7, 0, 0, DateTimeKind::Utc);
    Play game(nextDay);
    OpenGifts(game);
    const profile::PlayerDailyAdRewardsProfile& gifts = Stored(game);
    EXPECT_EQ(gifts.GetDailyRefreshAmount(), 0);
    ASSERT_EQ(gifts.GetRewards()->size(), 3u);
    for (const profile::DailyAdReward& gift : *gifts.GetRewards()) {
        EXPECT_FALSE(gift.Claimed);
    }
    EXPECT_EQ(OfferedSlots(game).size(), 3u);
}

TEST(DailyGifts, TheCardEndsJustBelowTheHintAtEverySize) {
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 2400), glm::ivec2(768, 1024)}) {
        SaveFolder saves;
        saves.WriteVeteran();
        drive::DriverOptions options = Play::Options(saves);
        options.Size = size;
        Play game(options);
        OpenGifts(game);
        const std::optional<VisibleElement> hint = game.Find("Hint");
        ASSERT_TRUE(hint) << size.x << "x" << size.y;
        const SceneObject& card = *Gifts(game)->Object().Find("Card");
        // The card's local rectangle is brought into the same screen coordinates as the bounds of
        // the hint.
        const Box2 cardRect = ToScreenOf(card).BoundsOf(LocalRectOf(card));
        // With a hint 40 pixels tall whose lower edge is at 700, the card has to end between 700
        // and 760.
        const float below = cardRect.Max.y - hint->Bounds.Max.y;
        EXPECT_GT(below, 0) << size.x << "x" << size.y;
        EXPECT_LT(below, 1.5f * hint->Bounds.Size().y)
            << "no empty space below the hint at " << size.x << "x" << size.y;
    }
}

TEST(DailyGifts, AFailedVideoExplainsItselfAndLeavesTheSlotUnclaimed) {
    // Two ways to get no reward: a watch that fails at a rate of 1, and adverts that are never
    // available. Both have to end in a notice with nothing paid.
    for (const char* behaviour : {R"({"watchFailureRate": 1})", R"({"adAvailability": "Never"})"}) {
        SaveFolder saves;
        saves.WriteVeteran();
        Play game(Play::Online(saves), Videos(behaviour));
        OpenGifts(game);
        const int coins = Wallet(game, DataTags::Currencies::Coin);
        game.Tap(MiddleOfSlot(game, 0));
        game.Press("buttonContinue", 1500);
        EXPECT_FALSE(Stored(game).GetRewards()->at(0).Claimed) << behaviour;
        EXPECT_EQ(Wallet(game, DataTags::Currencies::Coin), coins) << behaviour;
        game.Step(30);
        EXPECT_EQ(OfferedSlots(game).size(), 3u) << behaviour << ": the slot takes a tap again";
    }
}

TEST(DailyGifts, OfflineASlotTapExplainsAndClaimsNothing) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play game(Play::Online(saves));
    OpenGifts(game);
    drive::Commands commands(game);
    ASSERT_FALSE(commands.Execute("network off")["online"].AsBool());
    const int coins = Wallet(game, DataTags::Currencies::Coin);

    game.Tap(MiddleOfSlot(game, 1));
    game.Step(30);
    EXPECT_TRUE(game.ShowsText("You're offline"));
    // The notice is closed twice, by Escape here and by its own button further down, and a second
    // tap on the slot has to bring it up again in between.
    game.Key("Escape");
    game.Step(30);
    EXPECT_FALSE(game.ShowsText("You're offline")) << "the back action closes the notice as its button does";
    EXPECT_TRUE(game.Shows("ScreenDailyAdRewards"));

    game.Tap(MiddleOfSlot(game, 1));
    game.Step(30);
    EXPECT_TRUE(game.ShowsText("You're offline"));
    EXPECT_EQ(Gifts(game)->Slots().at(1)->CurrentState(), AdSlotWidget::State::Offline);
    game.Press("buttonContinue");
    // A long wait with the notice gone, so that a video held back until then would be noticed.
    game.Step(600);
    EXPECT_FALSE(ads::AdManager::Instance().IsAdPlaying());
    EXPECT_FALSE(Stored(game).GetRewards()->at(1).Claimed);
    EXPECT_EQ(Wallet(game, DataTags::Currencies::Coin), coins);

    // Home still works, and the slots are ready again once the connection is back.
    game.Press("closeButton");
    game.Step(30);
    EXPECT_FALSE(game.Shows("ScreenDailyAdRewards"));
    ASSERT_TRUE(commands.Execute("network on")["online"].AsBool());
    game.Press("btnDailyAdRewards");
    game.Step(30);
    EXPECT_EQ(Gifts(game)->Slots().at(1)->CurrentState(), AdSlotWidget::State::ReadyToClaim);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(DailyGifts, TheNextDaysGiftsReplaceTheSlotsWhileTheScreenIsOpen) {
    SaveFolder saves;
    saves.WriteVeteran();
    drive::DriverOptions lateNight = Play::Online(saves);
    // Ninety seconds before six. The first gift is watched and claimed before the hour, and the
    // wait below then allows up to 9000 steps for it to come.
    lateNight.Clock = DateTime(2026, 12, 2, 5, 58, 30, DateTimeKind::Utc);
    Play game(lateNight);
    OpenGifts(game);
    WatchForSlot(game, 0);
    BackToGifts(game);
    ASSERT_TRUE(Stored(game).GetRewards()->at(0).Claimed);
    ASSERT_EQ(Gifts(game)->Slots().at(0)->CurrentState(), AdSlotWidget::State::Claimed);

    // The refresh hour comes while the player looks at the slots.
    ASSERT_TRUE(game.Until([&] { return !Stored(game).GetRewards()->at(0).Claimed; }, 150 * 60));
    // The profile has already changed at this point; the two steps let the open screen catch up
    // with it.
    game.Step(2);
    EXPECT_EQ(Gifts(game)->Slots().size(), 3u);
    EXPECT_EQ(Gifts(game)->Slots().at(0)->CurrentState(), AdSlotWidget::State::ReadyToClaim);
    EXPECT_EQ(OfferedSlots(game).size(), 3u);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(DailyGifts, EveryShowingMakesItsSlotsAndEveryCloseTakesThemAway) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play game(saves);
    OpenGifts(game);
    // One opening and closing comes before the count, so that objects made once and kept after the
    // first showing are part of the baseline.
    game.Press("closeButton");
    game.Step(30);
    const int objects = PerGame<Scene>().ObjectCount();

    for (int round = 0; round < 20; ++round) {
        game.Press("btnDailyAdRewards");
        game.Step(5);
        EXPECT_EQ(Gifts(game)->Slots().size(), 3u);
        game.Press("closeButton");
        game.Step(5);
    }
    game.Step(30);
    EXPECT_FALSE(game.Shows("ScreenDailyAdRewards"));
    // If the slots stayed behind, 20 rounds of three would leave at least 60 objects over.
    EXPECT_EQ(PerGame<Scene>().ObjectCount(), objects);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel
