/*
 * Feeds pickup, movement and board events to the scoring systems and checks the run's score,
 * multiplier, coins and frame rates. Points from some pickups are held in feedback widgets until
 * these are completed, which LandWidgets does by hand. Happen pushes events and runs two frames,
 * after which Shared.Run can be compared.
 */
#include "core/ecs/EcsSystemsBuilder.h"
#include "core/ecs/SystemPhases.h"
#include "economy/upgrades/UpgradeService.h"
#include "run/boards/BoardComponents.h"
#include "run/flow/PerformanceMetricsSystems.h"
#include "run/flow/RunEvents.h"
#include "run/pickups/PickupEvents.h"
#include "run/pickups/PickupSystems.h"
#include "run/player/MovementComponents.h"
#include "run/score/RunDataSystems.h"
#include "run/score/ScoreSystem.h"
#include "support/TestRuntime.h"

namespace kestrel::run {
namespace {

/// A rider without upgrades.
struct NoUpgrades : economy::IUpgradeService {
    std::optional<economy::UpgradeStepLayoutData> TryGetUpgradeLayoutData(DataTag) const override { return {}; }
    bool TryUpgradeBoard(DataTag, Vec3) override { return false; }
    bool TryUpgradeRider(DataTag, Vec3) override { return false; }
    const economy::UpgradableElement& GetSelectedUpgradableRider() const override { return Rider; }

    economy::UpgradableElement Rider;
};

// The systems member comes last because its initialiser uses the world, the shared data, the
// config and the upgrades declared above it.
struct Score : testing::Test {
    Score() {
        world.Add<Player>(player);
        world.Add(player, BoardConfigComponent{2});
        systems->Init();
    }

    /// Two frames, as the run's data trails its stats by one.
    template <class... Event>
    void Happen(Event... events) {
        (shared.Events.Push(events), ...);
        // The events exist in the first run only; the second lets the run data catch up without
        // counting them twice. With no arguments, it is just two frames without new events.
        systems->Run();
        shared.Events.ResetAll();
        systems->Run();
    }
    void LandWidgets() {
        for (const Entity entity : world.Filter<TriggerFeedbackComponent>()) {
            world.Get<TriggerFeedbackComponent>(entity).IsCompleted = true;
        }
        Happen();
    }

