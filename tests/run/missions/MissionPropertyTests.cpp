/*
 * Checks the objects that turn run data and the rider's components into mission progress, and the
 * rules that decide when a notification shows. Initialize fixes the base that a counter measures
 * from. IsActive is then asked frame by frame and is more than a query: for a counter it takes the
 * rise since the last ask and moves the base. ProgressInRun hands that rise over once, and
 * ProgressEndRun gives what is due when the run ends. Notification rules start from the stored
 * progress and are fed later values through Fired.
 */
#include "run/boards/BoardComponents.h"
#include "run/missions/MissionsHelper.h"
#include "run/player/MovementComponents.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel::run {
namespace {

using gamedata::GameplayMissionData;
using gamedata::GameplayMissionPropertyType;
using gamedata::MissionNotificationType;
using testing::ElementsAre;

/// A property asked as the mission systems ask it, frame by frame.
struct MissionProperties : testing::Test {
    // The player starts with the bare Player component; tests add states such as Dying or Jumping
    // when they need them.
    MissionProperties() { world.Add<Player>(player); }

    // Creates a property and starts it at once. What `run` holds at this moment becomes the base,
    // so a test sets earlier amounts before this call. `amount` is the goal, which matters to the
    // multiplier property.
    std::unique_ptr<IMissionProperty> Make(GameplayMissionPropertyType type, float amount = 0) {
        auto property = MissionPropertyStrategyHelper::GetProperty(type);
        property->Initialize(systems, run, amount);
        return property;
    }

