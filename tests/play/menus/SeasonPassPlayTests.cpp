/*
 * Plays the season pass from the outside: a save folder is filled, a game starts on it, taps go
 * in, and the outcome is read from the visible elements, the running game's profile and the save
 * on disk. The save has to be written before the game is built on it. Helpers open the pass
 * through home's entry and find a reward by its place beside the tier's number. The last test runs
 * the game as a process of its own and kills it, to show that a payment and its record reach the
 * disk together.
 */
#include "economy/rewards/CurrencyPresenter.h"
#include "economy/season/SeasonPassService.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Label.h"
#include "gamedata/DataTags.h"
#include "play/support/DriveProcess.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/home/ScreenMain.h"
#include "ui/screens/season/ScreenSeasonPass.h"

#include <gmock/gmock.h>

#include <csignal>
#include <thread>

namespace kestrel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
namespace Currencies = DataTags::Currencies;

/// The seasons' ids are their start dates in ticks.
const std::string FirstTracks = std::to_string(DateTime(2024, 1, 1, 10, 0, 0).Ticks());
// Begins 26 hours before the clock that the test of the season change sets (2 April 2027, 12:00),
// so that test starts inside this season.
const std::string HarborLights = std::to_string(DateTime(2027, 4, 1, 10, 0, 0).Ticks());

/// 420 points of the first season: tiers 1 and 2 (100 and 150 points) are passed and tier 3 is reached with 170 of
/// its 200, so its rewards and those below can be claimed.
void WriteSeason(const SaveFolder& saves, int level, std::optional<std::string> season = FirstTracks,
                 int points = 420) {
    // The callback moves `season` out of the parameter, so it can hand the id over just once. The
    // wallet is replaced as a whole: 1000 coins and 5 keys are what later sums start from, and
    // another currency found in a save was earned during the test. The list of claims starts
    // empty, so the tests can compare it in full.
    saves.WriteVeteran([&](profile::Profile& veteran) {
        veteran.Level = level;
        veteran.Wallet = {{{Currencies::Coin, 1000}, {Currencies::Key, 5}}};
        veteran.SeasonPass = {std::move(season), points, true, std::vector<std::string>()};
    });
}

// Reads the profile in the running game's memory. What has reached the disk is checked apart from
// this, through `saves.ReadProfile()`.
int Wallet(Play& game, DataTag currency) {
    return game.Shared().Profile->ShopProfile().GetOrAddCurrency(currency).Count;
}

// Null while the ui world holds no instance of the screen. The tests dereference the result
// directly, so they call this after `OpenSeasonPass`.
ui::ScreenSeasonPass* SeasonPass(const Play& game) {
    EcsWorld& ui = game.Systems().Worlds.ByName("ui");
    const Entity screen = ui.Filter<ui::UIScreenInstance<ui::ScreenSeasonPass>>().First();
    return screen == NoEntity ? nullptr : ui.Get<ui::UIScreenInstance<ui::ScreenSeasonPass>>(screen).Screen.Get();
}

// Asks the driver which screens are shown, whereas `SeasonPass` looks for a loaded instance.
bool ShowsSeasonPass(Play& game) {
    return std::ranges::count(game.Status().Screens, "ScreenSeasonPass") > 0;
}

/// Home's entry, by the title that it shows.
std::optional<VisibleElement> Entry(Play& game, std::string_view title) {
    for (const VisibleElement& element : game.Elements()) {
        if (element.Kind == "button" && element.Text == title) {
            return element;
        }
    }
    return std::nullopt;
}

// Taps where the element was when it was read and does not look it up again. An element kept from
// an earlier frame can thus be tapped although its button has changed since, which the test of
// double claims relies on.
void TapMiddle(Play& game, const VisibleElement& element) {
    game.Tap((element.Bounds.Min + element.Bounds.Max) / 2.0f);
}

// A failed ASSERT leaves just this helper, not the test that called it, so later errors in the
// same test can stem from a missing entry. The season's title is a parameter because home's entry
// is found by the title it shows.
void OpenSeasonPass(Play& game, std::string_view title = "First Tracks") {
    game.ReachHome();
    const std::optional<VisibleElement> entry = Entry(game, title);
    ASSERT_TRUE(entry) << "no entry for " << title;
    TapMiddle(game, *entry);
    game.Reach("ScreenSeasonPass", 120);
    game.Step(40);
}

