/*
 * Runs into pickups on an open track and checks what the run counts, which sounds start and how
 * long power-ups stay. Three tests repeat at several frame rates, since the distance covered in a
 * step changes with the rate. The tests place or collect pickups, let game time pass, and then
 * read the run's counters, the rider's components or OpenTrack's tally of sounds. Later
 * expectations often include totals from earlier steps of the same test, so the steps cannot be
 * reordered freely.
 */
#include "OpenTrack.h"
#include "engine/render/ShaderValues.h"
#include "run/boards/BoardComponents.h"
#include "run/effects/VfxHandler.h"
#include "run/pickups/BuriedComponents.h"
#include "run/pickups/MagnetComponents.h"
#include "run/pickups/PickupComponents.h"
#include "run/pickups/PowerUpComponents.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using namespace DataTags::Themed;
using namespace run;
using testing::IsEmpty;

class PickupsAtFrameRate : public testing::TestWithParam<int> {};
// A frame lasts 50 ms at the slowest rate and about 7 ms at the fastest. The value becomes part of
// the name, as in At60FramesASecond.
INSTANTIATE_TEST_SUITE_P(Play, PickupsAtFrameRate, testing::Values(20, 60, 144),
                         [](const auto& test) { return fmt::format("At{}FramesASecond", test.param); });

