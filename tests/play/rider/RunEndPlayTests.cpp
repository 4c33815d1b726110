/*
 * Follows a run from its crash or its end to the saved profile: who may revive and at what price,
 * what is credited, and that it is credited once. The tests mostly share one track whose coins and
 * key lie before the first wall, so the totals are known in advance. Press may come straight after
 * the start, as it plays on until the button is there. Where the save matters, the game is closed
 * by the end of a block before the folder is read or opened by a second game.
 */
#include "play/support/FixtureRun.h"
#include "profile/PlayerProfile.h"
#include "run/flow/SharedData.h"

namespace kestrel::run {
namespace {

using testing::IsEmpty;

/// Five coins, a key, and a wall at 60 m and at 160 m.
const FixtureTrack Walls{{
    {"Coins", R"("z": 15, "count": 5)"},
    {"Pickup", R"("tag": "PickupKey", "z": 35)"},
    TrackPiece::Train(60, 0, 2),
    TrackPiece::Train(160),
}};

struct RunEnd : testing::Test {
    RunEnd() {
        // With an empty wallet, the coins and keys found later are exactly those of the run, and
        // no revive can be paid from earlier savings.
        saves.WriteVeteran([](profile::Profile& penniless) { penniless.Wallet->clear(); });
    }

    /// Finished runs, coins and keys.
    static std::tuple<int, int, int> Totals(profile::PlayerProfile& player) {
        return {player.ProgressionProfile().Runs(), player.CurrencyProfile().Coins(), player.CurrencyProfile().Keys()};
    }
    // Starts a second game on the folder and plays to the home screen, so it sees what was stored
    // together with whatever the start itself still credits.
    static std::tuple<int, int, int> TotalsAtNextStart(const SaveFolder& folder) {
        Play game(folder);
        game.ReachHome();
        return Totals(*game.Shared().Profile);
    }

