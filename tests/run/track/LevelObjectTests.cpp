/*
 * Runs the systems that move, animate, trigger, toggle and clear the objects of a track, and the
 * preview that runs some of them in a world of its own. A test on the fixture's track adds the
 * systems it needs, lays its objects and then moves the rider or pushes events, since systems
 * react while frames are stepped. Bell counts the calls that reach it from layout data. The last
 * two tests instantiate their templates directly instead of laying a track.
 */
#include "TrackFixture.h"
#include "run/camera/CameraComponents.h"
#include "run/track/leveldata/ChunkRoots.h"
#include "run/track/leveldata/EntityLevelData.h"
#include "run/track/objects/BlendedMotion.h"
#include "run/track/objects/DespawnAfterHitSystem.h"
#include "run/track/objects/LevelObjectSystems.h"
#include "run/track/objects/SceneryComponents.h"
#include "run/track/preview/SimulationSystems.h"

namespace kestrel::run {
namespace {

using LevelObjects = TrackFixture;

TEST_F(LevelObjects, AMoverMeetsTheRiderWhereItWasAuthored) {
    Add<LevelMoverStep>();
    Lay(R"({"position": [3, 0, 100], "components": {"BaseLevelData": {}, "MoverGroupData": {"speed": 0.5}}, "children": [{"extends": "PutCrate"}]})");
    // The crate stands at its authored z plus half the distance the rider still has to go: 100 +
    // 0.5 * 100 = 150 at the start, 100 when they meet, and 100 - 0.5 * 10 = 95 when the rider is
    // 10 m past. The place follows from the distance alone, so a single frame is enough even after
    // a jump of 100 m.
    for (const auto& [z, place] : {std::pair{0.0f, "3 0 150; "}, {100.0f, "3 0 100; "}, {110.0f, "3 0 95; "}}) {
        MoveRiderTo(z, 1);
        EXPECT_EQ(PlacesOf("Crate"), place);
    }
}

struct Bell : Component {
    int Rings = 0;
    void Ring() { ++Rings; }
    // Registers Ring so that layouts can call it by name, from a clip's event or from an action.
    KESTREL_METHODS(&Bell::Ring)
};

TEST_F(LevelObjects, TheRidersApproachScrubsAClipAndSendsEachEventOnce) {
    PerGame<TypeRegistry>().Add<Bell>();
    // The three depend on each other in this order: the clip writes BlendY, the blend turns it
    // into an offset, and the movement applies that to the cabin.
    Add<AnimationBeforeSecondsBlendSystem>();
    Add<BlendSystem>();
    Add<BlendedMovementSystem>();
    Lay(R"({"name": "Lift", "position": [0, 0, 90], "components": {"EntityLevelData": {}, "ConvertToEntity": {}, "Bell": {},
            "MovementBlendComponent": {},
            "Animation": {"clip": {"name": "Rise", "tracks": {":MovementBlendComponent.BlendY": "0: 0 | 2 linear: 1"},
                                   "events": [{"time": 1, "call": "Ring"}]}},
            "AnimationBeforeSecondsComponentProvider": {"animationComponent": "#", "speed": 1, "stopSecondsAhead": 1},
            "BlendComponentProvider": {"movementBlendComponent": "#", "targetOffset": [5, 8, 0]},
            "BlendedMovementComponentProvider": {}},
            "children": [{"name": "Cabin", "components": {"BlendMovementMarker": {"applyToY": true}}}]})");
    const Ref<Bell> bell = Active("Lift").at(0)->GetComponent<Bell>();
    // The clip runs from 54 m to 18 m ahead. At each place the rider stands still for some frames.
    for (const auto& [z, height, rings] : {std::tuple{30.0f, 0, 0}, {45.0f, 2, 0}, {54.05f, 4, 1}, {80.0f, 8, 1}}) {
        // The clip of 2 s is spread over 36 m. With the rider at 45 the lift is 45 m ahead, 9 m
        // into the clip, which is 0.5 s and a blend of 0.25: 8 * 0.25 = 2. At 54.05 it is just
        // past 1 s, where the event lies. Standing still for five frames there must not ring the
        // bell again, nor must running to the end at 80.
        MoveRiderTo(z, 5);
        // The target offset has x = 5 as well, but the cabin's marker applies y, so x stays 0.
        EXPECT_EQ(PlacesOf("Cabin"), fmt::format("0 {} 90; ", height));
        EXPECT_EQ(bell->Rings, rings) << z;
    }
    // Removing the blend puts the cabin back at once, without another frame.
    _world.DelEntity(_world.FirstEntityWithComponent<BlendComponent>());
    EXPECT_EQ(PlacesOf("Cabin"), "0 0 90; ");
}

