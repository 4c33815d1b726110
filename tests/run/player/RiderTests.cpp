/*
 * Drives a simulated rider through short stretches of track and checks where he ends up, what he
 * hits and which components he carries. The Rider fixture builds a floor, a body and an entity,
 * then chains the input system, the fixed-step stages and the follow-up systems over one World and
 * one Shared. Tests add blocks or triggers, then call Step, Make or RunTo, which clear the events,
 * set the frame's times and run the chain once per frame. Events therefore last from one such call
 * to the next, and a test has to read them in between.
 */
#include "core/ecs/EcsSystemsBuilder.h"
#include "engine/physics/CharacterController.h"
#include "run/audio/AudioConfig.h"
#include "run/audio/AudioDataAssetExtensions.h"
#include "run/character/CharacterComponents.h"
#include "run/effects/FxConfig.h"
#include "run/pickups/PowerUpComponents.h"
#include "run/player/JumpUtils.h"
#include "run/player/PlayerFixedTimestepSystem.h"
#include "run/player/PlayerInputSystems.h"
#include "run/player/PlayerMovementInitializationSystem.h"
#include "run/player/PlayerMovementPositionChangedSystem.h"
#include "run/score/StatsConfig.h"
#include "run/track/objects/LevelObjectComponents.h"
#include "run/track/objects/LevelObjectSystems.h"
#include "run/triggers/TriggerComponents.h"
#include "run/triggers/TriggerSystems.h"
#include "run/triggers/TutorialComponents.h"
#include "support/TestRuntime.h"
#include "support/allocations/AllocationCounter.h"

namespace kestrel::run {
namespace {

using testing::ElementsAre;

// Gap that stays between the rider and what he touches. Standing on a top at 4.2 puts his feet at
// 4.28, and a wall stops him this much earlier.
constexpr float Skin = 0.08f;
constexpr float Frame = 1.0f / 60;

/// A rider on a bare floor, with input and the fixed step but no death system: a crash stays as `Dying`.
class Rider {
public:
    // `startZ` shifts the whole scene, floor and blocks included, while tests go on using
    // coordinates relative to the rider's start. Config is filled in before the systems are built
    // and initialised with it.
    explicit Rider(float speed = 18, float startZ = 0) : _origin(0, 0, startZ) {
        Config->SpeedCurve = Curve::Linear(0, 0, 1, 1);
        Config->SpeedStart = speed;
        Config->DiveVelocity = -9;
        // 21 floor pieces of 30 units, from z = -30 to z = 600, with their tops at y = 0. A test
        // that runs farther than 600 leaves the floor.
        for (int piece = -1; piece < 20; ++piece) {
            Block({-6, -1, 30.0f * piece}, {6, 0, 30.0f * (piece + 1)});
        }
        BuildBody();
        Steps = BuildPlayerSteps(
            World, Shared, std::make_shared<LevelMoverStep>(),
            {Config, std::make_shared<StatsConfig>(), std::make_shared<AudioConfig>(), std::make_shared<FxConfig>()});
        // Input comes before the fixed step, so a gesture pushed for a frame can act in that same
        // frame.
        _systems = EcsSystemsBuilderSimple(World, Shared)
                       .Add<PlayerMovementInitializationSystem>(Config)
                       .Add<PlayerInputSystem>(std::make_shared<InputConfig>(), Config)
                       .Add<PlayerFixedTimestepSystem>(Steps)
                       .Add<PlayerMovementPositionChangedSystem>()
                       .Add<TutorialGestureTimeScaleSystem>()
                       .Build();
        _systems->Init();
    }

    template <class Shape = BoxCollider>
    Ref<Shape> Block(Vec3 min, Vec3 max) {
        // The object sits at the minimum corner and the shape is centred at half its size, so the
        // collider spans exactly `min` to `max` relative to the rider's start.
        const auto object = SceneObject::Create("Block");
        object->SetPosition(_origin + min);
        return object->AddComponent<Shape>([&](Shape& shape) {
            shape.Size = max - min;
            shape.Center = shape.Size / 2.0f;
        });
    }
    Entity Trigger(Vec3 min, Vec3 max, bool removeOnExit) {
        const auto collider = Block(min, max);
        collider->IsTrigger = true;
        // The trigger components go onto the collider's own object before the conversion, which
        // turns that object into the entity returned here.
        SceneObject& object = collider->Object();
        object.AddComponent<TriggerEntity>()->RemoveOnExit = removeOnExit;
        object.AddComponent<TriggerEntityComponentProvider>()->OnFieldsRead();
        const auto converter = object.AddComponent<ConvertToEntity>();
        converter->LoadComponents(false);
        return converter->Convert(World);
    }