// One run serves all rows, so a pickup that also raised a later row's counter would leave 2 there.
// The coin has to come first, because the cache and the sack add coins of their own.
TEST_P(PickupsAtFrameRate, EachIsCountedAndHeardOnce) {
    OpenTrack game({.FramesPerSecond = GetParam()});
    const RunData& run = game.Shared().Run;
    const struct {
        DataTag Pickup;
        // A reference, so the check after collecting reads the live counter and not its value when
        // the table was built.
        const Count& Count;
        const char* Sound;
    } cases[] = {
        {PickupCoin, run.Coins, "Coin"},
        {PickupKey, run.Keys, "Key"},
        {PickupBoardCharge, run.BoardTokens, "BoardCharge"},
        {PickupSecretStar, run.SecretStars, "Star"},
        {Stomp_StompPoint_Coins, run.Stompables, "Buried"},
        {PickupCoinSack, run.CoinBags, "Sack"},
        {PickupBattery, run.Batteries, "Battery"},
        {PickupMagnet, run.Magnets, "Magnet"},
        {PickupCoinDoubler, run.CoinDoublers, "Doubler"},
        {PickupBouncyShield, run.BouncyShields, "Shield"},
    };
    for (const auto& [pickup, count, sound] : cases) {
        game.Collect(pickup);
        // Time for a second count or a second sound to turn up before the checks.
        game.Seconds(1.5f);
        EXPECT_EQ(count, 1) << sound;
        EXPECT_EQ(game.SoundsStarted[sound], 1) << sound;
    }
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_P(PickupsAtFrameRate, PulledAndReleasedCoinsAreCountedOnce) {
    OpenTrack game({.FramesPerSecond = GetParam()});
    // Returns only the coins gained by the act, so the parts of the test do not depend on the
    // total before them.
    const auto coinsFrom = [&](const std::function<void()>& act) {
        const int before = game.Shared().Run.Coins;
        act();
        game.Seconds(2);
        return game.Shared().Run.Coins - before;
    };
    const auto coinsOnAllLanes = [&] {
        // The lanes cycle through -1, 0 and 1, so each gets five coins, from 5 to 19 metres ahead.
        for (int index = 0; index < 15; ++index) {
            game.Place(PickupCoin, 5 + static_cast<float>(index), index % 3 - 1);
        }
    };
    // The rider stays in the middle lane and takes its five; with the magnet below, the same
    // layout yields all fifteen.
    EXPECT_EQ(coinsFrom(coinsOnAllLanes), 5);
    EXPECT_EQ(coinsFrom([&] { game.Collect(PickupCoinSack); }), 30);

    game.Collect(PickupMagnet);
    EXPECT_EQ(coinsFrom(coinsOnAllLanes), 15);
    // 5 + 15 coins from the track. The sack's 30 start no coin sound.
    EXPECT_EQ(game.SoundsStarted["Coin"], 20);
    // The magnet must have run out, or it could pull in the coins that the jump is meant to miss.
    game.SecondsUntil([&] { return game.Held<PlayerMagnetComponent>()->DurationLeft <= 0; });

    // Places the coins only once the rider is above 2.8, so that they pass underneath during the
    // jump.
    const auto coinsUnderAJump = [&] {
        game.Key("Up");
        game.SecondsUntil([&] { return game.Rider()->Y > 2.8f; });
        game.Place(PickupCoin, 2);
        game.Place(PickupCoin, 3);
    };
    EXPECT_EQ(coinsFrom(coinsUnderAJump), 0);
    game.Collect(PickupBouncyShield);
    EXPECT_EQ(coinsFrom(coinsUnderAJump), 2);
    // The 20 from before and the two taken in the air with the shield.
    EXPECT_EQ(game.SoundsStarted["Coin"], 22);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

// At level 5 this rider's perk answers a magnet with a coin sack, which then appears while the
// magnet is pulling.
TEST_P(PickupsAtFrameRate, APerksGiftPulledInWithTheMagnetIsCountedOnce) {
    OpenTrack game({.Rider = DataTags::Character::Abrin, .RiderLevel = 5, .FramesPerSecond = GetParam()});
    game.Collect(PickupMagnet);
    game.Seconds(3);
    EXPECT_EQ(game.Collected("magnet"), 1);
    EXPECT_EQ(game.Collected("coinSack"), 1);
    EXPECT_EQ(game.SoundsStarted["Sack"], 1);
    // A sack opened twice would show as 60.
    EXPECT_EQ(game.Shared().Run.Coins, 30);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

// The coin at 30 metres is there before either doubler, and the near one comes after both. Each
// counts 2, which makes 4; doublers that stacked would give more.
TEST(PickupPlay, ADoublerDoublesCoinsPlacedBeforeAndDuringItOnceAndNoLonger) {
    OpenTrack game;
    game.Place(PickupCoin, 30);
    game.Collect(PickupCoinDoubler);
    game.Collect(PickupCoinDoubler);
    game.Collect(PickupCoin);
    game.Seconds(2);
    EXPECT_EQ(game.Shared().Run.Coins, 4);

    // With under 0.2 seconds left, the doubler ends before the rider has covered the 15 metres to
    // the coin. It counts once: 4 + 1 = 5.
    game.SecondsUntil([&] { return game.Held<PlayerCoinDoublerComponent>()->DurationLeft < 0.2f; });
    game.Place(PickupCoin, 15);
    game.Seconds(1.5f);
    EXPECT_EQ(game.Shared().Run.Coins, 5);
}

// Runs over a cache, stomps a second and places a third, following the cover object through its
// reuse.
TEST(PickupPlay, ACacheOpensOnlyToAStompAndComesBackClosed) {
    OpenTrack game;
    const auto closed = [&] { return game.World().FirstComponentOrThrow<BuriedItemComponent>().Graphics; };
    game.Place(Stomp_StompPoint_Coins);
    const auto cover = closed();
    game.Seconds(1);
    EXPECT_EQ(game.Shared().Run.Stompables, 0);
    // The missed cache has to leave the world first, because `closed` looks at the first one it
    // finds.
    game.SecondsUntil([&] { return game.World().Filter<BuriedItemComponent>().Empty(); });

    game.Collect(Stomp_StompPoint_Coins);
    EXPECT_FALSE(cover->ActiveSelf());
    game.Seconds(12);
    EXPECT_GE(game.Shared().Run.Coins, 4);
    game.Place(Stomp_StompPoint_Coins);
    // Shows that the third cache has the same cover object, which was hidden by the stomp. Only
    // then does the next check prove that it was shown again.
    ASSERT_EQ(closed(), cover);
    EXPECT_TRUE(cover->ActiveSelf());
}

// The order of the two perk effects shows in Renwick's magnet: the plain 10 seconds lengthened by
// 2 and then doubled are 24, while doubling first would give 22.
TEST(PickupPlay, PowerUpsLastTheirTimeWhichPerksLengthenAndThenDouble) {
    using namespace DataTags::Character;
    const struct {
        DataTag Rider;
        int Level;
        DataTag Pickup;
        float Seconds;
    } cases[] = {
        {Emlyn, 1, PickupMagnet, 10},   {Emlyn, 1, PickupCoinDoubler, 12},   {Emlyn, 1, PickupBouncyShield, 15},
        {Ilko, 4, PickupMagnet, 12},    {Solvey, 7, PickupCoinDoubler, 16},  {Abrin, 4, PickupBouncyShield, 17},
        {Renwick, 5, PickupMagnet, 24}, {Renwick, 5, PickupCoinDoubler, 24}, {Renwick, 5, PickupBouncyShield, 30},
    };
    for (const auto& [rider, level, pickup, seconds] : cases) {
        OpenTrack game({.Rider = rider, .RiderLevel = level, .FramesPerSecond = 20});
        game.Place(pickup);
        // Waits for the pickup and drops the time; the next call measures from there until the
        // power-up is gone.
        game.SecondsUntil([&] { return !game.Rider()->Powerups.empty(); });
        // The tolerance is just over three frames of 0.05 seconds.
        EXPECT_NEAR(game.SecondsUntil([&] { return game.Rider()->Powerups.empty(); }), seconds, 0.16f)
            << DataTags::NameOf(rider) << " " << DataTags::NameOf(pickup);
    }
}

// The three waits follow three crashes in turn, which cost the shield, the board and the run.
TEST(PickupPlay, TheShieldTakesTheFirstCrashAndTheBoardTheSecond) {
    OpenTrack game({.Rider = DataTags::Character::Emlyn, .Walls = true});
    game.Collect(PickupBattery);
    game.Collect(PickupBouncyShield);
    game.Ride();

    // The shield alone pays for this crash: the rider is still on the board and no board hit is
    // counted.
    game.SecondsUntil([&] { return !game.Held<PlayerBouncyShield>(); }, 12);
    EXPECT_TRUE(game.Rider()->Riding);
    EXPECT_EQ(game.Shared().Run.HoverboardHits, 0);

    game.SecondsUntil([&] { return !game.Rider()->Riding; }, 12);
    EXPECT_EQ(game.Shared().Run.HoverboardHits, 1);
    EXPECT_EQ(game.Shared().Run.DeathCount, 0);

    game.SecondsUntil([&] { return game.Shared().Run.DeathCount == 1; }, 12);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

// Both lie at the default distance in the same lane, so they are met together. Only one pays out
// its 30 coins, yet both must be gone afterwards.
TEST(PickupPlay, TwoSacksInOneFrameOpenOnce) {
    OpenTrack game;
    game.Place(PickupCoinSack);
    game.Place(PickupCoinSack);
    game.Seconds(2);
    EXPECT_EQ(game.Shared().Run.Coins, 30);
    EXPECT_TRUE(game.World().Filter<CoinSackPickupComponent>().Empty());
}

// BouncyShield can be read even before a shield is collected, unlike PlayerBouncyShield, which the
// rider has only while one is held.
bool ShieldShows(const OpenTrack& game) {
    return game.Held<BouncyShield>()->VfxHandler->Object().ActiveSelf();
}

TEST(PickupPlay, AShieldThatRunsOutInTheAirGoesAtTheLanding) {
    OpenTrack game;
    EXPECT_FALSE(ShieldShows(game));
    game.Collect(PickupBouncyShield);
    EXPECT_NE(PerGame<ShaderGlobals>().GetColor("_OverrideColor"), Color::Clear);

    // Jumps with under 0.2 seconds left, so that 0.4 seconds later the timer is below zero while
    // the rider is still in the air.
    game.SecondsUntil([&] { return game.Held<PlayerBouncyShield>()->Timer < 0.2f; });
    game.Key("Up");
    game.Seconds(0.4f);
    ASSERT_NE(game.Held<PlayerBouncyShield>(), nullptr);
    EXPECT_LT(game.Held<PlayerBouncyShield>()->Timer, 0);

    // Covers the landing, at which the shield goes with its burst and without the sound of a hit.
    game.Seconds(1.5f);
    EXPECT_EQ(game.Held<PlayerBouncyShield>(), nullptr);
    EXPECT_FALSE(ShieldShows(game));
    EXPECT_EQ(PerGame<ShaderGlobals>().GetColor("_OverrideColor"), Color::Clear);
    EXPECT_EQ(game.SoundsStarted["ShieldBurst"], 1);
    EXPECT_EQ(game.SoundsStarted["ShieldHit"], 0);
}

TEST(PickupPlay, AShieldCollectedWhileTheLastOneBurstsShowsForAsLongAsItIsHeld) {
    OpenTrack game;
    // Sets the flag directly instead of staging a crash, then gives the game two frames to act on
    // it.
    const auto breakShield = [&] {
        game.Held<PlayerBouncyShield>()->ShouldBreak = true;
        game.Step(2);
    };
    // The first pass breaks the new shield too, so nothing may show; the second keeps it, so it
    // must still show a second later.
    for (const bool breaksAtOnce : {true, false}) {
        game.Collect(PickupBouncyShield);
        breakShield();
        // One metre ahead, to be collected within 0.1 seconds, while the old shield's burst is
        // still playing.
        game.Place(PickupBouncyShield, 1);
        game.SecondsUntil([&] { return game.Held<PlayerBouncyShield>(); }, 0.1f);
        if (breaksAtOnce) {
            breakShield();
        } else {
            game.Key("Down"); // The roll cuts the burst's animation short.
        }
        game.Seconds(1);
        EXPECT_EQ(ShieldShows(game), !breaksAtOnce);
    }
    // The second pass left a shield held, and breaking that one must hide it as usual.
    breakShield();
    game.Seconds(1);
    EXPECT_FALSE(ShieldShows(game));
}

TEST(PickupPlay, NoPowerUpReachesIntoTheNextRun) {
    OpenTrack game;
    for (const DataTag pickup : {PickupMagnet, PickupCoinDoubler, PickupBouncyShield, PickupBattery}) {
        game.Collect(pickup);
    }
    // Too far ahead to be reached before the run is ended, so a coin is left lying on the track.
    game.Place(PickupCoin, 60);
    game.Press("pause");
    game.Press("finishGame");
    game.Press("continueButton");
    game.Reach("Home");
    EXPECT_EQ(PerGame<ShaderGlobals>().GetColor("_OverrideColor"), Color::Clear);

    game.StartRun();
    EXPECT_THAT(game.Rider()->Powerups, IsEmpty());
    EXPECT_EQ(game.Held<BoardChargeComponent>()->Energy, 0);
    game.Place(PickupCoin);
    // The extra coin shown beside a doubled one has to be hidden, or the old doubler would still
    // be at work. The count of 1 below confirms it.
    EXPECT_FALSE(game.World().FirstComponentOrThrow<CoinDoublableComponent>().AdditionalCoin->ActiveSelf());
    game.Seconds(1);
    EXPECT_EQ(game.Shared().Run.Coins, 1);
}

} // namespace
} // namespace kestrel