TEST_F(LevelObjects, AnActionFiresOnceWhenTheRiderIsNearAndInItsLane) {
    PerGame<TypeRegistry>().Add<Bell>();
    Add<RelativePositionActionSpeedBasedUpdateSystem>();
    // The speed decides how many metres two seconds are, and so how early the action fires.
    _world.Get<Speed>(_player).Normalized = 1;
    Lay(R"({"name": "Door", "position": [3, 0, 100], "components": {"Bell": {}, "RelativePositionActionSpeedBasedAffector":
            {"secondsAheadOfPlayer": 2, "laneDeltaMax": 0.5, "onPositionReached": [{"method": "Ring"}]}}})");
    // At 25 the door is 75 m ahead and still too far. At 27 it is near enough, but from x = 0 the
    // rider is a whole lane away, more than the 0.5 allowed. The last case meets both conditions
    // and stays for three frames, yet rings once.
    for (const auto& [x, z, rings] : {std::tuple{3.0f, 25.0f, 0}, {0.0f, 27.0f, 0}, {3.0f, 27.0f, 1}}) {
        _world.Get<Position>(_player).X = x;
        MoveRiderTo(z, 3);
        EXPECT_EQ(Active("Door").at(0)->GetComponent<Bell>()->Rings, rings);
    }
}

TEST_F(LevelObjects, AToggleSwitchesItsGroupsAndItsClipShakesTheCameraInTheNextFrame) {
    Add<ToggleSystem>();
    Lay(R"({"components": {"ToggleTagData": {"tag": "Themed.PickupKey", "triggerEntity": "#"}, "TriggerEntity": {}}},
           {"name": "Shown", "components": {"ToggleData": {"defaultActiveState": false, "toggleConditions": [{"tag": "Themed.PickupKey", "activate": true}]}}},
           {"name": "Other", "components": {"ToggleData": {"toggleConditions": [{"tag": "Themed.PickupCoin"}]}}},
           {"components": {"AnimationToggleData": {"animations": ["#"], "cameraShakeTag": "Camera.Shake_Stomp", "toggleConditions": [{"tag": "Themed.PickupKey"}]},
                           "Animation": {"playAutomatically": false, "clip": {"length": 1, "events": [{"time": 0.1, "call": "PlayCameraShake"}]}}}})");
    int shakesSeenBySystems = 0;
    // Counting in the Update phase shows what other systems would see. The count covers all 30
    // frames, so it would also reveal a shake that is sent twice or that lingers.
    const Subscription watch = PerGame<FrameLoop>().On(
        FramePhase::Update, [&] { shakesSeenBySystems += _shared.Events.Count<CameraShakeEvent>(); });
    EXPECT_EQ(Active("Shown").size(), 0u);
    // The test marks the entity as triggered itself, so no rider has to run into it.
    _world.Add<TriggeredComponent>(_world.FirstEntityWithComponent<ToggleTag>());
    _game.Step(30);
    // Shown was off and is switched on by its tag. Other waits for a different tag and stays on,
    // as it was.
    EXPECT_EQ(Active("Shown").size() + Active("Other").size(), 2u);
    // The tag is used up by the toggle, so it cannot fire a second time.
    EXPECT_TRUE(_world.Filter<ToggleTag>().Empty());
    EXPECT_EQ(shakesSeenBySystems, 1);
}

