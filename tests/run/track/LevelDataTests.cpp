/*
 * Lays small layouts written as JSON and checks where their objects come to stand, covering
 * curves, mirrors, repeaters, selectors, pickups and conditions. Coins and crates serve as
 * markers: a test reads the outcome from the places of the active ones, listed as x y z. Where
 * chance is involved, a layout leaves one possible outcome or the expectation holds whichever way
 * the choice falls. Profile, run state and pickup rules are set before Lay, since they are read
 * while spawning.
 */
#include "TrackFixture.h"
#include "profile/PlayerProfile.h"
#include "run/audio/AudioComponents.h"
#include "run/track/generator/GeneratorDatabase.h"
#include "run/track/leveldata/Conditions.h"
#include "run/track/leveldata/RepeatingLevelData.h"
#include "run/track/objects/LevelObjectComponents.h"

namespace kestrel::run {
namespace {

using LevelData = TrackFixture;

TEST_F(LevelData, ArcsTraceTheRidersJumpAndFixedParabolas) {
    Lay(R"({"components": {"CurveLevelData": {"repetitionsMin": 3, "repetitionsMax": 9, "offset": 0.5}}, "children": [{"extends": "PutCoin"}]},
           {"components": {"CurveFixedJumpData": {"repetitions": 2, "distance": 20, "height": 4, "endOffset": 0.5}},
            "children": [{"extends": "PutCrate"}]})");
    // An offset of 0.5 centres the arc on its origin, so the coins lie 8 m before it, on it and 8
    // m after it.
    EXPECT_EQ(PlacesOf("Coin"), "0 0 -8; 0 3 0; 0 0 8; ");
    EXPECT_TRUE(Active("Coin").at(0)->GetComponent<CurvePickupData>()->IsInCurve());
    // The height is 4 * 4 * t * (1 - t). An endOffset of 0.5 stops the curve halfway, at 10 m of
    // 20, and two repetitions make two steps of 5 m with a crate at both ends: t = 0.25 gives 3, t
    // = 0.5 gives 4.
    EXPECT_EQ(PlacesOf("Crate"), "0 0 0; 0 3 5; 0 4 10; ");
}

TEST_F(LevelData, AMirroredLayoutMovesItsObjectsWithoutMirroringThem) {
    Lay(R"({"components": {"MirrorData": {"probability": 1}}, "children": [{"extends": "PutCrate", "position": [3, 0, 0]}]},
           {"components": {"ProbabilityData": {"probablity": 0}}, "children": [{"extends": "PutCoin"}]},
           {"components": {"EnvironmentChunkFlagsToggleData": {}}, "children": [{"extends": "PutCoin"}]})");
    EXPECT_EQ(PlacesOf("Crate"), "-3 0 0; ");
    // Mirroring turns x from 3 to -3 but must not reach the crate's scale, or its model would be
    // drawn as a mirror image.
    EXPECT_EQ(Active("Crate").at(0)->WorldScale(), Vec3(1));
    EXPECT_EQ(PlacesOf("Coin"), "");
}

TEST_F(LevelData, ATrainHasOneHeadAndThenTails) {
    Lay(R"({"components": {"RepeaterData": {"repetitions": 3, "offset": [0, 0, 15]}}, "children": [
            {"components": {"TrainSelectorData": {"variants": [{"head": "#Head", "tail": "#Tail"}]}},
             "children": [{"name": "Head", "extends": "PutCoin"}, {"name": "Tail", "extends": "PutCrate"}]}]})");
    // The repetition decides the part: the first one takes the head, and the two after it, at 15
    // and 30, take the tail.
    EXPECT_EQ(PlacesOf("Coin") + "| " + PlacesOf("Crate"), "0 0 0; | 0 0 15; 0 0 30; ");
}

TEST_F(LevelData, ASelectorUndoesEverythingThatItSpawned) {
    Lay(R"({"components": {"RepeaterData": {"repetitions": 2}}, "children": [
            {"name": "Selector", "components": {"SelectorData": {"noRepeat": true, "weightedChildren": [{"data": "#A"}, {"data": "#B"}]}},
             "children": [{"name": "A", "extends": "PutCoin"}, {"name": "B", "extends": "PutCoin"}, {"extends": "PutCoin"}]}]})");
    // Each of the two rounds spawns either A or B, and also the third child, which is not among
    // the weighted ones: 2 * 2 = 4.
    EXPECT_EQ(_world.Filter<Pooled>().Count(), 4);
    // One call has to undo both rounds, not just the latest choice.
    Active("Selector").at(0)->GetComponent<BaseLevelData>()->Despawn({_world});
    EXPECT_EQ(_world.Filter<Pooled>().Count(), 0);
}

TEST_F(LevelData, ARandomLaneStaysOnTheTrackHoweverOftenItIsSpawned) {
    Lay(R"({"components": {"RepeaterData": {"repetitions": 5}}, "children": [
            {"name": "Lane", "position": [0, 0, -4], "components": {"RandomLaneData": {"lanes": [1]}}}]})");
    // Lane 1 lies at x = 3. Were the lane added to the place at each of the five spawns, x would
    // end at 15.
    EXPECT_EQ(PlacesOf("Lane"), "3 0 -4; ");
}