    TestRuntime runtime;
    EcsWorld world;
    SharedData shared;
    NoUpgrades upgrades;
    Entity player = world.NewEntity();
    std::shared_ptr<StatsConfig> config = std::make_shared<StatsConfig>();
    std::shared_ptr<EcsSystems> systems =
        EcsSystemsBuilderSimple(world, shared).Add<ScoreSystem>(config, upgrades).Add<RunDataSystem>(config).Build();
};

TEST_F(Score, WidgetsCountWhenTheyLandAtTheMultiplierOfWhenTheyWereEarned) {
    Happen(PositionChangedEvent{{0, 0, 100}}, CoinPickedUp{2}, MagnetPickedUp{},
           BoardStateChangeEvent{BoardState::Riding});
    // 100 units of distance give 10 points and two coins 3 each. The magnet and the board add
    // nothing until their widgets land.
    EXPECT_EQ(shared.Run.Score, 10 + 6);
    EXPECT_EQ(shared.Run.Multiplier, 1);

    LandWidgets();
    // The widgets bring 30 points at the multiplier of 1 under which they were earned, not 90 at
    // the 3 that applies once they have landed.
    EXPECT_EQ(shared.Run.Score, 16 + 30);
    EXPECT_EQ(shared.Run.Multiplier, 3);

    Happen(SecretStarPickedUp{.Multiplier = 2, .HasSecretStarDoublerPerk = true});
    LandWidgets();
    // The star's 2 is added before doubling: (3 + 2) * 2 = 10.
    EXPECT_EQ(shared.Run.Multiplier, (3 + 2) * 2);
    Happen(BoardStateChangeEvent{BoardState::Deactivated}, CoinPickedUp{1});
    // Losing the board takes its 2 out before the doubling, so the multiplier is (5 - 2) * 2 = 6
    // and the coin is worth 18.
    EXPECT_EQ(shared.Run.Score, 46 + 3 * (5 - 2) * 2);
    EXPECT_EQ(shared.Run.Coins, 3);
}

TEST_F(Score, NothingTakenWhileTheRiderIsDyingCountsAndWhatLandsThenWaitsForTheReviveOrTheEnd) {
    const auto keys = EcsSystemsBuilderSimple(world, shared).Add<KeySystem>().Build();
    keys->Init();
    for (const bool revived : {false, true}) {
        SCOPED_TRACE(revived ? "revived" : "not revived");
        if (revived) {
            // The next run.
            shared.Run.Reset();
            systems->Init();
        }
        Happen(PositionChangedEvent{{0, 0, 100}}, CoinPickedUp{2}, CoinSackPickedUp{});
        ASSERT_EQ(shared.Run.Score, 10 + 6);

        world.Add<Dying>(player);
        // The sack's widget completes while the rider is dying, so its 25 points are held back.
        LandWidgets();
        shared.Events.Push(KeyPickedUp{1});
        keys->Run();
        // None of these may count while Dying is set: not distance, coins, the item or a direct
        // score.
        Happen(PositionChangedEvent{{0, 0, 50}}, CoinPickedUp{10}, BurriedItemPickedUp{}, ScoreEvent{40});
        EXPECT_EQ(shared.Run.Score, 16);
        if (revived) {
            world.Del<Dying>(player);
            Happen();
            EXPECT_EQ(shared.Run.Score, 16 + 25) << "the sack's widget landed while the rider was down";
        }
        const auto& stats = world.FirstComponentOrThrow<RunStatsComponent>();
        EXPECT_EQ(stats.Coins, 2);
        EXPECT_EQ(stats.Keys, 0);
        EXPECT_EQ(shared.Run.Coins, 2);

        EcsSystemsExtensions::DestroyWithoutClear(*systems);
        // Ending the run credits the held 25 points if no revive did, and does not add them again
        // if one did.
        EXPECT_EQ(shared.Run.Score, 16 + 25);
        // Only the player's entity is left, so the next pass starts clean.
        EXPECT_EQ(world.EntityCount(), 1);
        world.Del<Dying>(player);
    }
}

TEST_F(Score, TheFrameRatesOfARunLeaveOutEarlierStates) {
    const auto metrics = EcsSystemsBuilderSimple(world, shared).Add<PerformanceMetricsSystem>().Build();
    metrics->Init();
    for (int frame = -50; frame < 1000; ++frame) {
        shared.State.HasChanged = frame == 0;
        // The 50 frames before the state change last 0.2 s, or 5 FPS, and would ruin both figures
        // if counted. Of the 1000 that follow, ten take 0.033 s, about 30.3 FPS and exactly one
        // percent; the rest take 0.016 s, or 62.5 FPS.
        runtime.Step(1, frame < 0 ? 0.2 : frame % 100 == 0 ? 0.033 : 0.016);
        metrics->Run();
    }
    EcsSystemsBuilderSimple(world, shared).Add<PerformanceMetricsEstimateRunSystem>().Build()->Init();
    EXPECT_NEAR(shared.Run.MeanFPS, 62.5f, 0.2f);
    EXPECT_NEAR(shared.Run.Low1PercentFPS, 30.5f, 0.2f);
}

TEST_F(Score, TheHistoryKeepsTheLatestRuns) {
    RunDataHistory history(3);
    EXPECT_FALSE(history.TryGetLastEntry());
    for (int score = 1; score <= 4; ++score) {
        history.AddEntry({.Score = score});
    }
    // With room for three, the fourth entry pushes out the oldest, score 1.
    EXPECT_EQ(history.Entries().front().Score, 2);
    EXPECT_EQ(history.TryGetLastEntry()->Score, 4);
}

} // namespace
} // namespace kestrel::run