    TestRuntime game;
    EcsWorld world;
    EcsSystems systems{world};
    Entity player = world.NewEntity();
    RunData run;
};

TEST_F(MissionProperties, CountersDeliverTheirRiseOnce) {
    using enum GameplayMissionPropertyType;
    // A row pairs a type with the run field or analytics key that it counts. Adding to a key that
    // is not there yet starts from 0.
    const struct {
        GameplayMissionPropertyType type;
        std::function<void(RunData&, int)> rise;
    } cases[] = {
        {Pickup_Coin, [](RunData& r, int n) { r.Coins += n; }},
        {Pickup_Magnet, [](RunData& r, int n) { r.AnalyticsPickedUpItems["magnet"] += n; }},
        {Pickup_Coin_Doubler, [](RunData& r, int n) { r.AnalyticsPickedUpItems["coinDoubler"] += n; }},
        {Pickup_Coin_Sack, [](RunData& r, int n) { r.AnalyticsPickedUpItems["coinSack"] += n; }},
        {Pickup_Bouncy_Shield, [](RunData& r, int n) { r.AnalyticsPickedUpItems["bouncyShield"] += n; }},
        {Pickup_Board_Charge, [](RunData& r, int n) { r.AnalyticsPickedUpItems["boardCharge"] += n; }},
        {Pickup_Battery, [](RunData& r, int n) { r.AnalyticsPickedUpItems["battery"] += n; }},
        {Pickup_Secret_Star, [](RunData& r, int n) { r.AnalyticsPickedUpItems["secretStar"] += n; }},
        {Activate_Board, [](RunData& r, int n) { r.BoardActivatedTimes += n; }},
        {Action_Stomp_Caches, [](RunData& r, int n) { r.Stompables += n; }},
        {Action_Revive, [](RunData& r, int n) { r.RevivedWithAdsTimes += n; }},
        {Action_SteamVent, [](RunData& r, int n) { r.SteamVents += n; }},
    };
    for (const auto& [type, rise] : cases) {
        // Starts each row from empty data, so that no analytics entry of an earlier row is left.
        run = {};
        rise(run, 4); // before the run's missions start: not counted
        const auto property = Make(type);
        EXPECT_FALSE(property->IsActive(systems, run, 0)) << EnumName(type);
        rise(run, 3);
        EXPECT_TRUE(property->IsActive(systems, run, 0)) << EnumName(type);
        // 7 - 4 = 3 is delivered once; the second call and the end of the run find nothing left.
        EXPECT_EQ(property->ProgressInRun(), 3) << EnumName(type);
        EXPECT_EQ(property->ProgressInRun(), 0) << EnumName(type);
        EXPECT_EQ(property->ProgressEndRun(systems, run), 0) << EnumName(type);
    }
}

TEST_F(MissionProperties, ACounterLosesARiseThatWasNotTakenButScoreKeepsIt) {
    const auto coins = Make(GameplayMissionPropertyType::Pickup_Coin);
    const auto score = Make(GameplayMissionPropertyType::Score);
    // IsActive is asked after each rise, but progress is not taken until the loop is over. The
    // counter keeps the latest rise, 1, while the score adds up 2 + 1 = 3. A counter's progress
    // must therefore be taken before the next ask, or it is lost.
    for (const int rise : {2, 1}) {
        run.Coins += rise;
        run.Score += rise;
        EXPECT_TRUE(coins->IsActive(systems, run, 0));
        EXPECT_TRUE(score->IsActive(systems, run, 0));
    }
    EXPECT_EQ(coins->ProgressInRun(), 1);
    EXPECT_EQ(score->ProgressInRun(), 3);
}

TEST_F(MissionProperties, PickupsThatReachADyingRiderAreNotCountedWhileARevivePaidThenIs) {
    const auto coins = Make(GameplayMissionPropertyType::Pickup_Coin);
    const auto magnets = Make(GameplayMissionPropertyType::Pickup_Magnet);
    const auto revives = Make(GameplayMissionPropertyType::Action_Revive);
    world.Add<Dying>(player);
    // A sack's coins and a magnet, landing after the crash: analytics counts them, the run credits none.
    run.AnalyticsPickedUpItems["coin"] += 30;
    ++run.AnalyticsPickedUpItems["magnet"];
    // A revive paid with keys counts just as one paid with ads does, and Dying does not block it.
    ++run.RevivedWithKeysTimes;
    EXPECT_FALSE(coins->IsActive(systems, run, 0));
    // Answers false but still moves the base from 0 to 1, which is why the next magnet gives 2 - 1
    // = 1 and not 2.
    EXPECT_FALSE(magnets->IsActive(systems, run, 0));
    EXPECT_EQ(magnets->ProgressInRun(), 0);
    EXPECT_TRUE(revives->IsActive(systems, run, 0));
    EXPECT_EQ(revives->ProgressInRun(), 1);

    world.Del<Dying>(player);
    // The coin property follows this field and not the analytics entry, so the 30 from the fall do
    // not turn up in the result.
    run.Coins += 2;
    ++run.AnalyticsPickedUpItems["magnet"];
    EXPECT_TRUE(coins->IsActive(systems, run, 0));
    EXPECT_EQ(coins->ProgressInRun(), 2) << "the coins that the run credits, and only those";
    EXPECT_TRUE(magnets->IsActive(systems, run, 0));
    EXPECT_EQ(magnets->ProgressInRun(), 1) << "the magnet of the fall stays uncounted";
}

TEST_F(MissionProperties, ScoreHandsOverAtTheEndWhatTheRunsEndAdded) {
    const auto score = Make(GameplayMissionPropertyType::Score);
    run.Score = 33;
    EXPECT_TRUE(score->IsActive(systems, run, 0));
    EXPECT_EQ(score->ProgressInRun(), 33);
    run.Score = 58; // the widgets still in flight, credited as the run ends
    // 58 - 33 = 25 has not been handed over yet. IsActive takes it in as usual, and ProgressEndRun
    // delivers it, once.
    EXPECT_TRUE(score->IsActive(systems, run, 0));
    EXPECT_EQ(score->ProgressEndRun(systems, run), 25);
    EXPECT_EQ(score->ProgressEndRun(systems, run), 0);
}

TEST_F(MissionProperties, BoardDistanceCountsOnlyWhileRiding) {
    const auto ride = Make(GameplayMissionPropertyType::Action_Ride_Board_Distance);
    Position& position = world.Add<Position>(player);
    BoardRideComponent& board = world.Add<BoardRideComponent>(player);
    position.Z = 40.7f;
    // Off the board the answer is false, but the position is noted all the same. Without this call
    // the ride below would be measured from an older place.
    EXPECT_FALSE(ride->IsActive(systems, run, 0));
    board.State = BoardState::Riding;
    position.Z = 43.2f;
    EXPECT_TRUE(ride->IsActive(systems, run, 0));
    // Each position is truncated before the subtraction; the plain difference of 2.5 would have
    // given 2.
    EXPECT_EQ(ride->ProgressInRun(), 3); // 43 - 40: from the frame before, not from the start
    // The rider has not moved since the last ask, so there is nothing to count.
    EXPECT_FALSE(ride->IsActive(systems, run, 0));
    // A player that no longer exists has to give a plain false as well.
    world.DelEntity(player);
    EXPECT_FALSE(ride->IsActive(systems, run, 0));
}

TEST_F(MissionProperties, MultiplierGoalCountsTheWholeClimbOnceReached) {
    const auto goal = Make(GameplayMissionPropertyType::Condition_Multiplier_Level, 5);
    run.Multiplier = 4;
    EXPECT_FALSE(goal->IsActive(systems, run, 5));
    run.Multiplier = 5;
    EXPECT_TRUE(goal->IsActive(systems, run, 5));
    // The progress is the whole goal of 5 and not the last step from 4 to 5, so one delivery is
    // enough to complete the mission.
    EXPECT_EQ(goal->ProgressInRun(), 5);
    EXPECT_EQ(goal->ProgressInRun(), 0);
}

TEST_F(MissionProperties, StateConditionsFollowTheRider) {
    const auto jumping = Make(GameplayMissionPropertyType::Action_Jumping);
    const auto grounded = Make(GameplayMissionPropertyType::Action_Grounded);
    EXPECT_FALSE(jumping->IsActive(systems, run, 0));
    EXPECT_FALSE(grounded->IsActive(systems, run, 0)); // no body yet
    world.Add<Jumping>(player);
    world.Add<Character>(player).IsGrounded = true;
    EXPECT_TRUE(jumping->IsActive(systems, run, 0));
    EXPECT_TRUE(grounded->IsActive(systems, run, 0));
}

TEST_F(MissionProperties, RiderIsWorthOneAtTheEndOfItsRun) {
    // Built directly, because this property needs a rider tag and Make passes just a type. It
    // works here without Initialize.
    PropertyPlayingAsRider rider(DataTag(7));
    run.Rider = DataTag(7);
    EXPECT_TRUE(rider.IsActive(systems, run, 0));
    EXPECT_EQ(rider.ProgressEndRun(systems, run), 1);
    // The rider is compared at each call, so the same object now gives 0.
    run.Rider = DataTag(8);
    EXPECT_FALSE(rider.IsActive(systems, run, 0));
    EXPECT_EQ(rider.ProgressEndRun(systems, run), 0);
}

TEST_F(MissionProperties, ConditionsComeInOrderAndTypesWithoutPropertyAreLeftOut) {
    GameplayMissionData data;
    data.ConditionProperties = {GameplayMissionPropertyType::Action_Jumping};
    // This type has no property. It is dropped with one logged error and leaves no null entry in
    // the list.
    data.ProgressProperties = {GameplayMissionPropertyType::Action_Run_Distance};
    // A rider or district tag adds a condition of its own behind the listed ones, so the order is
    // jumping, rider, district.
    data.RiderTag = DataTag(3);
    data.DistrictTag = DataTag(4);
    const auto conditions = MissionsHelper::GetConditionProperties(data);
    // Fatal on purpose of the lines below, which index three elements.
    ASSERT_EQ(conditions.size(), 3u);
    EXPECT_NE(dynamic_cast<PropertyPresenceOfComponent<Jumping>*>(conditions[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<PropertyPlayingAsRider*>(conditions[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<PropertyInDistrict*>(conditions[2].get()), nullptr);
    EXPECT_TRUE(MissionsHelper::GetProgressProperties(data).empty());
    EXPECT_THAT(game.Errors(), ElementsAre(testing::HasSubstr("Undefined property for type Action_Run_Distance")));
}

/// The rules of one notification for a mission of `goal` stored at `stored`, and the values that they show as the
/// progress goes through `steps`.
std::vector<int> Fired(MissionNotificationType type, int threshold, int goal, int stored, std::vector<int> steps,
                       bool* kept = nullptr) {
    GameplayMissionData data;
    data.AmountToComplete = goal;
    data.Notifications = {{type, threshold}};
    // The rules are built once for all steps because they remember what they have seen; rules
    // built anew for a step could fire twice for one crossing.
    auto rules = MissionsHelper::GetNotificationRules(data, stored);
    // Tells whether a rule was kept when the list was built, which an empty result alone cannot
    // show.
    if (kept != nullptr) {
        *kept = !rules.empty();
    }
    std::vector<int> shown;
    for (const int progress : steps) {
        for (const auto& rule : rules) {
            if (rule->IsActive(progress, goal)) {
                shown.push_back(rule->CalculateThreshold(progress, goal));
            }
        }
    }
    return shown;
}

TEST(MissionNotificationRules, FireOnceAtTheirCrossing) {
    using enum MissionNotificationType;
    bool kept = false;
    // 9 is below 10 and 11 is past it, so the rule fires there and shows the threshold 10, not the
    // progress 11. The later values find it already fired.
    EXPECT_THAT(Fired(Value, 10, 20, 8, {9, 11, 12, 15}, &kept), ElementsAre(10));
    EXPECT_THAT(Fired(Value, 10, 20, 12, {13, 15}, &kept), ElementsAre());
    EXPECT_FALSE(kept) << "a value passed in an earlier run";
    // Half of 50 is 25, crossed on the way from 20 to 26.
    EXPECT_THAT(Fired(Percentage, 50, 50, 10, {20, 26, 30}, &kept), ElementsAre(25));
    EXPECT_TRUE(kept);
    // Reaching the threshold exactly is enough: 124 is below half of 250, and 125 is not.
    EXPECT_THAT(Fired(Percentage, 50, 250, 0, {100, 124, 125, 200}), ElementsAre(125));
    EXPECT_THAT(Fired(Percentage, 25, 30, 0, {5, 40}), ElementsAre(7)); // 7.5 truncated
    // The stored 15 counts as seen, so the step to 15 is no change, and neither is the second 16.
    // This type shows the progress itself.
    EXPECT_THAT(Fired(Everything, 0, 20, 15, {15, 16, 16, 18}, &kept), ElementsAre(16, 18));
    EXPECT_TRUE(kept) << "every change stays whatever was stored";
    EXPECT_THAT(Fired(None, 0, 20, 0, {5, 20}, &kept), ElementsAre());
}

TEST(MissionNotificationRules, AnUnknownTypeGivesNoRule) {
    // The runtime collects the logged errors, so it has to exist before the call.
    TestRuntime game;
    EXPECT_EQ(MissionsHelper::GetNotificationRule(static_cast<MissionNotificationType>(40), 5), nullptr);
    EXPECT_THAT(game.Errors(), ElementsAre(testing::HasSubstr("Unsupported strategy detected. Returning null")));
}

TEST(MissionNotificationDescription, WithoutAnIdIsUnassigned) {
    TestRuntime game;
    GameplayMissionData data;
    EXPECT_EQ(MissionsHelper::GetLocalizedNotificationDescription(data), "unassigned_localization");
}

} // namespace
} // namespace kestrel::run