    // Clears the events first, so what this frame raises stays readable until the next Step or
    // Make.
    void Step(float seconds = Frame) {
        Shared.Events.ResetAll();
        Advance(seconds);
    }
    // Like Step, but the gesture is pushed after the reset and before the systems run; the other
    // way round it would be wiped before anything saw it.
    void Make(Gesture gesture, bool overUI = false) {
        Shared.Events.ResetAll();
        Shared.Events.Push(GestureEvent{gesture, overUI});
        Advance(Frame);
    }
    /// Stops early at a crash.
    void RunTo(float z, float frame = Frame) {
        // The frame limit ends the loop if the rider gets stuck, 5000 frames being about 83
        // seconds at 60 per second. Since he moves in whole frames he may end past `z`, by up to
        // 0.3 units at speed 18 and the default frame.
        for (int frames = 0; frames < 5000 && Feet().z < z && !Has<Dying>(); ++frames) {
            Step(frame);
        }
    }
    // Reads the simulated Position component, not the transform of Body. The two are compared with
    // different expectations in the frame rate test.
    [[nodiscard]] Vec3 Feet() { return static_cast<Vec3>(World.Get<Position>(Self)) - _origin; }
    template <class T>
    [[nodiscard]] bool Has() {
        return World.Has<T>(Self);
    }

    // Declared first, so it is constructed before the world and the scene objects below and
    // destroyed after them.
    TestRuntime Runtime;
    EcsWorld World;
    SharedData Shared;
    std::shared_ptr<PlayerMovementConfig> Config = std::make_shared<PlayerMovementConfig>();
    std::shared_ptr<EcsSystems> Steps;
    Ref<SceneObject> Body = SceneObject::Create("Player");
    Entity Self = World.NewEntity();

private:
    void BuildBody() {
        Body->SetPosition(_origin);
        Body->SetLayer(Layers::Character);
        const auto controller = Body->AddComponent<CharacterController>();
        controller->Radius = 0.3f;
        controller->SlopeLimit = 70;
        const auto collisions = Body->AddComponent<RunnerCharacterControllerCollider>();
        collisions->BottomSafeHeight = 0.25f;
        World.Add<Player>(Self);
        World.Add(Self, Character{controller, collisions});
        World.Add<PlayerReferencesComponent>(Self).Transform = Body;
        World.Add<PlayerTriggersComponent>(Self);
        World.Add<PlayerCollisionsComponent>(Self).Setup();
    }
    // Delta is computed from the scale before the systems run, so a scale changed during this
    // frame slows or speeds up only the next one. Total adds up scaled time.
    void Advance(float seconds) {
        Shared.Time.DeltaUnscaled = seconds;
        Shared.Time.Delta = seconds * Shared.Time.Scale;
        Shared.Time.Total += Shared.Time.Delta;
        _systems->Run();
    }