/// The reward of that tier (from 0) on that track, as the player sees it: the button in the row of the tier's number,
/// left of it for the premium track and right of it for the free one.
VisibleElement Reward(Play& game, int tier, economy::SeasonTierRewardType type) {
    // One snapshot serves both searches, because the iterators point into it and the positions
    // must belong to the same frame.
    const std::vector<VisibleElement> elements = game.Elements();
    // The label counts from 1: tier 0 is looked up as "1".
    const auto number = std::ranges::find_if(elements, [&](const VisibleElement& element) {
        return element.Name == "tierLevelLabel" && element.Text == std::to_string(tier + 1);
    });
    if (number == elements.end()) {
        throw InvalidOperationException("tier " + std::to_string(tier) + " is not in view");
    }
    const Vec2 middle = (number->Bounds.Min + number->Bounds.Max) / 2.0f;
    // A button belongs to the row if its top and bottom enclose the label's middle. The side then
    // decides the track: a centre to the right of the label is the free reward, one to the left
    // the premium reward.
    const auto found = std::ranges::find_if(elements, [&](const VisibleElement& element) {
        const float x = (element.Bounds.Min.x + element.Bounds.Max.x) / 2;
        return element.Kind == "button" && element.Name == "button" && element.Bounds.Min.y < middle.y &&
               middle.y < element.Bounds.Max.y &&
               (type == economy::SeasonTierRewardType::Free ? x > middle.x : x < middle.x);
    });
    // Throwing ends the test with the tier's number in the message, where an empty result would
    // have to be checked by each caller.
    if (found == elements.end()) {
        throw InvalidOperationException("the reward of tier " + std::to_string(tier) + " is not in view");
    }
    return *found;
}

// False too when home is not loaded, so a false result alone does not prove that the mark is
// missing.
bool EntryMarked(Play& game) {
    EcsWorld& ui = game.Systems().Worlds.ByName("ui");
    const Entity home = ui.Filter<ui::UIScreenInstance<ui::ScreenMain>>().First();
    return home != NoEntity &&
           ui.Get<ui::UIScreenInstance<ui::ScreenMain>>(home).Screen->IsMarked(DataTags::Screens::SeasonPass);
}