    SaveFolder saves;
};

TEST_F(RunEnd, ADeclinedReviveCreditsTheRunExactlyOnce) {
    {
        FixtureRun game(saves, Walls);
        game.Reach("ScreenRevive");
        game.Press("tapToContinue");
        game.Reach("RunOver");
        // Losing and regaining the focus on the result screen gives the game another occasion to
        // save, which must not credit the run again.
        game.Focus(false);
        game.Focus(true);
        game.Press("continueButton");
        game.Reach("Home");
        // The save already holds one finished run, so this one makes 2. The five coins and the key
        // all lie before the wall at 60.
        EXPECT_EQ(Totals(*game.Shared().Profile), std::tuple(2, 5, 1));
        EXPECT_EQ(game.Shared().Profile->ProgressionProfile().CurrentCharacterHighscore(), game.Shared().Run.Score);
        EXPECT_NEAR(game.Shared().Run.DistanceRan, 60, 1);
        EXPECT_EQ(game.Shared().Profile->ProgressionProfile().XP(), 3);
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
    EXPECT_EQ(TotalsAtNextStart(saves), std::tuple(2, 5, 1));
}

TEST_F(RunEnd, BouncesAndStompsAtTheLargestCountStayThereThroughTheRunAndTheSave) {
    constexpr int Most = std::numeric_limits<int>::max();
    // Two bounces off tarps and two stomps into caches, from the stored counts.
    for (const auto& [before, after] : {std::pair(0, 2), std::pair(Most - 1, Most)}) {
        saves.WriteVeteran([before](profile::Profile& veteran) {
            veteran.BouncedTimes = before;
            veteran.StompedTimes = before;
        });
        {
            FixtureRun game(saves, {{TrackPiece::Object("Stomp_Tarp_Normal", 40),
                                     TrackPiece::Object("Stomp_Tarp_Normal", 80),
                                     {"Pickup", R"("tag": "Stomp_StompPoint_Coins", "z": 130)"},
                                     {"Pickup", R"("tag": "Stomp_StompPoint_Coins", "z": 170)"},
                                     TrackPiece::Train(240)}});
            for (const float tarp : {40.0f, 80.0f}) {
                // A dive is a jump followed by Down: for the tarp at 40 the swipes come at 35 and
                // 43. The caches below need other distances, so the one at 130 gets them at 121
                // and 126.
                game.SwipeAt(tarp - 5, "Up");
                game.SwipeAt(tarp + 3, "Down");
            }
            for (const float cache : {130.0f, 170.0f}) {
                game.SwipeAt(cache - 9, "Up");
                game.SwipeAt(cache - 4, "Down");
            }
            game.Reach("ScreenRevive");
            EXPECT_EQ(game.Shared().Run.BouncedTimes, after) << before;
            EXPECT_EQ(game.Shared().Run.StompedTimes, after) << before;
            game.Press("tapToContinue");
            game.Reach("RunOver");
            EXPECT_THAT(game.Errors(), IsEmpty());
        }
        // Read from the folder once the game is gone, so this tests the stored numbers and not
        // those in memory.
        const profile::Profile stored = saves.ReadProfile();
        EXPECT_EQ(stored.BouncedTimes, after) << before;
        EXPECT_EQ(stored.StompedTimes, after) << before;
    }
    // The last pass has left the largest counts in the folder, and these must also survive being
    // read in again.
    Play next(saves);
    next.ReachHome();
    EXPECT_EQ(next.Shared().Profile->ProgressionProfile().BouncedTimes(), Most) << "as read at the next start";
    EXPECT_EQ(next.Shared().Profile->ProgressionProfile().StompedTimes(), Most);
}

TEST_F(RunEnd, EvenTheShortestFirstRunEarnsALevel) {
    // Replaces the save of the fixture, because only a profile without finished runs makes this
    // the first one.
    saves.WriteVeteran([](profile::Profile& newcomer) { newcomer.Runs = 0; });
    FixtureRun game(saves, Walls);
    game.Press("tapToContinue");
    game.Press("continueButton");
    EXPECT_TRUE(game.Until("ScreenLevelUp", 600));
}

TEST_F(RunEnd, AKeyOfThisRunBuysOneRevive) {
    FixtureRun game(saves, Walls);
    // The wallet was empty at the start, so the key picked up at 35 pays for this revive.
    game.Press("reviveWithKeysButton");
    ASSERT_TRUE(game.Until([&] { return game.Feet().z > 100; }, 600));
    EXPECT_FALSE(game.Shows("ScreenRevive"));
    EXPECT_EQ(game.Shared().Run.DeathCount, 1);

    // At the wall at 160 the button is pressed again without a key, and he must remain dying. The
    // key count of 0 in the totals below confirms that the first revive was paid for.
    game.Press("reviveWithKeysButton");
    game.Step(120);
    EXPECT_TRUE(game.Held<Dying>()) << "no key is left";
    game.Press("tapToContinue");
    game.Reach("RunOver");
    EXPECT_EQ(Totals(*game.Shared().Profile), std::tuple(2, 5, 0));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_F(RunEnd, AnAdvertBuysOneReviveAndTheRunWaitsForItsCountdown) {
    FixtureRun game(Play::Online(saves), Walls);
    game.Press("reviveWithAdsButton");
    game.Step(400);
    game.Tap({270, 480});
    ASSERT_TRUE(game.Until([&] { return game.Shared().Run.RevivedWithAdsTimes == 1; }, 1200));
    // The rider is alive again, but the game stays paused while the countdown runs, so both have
    // to be checked.
    game.Step(150);
    EXPECT_FALSE(game.Held<Dying>());
    EXPECT_TRUE(game.Shared().Time.Paused);

    ASSERT_TRUE(game.RunTo(100));
    EXPECT_FALSE(game.Shows("ScreenRevive"));
    game.Reach("ScreenRevive");
    game.Step(90);
    // Finding the other button first shows that the offer is on the screen, so the missing advert
    // button is not merely late.
    EXPECT_TRUE(game.Find("reviveWithKeysButton"));
    EXPECT_FALSE(game.Find("reviveWithAdsButton"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_F(RunEnd, AReviveFromTheWaterEndsOnSolidGround) {
    // The rider meets the water at about 66 m.
    const std::pair<const char*, const char*> piers[] = {
        {"beside a pier", R"("lane": 1, "z": 60)"},
        {"against its head", R"("z": 65.5)"},
        {"just short of it", R"("z": 68)"},
    };
    for (const auto& [name, place] : piers) {
        // The fixture's save has no money, so this one supplies the key for the revive and also
        // gives each pier the same start.
        saves.WriteVeteran();
        // The place completes the JSON fields begun here. With z 60 the three pieces stand at 60,
        // 90 and 120.
        FixtureRun game(
            saves, {{{"Row", std::string(R"("tag": "Level_Base_Lane", "count": 3, "step": 30, )") + place}}, true});
        game.Press("reviveWithKeysButton");
        // Getting past 170 with a single death shows that the revive put him on ground that
        // carries him on, not back into the water.
        EXPECT_TRUE(game.Until([&] { return game.Feet().z > 170; }, 900)) << name;
        EXPECT_EQ(game.Shared().Run.DeathCount, 1) << name;
        EXPECT_THAT(game.Errors(), IsEmpty()) << name;
    }
}

TEST_F(RunEnd, LosingFocusPausesUntilTheCountdownHasRun) {
    FixtureRun game(saves, Walls);
    game.RunTo(10);
    game.Focus(false);
    game.Step(3);
    const Vec3 paused = game.Feet();
    game.Focus(true);
    // Pressed while the game is paused, this key must be dropped. The check for x 0 at the end
    // would catch a swipe that was kept for later.
    game.Key("Left");
    game.Press("resumeGame");
    // 150 frames after the button he must not have moved at all. Another 60 have to be enough for
    // the countdown to end and the run to go on.
    game.Step(150);
    EXPECT_EQ(game.Feet(), paused);

    game.Step(60);
    EXPECT_FALSE(game.Shows("ScreenPause"));
    EXPECT_GT(game.Feet().z, paused.z);
    EXPECT_EQ(game.Feet().x, 0);
}

TEST_F(RunEnd, ARunIsCreditedOnceWhetherItIsKilledOrGivenUpAtThePauseScreen) {
    const SaveFolder killed;
    {
        FixtureRun game(saves, Walls);
        // At 45 the coins and the key are collected and the first wall is still ahead, so the run
        // is worth the same as in the other tests but has not ended in a crash.
        game.RunTo(45);
        game.Press("pause");
        game.Reach("ScreenPause");
        game.Step(5);
        // Keeps the folder as it is while the pause screen shows, which is what a game killed at
        // that moment would leave. It has to come before finishGame, which ends the run in the
        // other folder.
        std::filesystem::copy(saves.Path(), killed.Path());

        game.Press("finishGame");
        game.Reach("RunOver");
        EXPECT_FALSE(game.Shows("ScreenRevive"));
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
    EXPECT_EQ(TotalsAtNextStart(saves), std::tuple(2, 5, 1));
    EXPECT_EQ(TotalsAtNextStart(killed), std::tuple(2, 5, 1));
    // The start before this one has credited the interrupted run. Starting once more shows that it
    // is not credited a second time.
    EXPECT_EQ(TotalsAtNextStart(killed), std::tuple(2, 5, 1));
}

} // namespace
} // namespace kestrel::run