TEST_F(LevelData, ACountedSelectorRepeatsCoinsMoreOftenAtSpeed) {
    AddTemplate(
        "Turn",
        R"({"components": {"DataTagCountedSelectorData": {"childrenTags": ["Themed.PickupCoin", "Themed.PickupKey"]}},
                            "children": [{"extends": "PutCoin"}, {"extends": "PutCrate"}]})");
    std::string turns;
    for (int index = 0; index < 16; ++index) {
        // From the sixth on they lie where the rider is at top speed.
        turns += fmt::format(R"({{"extends": "Turn", "position": [0, 0, {}]}},)", index < 5 ? index : 9000 + index);
    }
    // Each turn ends in a comma, so an empty layout closes the list.
    Lay(turns + "{}");
    // Near the start three coins, turns 0 to 2, come before the crate at 3. At top speed it takes
    // ten, turns 4 to 13, before the crate at 14, and turn 15 begins again with a coin.
    EXPECT_EQ(PlacesOf("Crate"), "0 0 3; 0 0 9014; ");
}

TEST_F(LevelData, APowerUpKeepsItsDistanceFromTheLastOfItsKind) {
    _pickups->PickupSpawns = {{1, DataTags::Themed::PickupMagnet, 100}};
    Lay(R"({"position": [0, 0, 10], "components": {"RepeaterData": {"repetitions": 3, "offset": [0, 0, 50]}},
            "children": [{"components": {"PickupSpawnData": {}}}]})");
    // The distance counts from the last magnet placed. At 60 just 50 m have passed, so a coin
    // stands in for it; at 110 exactly 100 m have, which is enough.
    EXPECT_EQ(PlacesOf("Magnet") + "| " + PlacesOf("Coin"), "0 0 10; 0 0 110; | 0 0 60; ");
}

TEST_F(LevelData, ACollectedPickupThatServesElsewhereIsLeftAlone) {
    _scheduler->Length = 200;
    Lay(R"({"extends": "PutCoin"})");
    const Ref<SceneObject> coin = Active("Coin").at(0);
    // Deleting the entity has the effect of collecting the coin: its object is free for reuse
    // while the first chunk is still on the track.
    _world.DelEntity(_world.FirstEntityWithComponent<Pooled>());
    // By 250 the first chunk, which ends at 200, is dropped. It must not take its old coin along,
    // because a later chunk has picked up the same object by then.
    MoveRiderTo(100);
    MoveRiderTo(250);
    EXPECT_EQ(Active("Coin").at(0), coin);
    EXPECT_EQ(PlacesOf("Coin"), "0 0 200; 0 0 400; ");
}

TEST_F(LevelData, BubblesStandWhereEachFlightEnds) {
    AddTemplate("Step", R"({"curveT": 1, "bounceHeight": 3.75, "bounceObjectTag": "Themed.PickupMagnet",
                            "pickupTag": "Themed.PickupCoin", "pickupRepeats": 1, "pickupCurveTStart": 0.5})");
    Lay(R"({"components": {"BounceSequenceLevelData": {"initPlayerJumpT": 0.5, "playerJumpHeight": 3.75,
            "bounceSteps": [{"extends": "Step"}, {"extends": "Step", "lane": 1}]}}})");
    // The first jump is cut at its top, 9 m on and 3.75 high, printed as 3.8. A bounce spans 18 m
    // and rises by another 3.75, so the coin hangs halfway between the bubbles at 9 and 27, at 18
    // and 7.5 high. Lane 1 moves the second bubble and its coin to x = 3.
    EXPECT_EQ(PlacesOf("Magnet") + "| " + PlacesOf("Coin"), "0 3.8 9; 3 3.8 27; | 0 7.5 18; 3 7.5 36; ");
    for (int index = 0; const Entity bubble : _world.Filter<BounceBubbleComponent>()) {
        EXPECT_EQ(_world.Get<GroundedComponent>(bubble).IsGrounded, index == 0);
        // The index goes up here, so this line has to stay after the check that uses it.
        EXPECT_EQ(_world.Get<PitchSequence>(bubble).ScaleSequence, index++);
    }
}

TEST_F(LevelData, ConditionsDecideAtSpawnOrEachTimeTheyChange) {
    Add<ConditionBasedUpdateSystem>();
    _shared.Run.TutorialStep = 1;
    // The run is at step 1 and the profile at step 3. The coin that asks for 3 appears, so the
    // condition reads the profile.
    _shared.Profile->ProgressionProfile().SetTutorialStep(3);
    Lay(R"({"components": {"ConditionedData": {"conditions": ["#"]}, "TutorialStepCondition": {"value": 3}}, "children": [{"extends": "PutCoin"}]},
           {"components": {"ConditionedData": {"conditions": ["#"]}, "BouncedCondition": {"operation": "More"}}, "children": [{"extends": "PutCrate"}]},
           {"components": {"StompedCondition": {"operation": "LessOrEqual"}, "ConditionBasedAffector": {"conditionedEvents": [
                {"conditions": ["#"], "onCondition": [{"target": "#Hint", "method": "SetActive", "argument": true}]},
                {"onCondition": [{"target": "#Hint", "method": "SetActive", "argument": false}]}]}},
            "children": [{"name": "Hint", "active": false}]})");
    EXPECT_EQ(PlacesOf("Coin") + "| " + PlacesOf("Crate"), "0 0 0; | ");
    const Ref<SceneObject> hint = Active("Hint").at(0);
    // Without a stomp the first event held and had switched the hint on. One stomp breaks
    // LessOrEqual, so the second event, which has no conditions, switches it off.
    _shared.Run.StompedTimes = 1;
    _game.Step();
    EXPECT_FALSE(hint->ActiveSelf());
    // Nothing has changed since, so the hint stays as it was set by hand. An affector that acted
    // in each frame would switch it off again.
    hint->SetActive(true);
    _game.Step();
    EXPECT_TRUE(hint->ActiveSelf());
}

} // namespace
} // namespace kestrel::run