TEST(SeasonPass, HomesEntryShowsTheSeasonAndItsTierAndOpensTheScreenFromTheUnlockLevel) {
    // The stored level counts from 0 while the text counts from 1: stored level 4 is shown to the
    // player as 5 and is still locked, and stored level 5 is the "level 6" that the entry asks
    // for.
    const struct {
        int level;
        bool opens;
    } cases[] = {{4, false}, {5, true}};
    for (const auto& [level, opens] : cases) {
        SaveFolder saves;
        WriteSeason(saves, level);
        Play game(saves);
        game.ReachHome();
        EXPECT_EQ(game.Text("title"), "First Tracks");
        EXPECT_EQ(game.Text("nextTierLevelLabel"), "3") << "the tier reached, where the screen's bar shows the next";
        EXPECT_EQ(game.Text("progressBarLabel"), "170 / 200");
        EXPECT_TRUE(EntryMarked(game)) << "rewards wait";

        const VisibleElement entry = Entry(game, "First Tracks").value();
        EXPECT_EQ(entry.Enabled, opens) << "greyed until the pass unlocks";
        EXPECT_EQ(game.Text("lockedText"), opens ? "" : "Unlocks at level 6") << "and says until when";
        TapMiddle(game, entry);
        // A fixed wait, not `Reach`, since in the locked case the screen must stay away and there
        // is nothing to wait for.
        game.Step(60);
        ASSERT_EQ(ShowsSeasonPass(game), opens) << "level " << level;
        if (opens) {
            EXPECT_EQ(game.Text("seasonTitleText"), "First Tracks");
            EXPECT_EQ(game.Text("nextTierLevelLabel"), "4");
            for (const std::string_view title : {"Kirrin", "Gold Rush", "500", "200"}) {
                EXPECT_TRUE(game.ShowsText(title)) << title;
            }
            game.Press("backButton");
            game.Step(30);
            EXPECT_FALSE(ShowsSeasonPass(game));
        }
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
}

TEST(SeasonPass, TheTiersShowHowFarThePlayerHasCome) {
    SaveFolder saves;
    WriteSeason(saves, 8);
    Play game(saves);
    OpenSeasonPass(game);
    // The third tier is the one reached, and its rail stands at one half although 170 of 200
    // points would be 0.85: the rail tells passed, reached and not reached apart, not the share of
    // points. Rewards are open up to and including the reached tier, on both tracks.
    const struct {
        int tier;
        float rail;
        bool open;
    } cases[] = {{0, 1, true}, {1, 1, true}, {2, 0.5f, true}, {3, 0, false}};
    for (const auto& [tier, rail, open] : cases) {
        const Ref<SceneObject> row = SeasonPass(game)->TierWidgets().at(tier)->Object().Find("Rail");
        EXPECT_FLOAT_EQ(row->GetComponent<Slider>()->Value(), rail) << "tier " << tier;
        for (const auto type : {economy::SeasonTierRewardType::Premium, economy::SeasonTierRewardType::Free}) {
            EXPECT_EQ(Reward(game, tier, type).Enabled, open) << "tier " << tier;
        }
    }
    EXPECT_EQ(SeasonPass(game)->TierWidgets().size(), 8u);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(SeasonPass, OnlyTheServersClockGivesAPlayerTheirFirstSeason) {
    SaveFolder saves;
    // No season id and no points: the profile of a player who has never been given a season.
    WriteSeason(saves, 8, std::nullopt, 0);
    {
        // The block ends the offline game before the next one starts on the same folder.
        Play offline(saves);
        offline.ReachHome();
        EXPECT_FALSE(offline.Find("title")) << "no season yet, no entry";
    }
    Play game(Play::Online(saves));
    game.ReachHome();
    EXPECT_TRUE(Entry(game, "First Tracks"));
    // Read from disk, so the season was stored and not merely shown.
    EXPECT_EQ(saves.ReadProfile().SeasonPass.Id, FirstTracks);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(SeasonPass, AClaimPaysOnceAndRecordsTheRewardOnce) {
    SaveFolder saves;
    WriteSeason(saves, 8);
    Play game(saves);
    OpenSeasonPass(game);
    // The balance before the claim is the base for the checks below, so they test the difference
    // of 200.
    const int coins = Wallet(game, Currencies::Coin);
    const VisibleElement reward = Reward(game, 0, economy::SeasonTierRewardType::Free);
    ASSERT_TRUE(reward.Enabled);
    EXPECT_EQ(reward.Text, "200");

    TapMiddle(game, reward);
    game.Step();
    // The same spot one frame later, before the reward screen is awaited. A claim that stayed open
    // until that screen came would pay 400 here and record the reward twice.
    TapMiddle(game, reward);
    game.Reach("ScreenReward", 60);
    EXPECT_EQ(Wallet(game, Currencies::Coin), coins + 200);
    EXPECT_THAT(*saves.ReadProfile().SeasonPass.ClaimedRewards, ElementsAre("first_tracks-1-free"))
        << "written at once";

    // The reward screen's coins fly into the bar, and the pass rebuilds itself once it has gone.
    while (std::ranges::count(game.Status().Screens, "ScreenReward") > 0 && game.Status().Frame < 3000) {
        // Taps the middle of a 540 x 960 screen to move the reward screen along. The limit on
        // frames ends the loop if the screen never goes, and the checks below then fail instead of
        // the test hanging.
        game.Tap({270, 480});
        game.Step(60);
    }
    game.Step(60);
    // The presenter keeps an amount of its own for the bar, which may trail the wallet while coins
    // fly, so it is compared once the animation is over.
    EXPECT_EQ(economy::CurrencyPresenter::ReadCurrency(Currencies::Coin, *game.Shared().Profile), coins + 200)
        << "the bar equals the wallet";
    // Looked up anew because `reward` still holds the state from before the claim, with `Enabled`
    // true.
    const VisibleElement claimed = Reward(game, 0, economy::SeasonTierRewardType::Free);
    EXPECT_FALSE(claimed.Enabled);
    TapMiddle(game, claimed);
    game.Step(60);
    EXPECT_EQ(Wallet(game, Currencies::Coin), coins + 200);
    EXPECT_THAT(*saves.ReadProfile().SeasonPass.ClaimedRewards, ElementsAre("first_tracks-1-free"));

    // The premium reward of the same tier pays as the free one did.
    const int keys = Wallet(game, Currencies::Key);
    // Tier index 1 is recorded as "first_tracks-2-premium": the records count tiers from 1, like
    // the labels.
    TapMiddle(game, Reward(game, 1, economy::SeasonTierRewardType::Premium));
    game.Step(30);
    EXPECT_EQ(Wallet(game, Currencies::Key), keys + 3);
    EXPECT_THAT(*saves.ReadProfile().SeasonPass.ClaimedRewards,
                UnorderedElementsAre("first_tracks-1-free", "first_tracks-2-premium"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(SeasonPass, ABoxIsOpenedAndItsContentsWrittenWithTheClaim) {
    SaveFolder saves;
    WriteSeason(saves, 8);
    Play game(saves);
    OpenSeasonPass(game);
    TapMiddle(game, Reward(game, 2, economy::SeasonTierRewardType::Premium));
    // A single frame, then the save is read, before the box's own screen is awaited. Contents
    // written only when that screen opens would be missing here.
    game.Step();
    const profile::Profile stored = saves.ReadProfile();
    EXPECT_THAT(*stored.SeasonPass.ClaimedRewards, ElementsAre("first_tracks-3-premium"));
    // Counts kinds of currency, not amounts. The save began with coins and keys alone, so whatever
    // else has a positive count came out of the box.
    const int tokens = std::ranges::count_if(*stored.Wallet, [](const profile::CurrencyPair& pair) {
        return pair.DataTag != Currencies::Coin && pair.DataTag != Currencies::Key && pair.Count > 0;
    });
    EXPECT_GT(tokens, 0) << "the box's tokens are in the same write as the claim";
    game.Reach("ScreenMysteryBoxReward", 120);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(SeasonPass, PastTheSeasonsEndTheNextSeasonBeginsAndIsStored) {
    SaveFolder saves;
    WriteSeason(saves, 8);
    drive::DriverOptions options = Play::Online(saves);
    // Set before the game is built, so the start itself already sees the later date.
    options.Clock = DateTime(2027, 4, 2, 12, 0, 0, DateTimeKind::Utc);
    Play game(options);
    OpenSeasonPass(game, "Harbor Lights");
    const profile::SeasonPassProfile stored = saves.ReadProfile().SeasonPass;
    EXPECT_EQ(stored.Id, HarborLights);
    // The 420 points of the old season do not carry over.
    EXPECT_EQ(stored.Points, 0);
    EXPECT_EQ(game.Text("seasonTitleText"), "Harbor Lights");
    // From 2 April 12:00 to 1 October 10:00 is 182 days less 2 hours, or 181d 22h. The time played
    // before the text is read takes it just below that, hence 21h.
    EXPECT_THAT(game.Text("refreshTimerText"), HasSubstr("181d 21h")) << "until the next season, 1 October at 10:00";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(SeasonPass, OfflineTheCountdownShowsTheOfflineMarkAndClaimsStillWork) {
    SaveFolder saves;
    WriteSeason(saves, 8);
    Play game(saves);
    OpenSeasonPass(game);
    const Ref<SceneObject> time = SeasonPass(game)->Object().Find("Safe/Timer/Time");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->GetComponent<Label>()->Text(), R"(<sprite name="offline">)");
    TapMiddle(game, Reward(game, 0, economy::SeasonTierRewardType::Premium));
    game.Step(30);
    // The 1000 coins of the prepared save plus the 500 of the first premium reward.
    EXPECT_EQ(Wallet(game, Currencies::Coin), 1500);
    EXPECT_THAT(*saves.ReadProfile().SeasonPass.ClaimedRewards, ElementsAre("first_tracks-1-premium"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel

namespace kestrel {
namespace {

/// Opens the season pass at 540 x 960 and taps the free reward of tier 1 (200 coins), then plays on until it is
/// killed.
constexpr std::string_view ClaimScript = "until Home 1200\n"
                                         "step 200\n"
                                         "tap 100 370\n"
                                         "step 60\n"
                                         "tap 395 880\n"
                                         "step 1\n"
                                         "step 1000000\n";

// SIGKILL cannot be caught, so the game gets no chance to finish or flush a write. Whatever moment
// it hits, the save must hold either neither the coins nor the record, or both.
TEST(SeasonPass, AGameKilledRightAfterAClaimKeepsTheRewardAndItsRecordTogether) {
    bool sawClaim = false;
    // Growing delays let the kill fall at different points around the write. Each run has a folder
    // of its own, so no claim carries over.
    for (const int delay : {0, 1, 2, 4, 8, 16}) {
        SaveFolder saves;
        WriteSeason(saves, 8);
        // The script has seven commands. The last steps a million frames, which keeps the process
        // busy playing when the signal arrives.
        ChildProcess game = StartDriveProcess(saves, ClaimScript);
        // The sixth answer comes once the frame that hands out the tap has run.
        ASSERT_TRUE(AwaitAnswers(game, 6)) << game.ErrorOutput();
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        game.Signal(SIGKILL);
        // 128 plus the signal's number shows that the kill ended the game. Another code would mean
        // that it had stopped by itself.
        ASSERT_EQ(game.Wait(), 128 + SIGKILL);

        const profile::Profile stored = saves.ReadProfile();
        const auto coins = std::ranges::find(*stored.Wallet, Currencies::Coin, &profile::CurrencyPair::DataTag);
        // A wallet without a coin entry counts as 0, which matches neither allowed outcome and so
        // fails below.
        const int paid = coins == stored.Wallet->end() ? 0 : coins->Count.Value();
        // A missing list and an empty one both mean that nothing was claimed.
        const bool claimed = stored.SeasonPass.ClaimedRewards && !stored.SeasonPass.ClaimedRewards->empty();
        EXPECT_TRUE((!claimed && paid == 1000) || (claimed && paid == 1200))
            << paid << " coins, claimed " << claimed << ", after " << delay << " ms";
        if (claimed) {
            EXPECT_THAT(*stored.SeasonPass.ClaimedRewards, ElementsAre("first_tracks-1-free"));
        }
        sawClaim = sawClaim || claimed;
    }
    // Without this the test would also pass if no run got as far as claiming, since 1000 coins and
    // no record is an allowed outcome.
    EXPECT_TRUE(sawClaim) << "the tap never claimed the reward";
}

} // namespace
} // namespace kestrel