TEST_F(LevelObjects, CrashesAndRevivesClearObstaclesButNoFloors) {
    Add<DespawnAfterHitSystem>(std::make_shared<ObstaclesDespawnConfig>());
    Lay(R"({"components": {"RepeaterData": {"repetitions": 5, "offset": [0, 0, 20]}}, "children": [{"extends": "PutCrate"}]},
           {"name": "Floor", "extends": "Crate", "layer": "Ground", "position": [0, 0, 10]},
           {"name": "Post", "position": [0, 0, 55], "components": {"BaseLevelData": {}, "DespawnRoot": {}}, "children": [
               {"children": [{"name": "Pole", "components": {"BoxCollider": {}, "DespawnOnHitOnly": {}}}]}]})");
    const Ref<SceneObject> pole = Active("Pole").at(0);
    _shared.Events.Push(DespawnEvent{.Position = {0, 0, 5}});
    // The hit is reported on a child of the crate at 40, and the crate as a whole has to go.
    _shared.Events.Push(DespawnEvent{.Root = Active("Crate").at(2)->Child(0)});
    _game.Step();
    // The crates at 20, 40 and 60 are cleared. The one at 0 lies behind the position of the first
    // event, and the one at 80 is out of reach.
    EXPECT_EQ(PlacesOf("Crate"), "0 0 0; 0 0 80; ");
    // The floor stays because of its layer. The post at 55 stays although the crates at 40 and 60
    // go, as its collider gives way to a direct hit alone.
    EXPECT_EQ(Active("Floor").size() + Active("Post").size(), 2u);

    // The pole is hit directly now, and the DespawnRoot two levels above it decides that the whole
    // post goes.
    _shared.Events.Push(DespawnEvent{.Root = pole});
    _game.Step();
    EXPECT_EQ(Active("Post").size(), 0u);
}

TEST_F(LevelObjects, ThePreviewFollowsItsMarkerAndSquishesMoversReversibly) {
    AddTemplate("Train", R"({"position": [0, 0, 50], "components": {"MoverGroupData": {}}, "children": [
        {"components": {"RelativeGraphicsColliderPositionChildData": {"transform": "#Body", "collider": "#Box"}},
         "children": [{"name": "Body"}, {"name": "Box", "position": [0, 0, 6], "scale": [2, 4, 12]}]}]})");
    const auto preview = SimulationSystemsBuilder::Build();
    const auto runner = SimulationSystemsRunner::Run(preview, {});
    EcsWorld& world = preview->World;
    const Ref<SceneObject> train = Instantiate(LoadTemplate("Train"));
    train->GetComponent<BaseLevelData>()->Spawn(SpawnContext::Basic(world), {});
    const Entity rider = world.NewEntity();
    world.Add<Player>(rider);
    world.Add<Position>(rider);
    const Ref<SceneObject> marker =
        world.Add(rider, PlayerPreviewComponent{SceneObject::Create("Marker")}).PlayerMarker;
    // The rider's own position is left at its default. The preview has to take it from the marker.
    marker->SetPosition({0, 0, 40});

    // With the marker at 40 the train stands 10 m beyond its authored 50, and the box 6 m further
    // on: 66. Squished, the train is at 50 and the box has half its depth and half its offset: 50
    // + 3 = 53. The third case returns to the first values, so squishing must not wear down the
    // authored ones.
    for (const auto& [squished, z, depth] : {std::tuple{false, 66, 12}, {true, 53, 6}, {false, 66, 12}}) {
        // The cast gives both branches the type void, which the conditional operator needs.
        squished ? void(world.Add<SquishedStateComponent>(rider)) : world.Del<SquishedStateComponent>(rider);
        _game.Step(2);
        EXPECT_EQ(train->Find("Box")->Position().z, z);
        EXPECT_EQ(train->Find("Box")->LocalScale().z, depth);
    }
    DestroyImmediate(runner->Object());
    // The marker was made by the test, but it goes away with the preview.
    EXPECT_FALSE(marker);
}

TEST_F(LevelObjects, ShufflingLaysChunksEndToEnd) {
    AddTemplate("Row",
                R"({"position": [0, 0, 500], "components": {"ArtShuffleChunkChildren": {"seed": 3}}, "children": [
        {"name": "Piece"}, {"name": "Piece", "components": {"EnvironmentChunkData": {"length": 2}}},
        {"name": "Piece", "components": {"EnvironmentChunkData": {"length": 3}}}]})");
    Instantiate(LoadTemplate("Row"))->GetComponent<ArtShuffleChunkChildren>()->Shuffle();
    float end = 500;
    // The pieces come in the order in which they now lie, and each has to begin where the one
    // before it ends.
    for (const Ref<SceneObject>& piece : Active("Piece")) {
        EXPECT_EQ(piece->Position().z, end);
        const auto chunk = piece->GetComponent<IChunk>();
        // A piece without chunk data counts as one unit of 30 m.
        end = chunk ? chunk->EndAnchorWorldPosition().z : end + 30;
    }
    // Shuffling changes the order but not the sum: 500 + 30 + 60 + 90 = 680.
    EXPECT_EQ(end, 680);
}

} // namespace
} // namespace kestrel::run