    Vec3 _origin;
    std::shared_ptr<EcsSystems> _systems;
};

TEST(FixedStep, StagesRunInTheOrderThatTheirRelationsGive) {
    const Rider rider;
    std::vector<std::string> names;
    for (const EcsSystemPtr& step : rider.Steps->AllSystems()) {
        names.push_back(step->SystemType().Name());
    }
    EXPECT_THAT(names,
                ElementsAre("LevelMoverStep", "PlayerCommandsStep", "PlayerVelocityHorizontalStep",
                            "PlayerVelocityForwardStep", "PlayerVelocityVerticalStep", "PlayerVelocityRewindStep",
                            "PlayerMoveStep", "PlayerTriggersStep", "PlayerCollisionGatherStep",
                            "PlayerInteractionStompableStep", "PlayerInteractionRewindStep",
                            "PlayerInteractionTarpsStep", "PlayerCollisionAnalyzeStep",
                            "PlayerInteractionFixedJumpStep", "PlayerInteractionBubbleStep", "PlayerStateStep"));
}

TEST(FixedStep, TheRiderIsShownMovingEvenlyAndHisDistanceCountsAtAnyFrameRate) {
    for (const int rate : {30, 60, 90, 144}) {
        Rider rider;
        const float frame = 1.0f / static_cast<float>(rate);
        // Gets the rider under way before measuring, so the start itself is not judged.
        rider.RunTo(1, frame);
        while (rider.Feet().z < 50) {
            const float before = rider.Body->Position().z;
            rider.Step(frame);
            // Measures the transform that is shown, frame by frame. At 144 frames per second a
            // tolerance of 0.2 leaves only about 0.0014 units of error per frame, so an uneven
            // step would fail.
            ASSERT_NEAR((rider.Body->Position().z - before) / frame, 18.1f, 0.2f) << rate;
        }
        EXPECT_NEAR(rider.Shared.Run.DistanceRan, rider.Feet().z, 1.1f) << rate;
    }
}

TEST(FixedStep, TopSpeedLongFramesAndDistanceChangeNothing) {
    // Near 50,000 neighbouring floats lie about 0.004 apart, which the tolerance of 0.01 on z
    // allows for. At speed 36 a frame of 0.25 s covers about 9 units, to be split into fixed
    // steps.
    for (const float startZ : {0.0f, 50'000.0f}) {
        for (const float frame : {Frame, 0.25f}) {
            SCOPED_TRACE(fmt::format("from {} in frames of {}", startZ, frame));
            Rider rider(36, startZ);
            // A ramp up to 4.2 and two roofs end to end, all centred on x = 3, the lane that one
            // swipe to the right reaches. The seam at z = 95 must not catch the rider.
            rider.Block<RampCollider>({1.7f, 0, 70}, {4.3f, 4.2f, 80});
            rider.Block({1.7f, 0, 80}, {4.3f, 4.2f, 95});
            rider.Block({1.7f, 0, 95}, {4.3f, 4.2f, 110});
            // Only 0.05 thick, far less than a long frame's 9 units, so a single unsplit move
            // would pass through it.
            rider.Block({1.7f, 0, 200}, {4.3f, 1.3f, 200.05f});
            rider.Step();
            rider.Make(Gesture::Right);

            rider.RunTo(100, frame);
            EXPECT_NEAR(rider.Feet().y, 4.2f + Skin, 1e-3f);
            rider.RunTo(300, frame);
            EXPECT_TRUE(rider.Has<Dying>());
            EXPECT_NEAR(rider.Feet().x, 3, 1e-3f);
            EXPECT_NEAR(rider.Feet().y, Skin, 1e-3f);
            // The wall's face at 200, less the controller's radius of 0.3 and the skin of 0.08,
            // gives 199.62.
            EXPECT_NEAR(rider.Feet().z, 199.62f, 0.01f);
        }
    }
}

TEST(FixedStep, AllocatesNothingOnceWarm) {
    Rider rider;
    for (float z = 0; z < 600; z += 3) {
        rider.Trigger({-4, 0, z}, {4, 5, z + 1}, true);
    }
    // Fills the right lane along the whole floor, so the second swipe to the right in a lap runs
    // into its side.
    rider.Block({1.7f, 0, 0}, {4.3f, 4.2f, 600});
    rider.World.Add(rider.World.NewEntity(), Mover{.Speed = 1,
                                                   .InitialWorldPositionZ = 300,
                                                   .InitialLocalPosition = {5, 0, 300},
                                                   .Root = rider.Block({5, 0, 0}, {6, 4, 15})->Object()});
    // Left and the first Right cancel out, and the last Right hits the wall. Five gestures of a
    // little over 7 units make a lap of roughly 36 units.
    const auto lap = [&] {
        for (const Gesture gesture : {Gesture::Left, Gesture::Up, Gesture::Down, Gesture::Right, Gesture::Right}) {
            rider.Make(gesture);
            rider.RunTo(rider.Feet().z + 7);
        }
        // Empties the effect events gathered on the rider, so they do not pile up from lap to lap.
        rider.World.Get<EventComponent<FxEvent>>(rider.Self).Reset();
    };
    AudioDataAssetExtensions::SetWorld(&rider.World);
    // Two laps before counting let buffers grow to the size that the same gestures need later.
    lap();
    lap();

    const AllocationCounter allocations;
    for (int laps = 0; laps < 5; ++laps) {
        lap();
    }
    EXPECT_EQ(allocations.Count(), 0u);
    // Shows that the laps did real work: the wall was hit, and the rider never crashed, which
    // would have ended RunTo early. Seven laps come to about 255 units.
    EXPECT_TRUE(rider.Has<Stumbling>());
    EXPECT_GT(rider.Feet().z, 250);
}

TEST(Triggers, OnlyThoseThatAskAreUnmarkedOnExit) {
    Rider rider;
    const Entity kept = rider.Trigger({-1, 0, 5}, {1, 1, 7}, false);
    const Entity removed = rider.Trigger({-1, 0, 5}, {1, 1, 7}, true);
    rider.RunTo(6);
    // At z = 6 he is inside both triggers, which cover the same space from 5 to 7.
    EXPECT_EQ(rider.World.Filter<TriggeredComponent>().Count(), 2);
    rider.RunTo(9);
    EXPECT_TRUE(rider.World.Has<TriggeredComponent>(kept));
    EXPECT_FALSE(rider.World.Has<TriggeredComponent>(removed));
    // The rider's own list is emptied on leaving either trigger; only the mark on the trigger's
    // entity depends on RemoveOnExit.
    EXPECT_TRUE(rider.World.Get<PlayerTriggersComponent>(rider.Self).Entities.Empty());
}

TEST(Triggers, OneBubbleCountsSixBounces) {
    Rider rider;
    rider.World.Add(rider.Trigger({-1, 0, 5}, {1, 1, 7}, false), BounceBubbleComponent{.BounceHeight = 4});
    rider.RunTo(12);
    EXPECT_EQ(rider.Shared.Run.BouncedTimes, 6);
}

TEST(Collisions, AShieldTurnsEvenAnEarlySecondHitIntoACrashThatItCanAbsorb) {
    for (const bool shielded : {false, true}) {
        Rider rider;
        if (shielded) {
            rider.World.Add<PlayerBouncyShield>(rider.Self);
        }
        rider.Block({-1.3f, 0, 10}, {1.3f, 0.6f, 10.4f});
        rider.RunTo(20);
        // The shielded rider is the one marked Dying. Without a death system here nothing uses up
        // the shield, so the mark remains to be checked.
        EXPECT_EQ(rider.Has<Dying>(), shielded);
    }
}

TEST(PlayerInput, ATapRepeatsThroughItsGracePeriodUnlessItWasOnAButton) {
    for (const bool overUI : {false, true}) {
        Rider rider;
        rider.Make(Gesture::SingleTap, overUI);
        int requests = 0;
        for (int frame = 0; frame < 20; ++frame) {
            // Counted before Step, which clears the events. The first pass thus counts the frame
            // that Make ran.
            requests += rider.Shared.Events.Count<TryActivateBoardEvent>();
            rider.Step();
        }
        // A tolerance of 0.5 around 6.5 accepts 6 or 7 requests.
        EXPECT_NEAR(requests, overUI ? 0 : 6.5, 0.5);
    }
}

TEST(SlowMotion, HoldsAndBlocksOtherGesturesUntilTheTaughtOne) {
    Rider rider;
    rider.RunTo(1);
    rider.World.Add(rider.World.NewEntity(), GameTimeScaleCurveComponent{{.Curve = Curve::Linear(0, 1, 1, 0.1f),
                                                                          .Duration = 0.2f,
                                                                          .TimeScaleResetGesture = Gesture::Up,
                                                                          .BlockOtherGestures = true,
                                                                          .ResetWithGesture = true}});
    // At scale 0.1 a frame covers about 0.03 units, so this takes over two seconds, far beyond the
    // curve's 0.2. The last value must hold.
    rider.RunTo(5);
    rider.Make(Gesture::Left);
    rider.RunTo(6);
    EXPECT_FLOAT_EQ(rider.Shared.Time.Scale, 0.1f);

    rider.Make(Gesture::Up);
    rider.RunTo(9);
    EXPECT_EQ(rider.Shared.Time.Scale, 1);
    // The swipe made during the slow motion was dropped, not saved up for later.
    EXPECT_EQ(rider.Feet().x, 0);
    EXPECT_TRUE(rider.Has<Jumping>());
    rider.Make(Gesture::Left);
    EXPECT_LT(rider.Feet().x, 0);
}

TEST(JumpUtils, MatchWorkedValues) {
    // sqrt(2 * 20 * 2) = 8.944. In the next line, a jump of 1 s under gravity 20 leaves at 10 and
    // halfway reaches 10 * 0.5 - 10 * 0.25 = 2.5.
    EXPECT_NEAR(JumpUtils::InitialJumpVelocity(2, -20), 8.944f, 1e-3f);
    EXPECT_FLOAT_EQ(JumpUtils::EvaluateJump(-20, 1, 0.5f), 2.5f);
    EXPECT_NEAR(JumpUtils::RelativeJumpY((JumpUtils::JumpCurve{-20, 2, 1}.ComputeDuration()), 2, -20), 1, 1e-4f);
    // A jump with its peak at 2 never gets to 3, and the result is the full arc, 2 * 8.944 / 20 =
    // 0.894. The extra parentheses keep the commas in the braces from splitting the macro's
    // arguments.
    EXPECT_NEAR((JumpUtils::JumpCurve{-20, 2, 3}.ComputeDuration()), 0.894f, 1e-3f) << "out of reach";
    EXPECT_FLOAT_EQ(JumpCurve::GetHeightAtPoint(5, 10, 2), 2);
    EXPECT_EQ(JumpCurve::GetHeightAtPoint(11, 10, 2), 0);
}

} // namespace
} // namespace kestrel::run
