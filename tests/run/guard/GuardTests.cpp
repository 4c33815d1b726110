/*
 * Drives the two guard systems frame by frame around a rider entity and reads the outcome from
 * scene objects and the animator. Each test changes the rider's components or a game-wide value,
 * runs frames with Next and compares positions. The rig's z is the rider's 50 plus the rig's own
 * offset, while a root at -10 means that the guard is away. The numbers fit a default frame of
 * 0.125 seconds.
 */
#include "run/PresentationFixture.h"
#include "run/flow/GameIntent.h"
#include "run/guard/GuardFollowSystems.h"

namespace kestrel::run {
namespace {

/// The rider is at (3, 0, 50); the guard's rig is at -8 when out and at 0 when in.
class Guard : public PresentationFixture {
protected:
    Guard() {
        const auto config = Read<GuardFollowConfig>(R"({"FirstAppearenceTime": 0.25, "Curve": [[0, -8], [1, 0]],
            "StepInTime": 0.5, "StepOutTime": 1, "JumpDelay": 0.2, "YVelocitySmooth": 0.1, "CatchSpeed": 6})");
        Moves->Controller = Read<AnimatorController>(
            R"({"parameters": {"VelocityY": 0.0, "Jump": "trigger", "LaneChangeRight": "trigger"}, "states": {"Run": {}}})");
        World.Add(World.NewEntity(), GuardReferencesComponent{Root, Root, Rig, Moves});
        World.Add<Player>(Rider);
        World.Add<PlayerAnimationValuesComponent>(Rider).Position = {3, 0, 50};
        Start({std::make_shared<GuardFollowInitializationSystem>(config), std::make_shared<GuardFollowSystem>(config)});
    }
    PlayerAnimationValuesComponent& Values() { return World.Get<PlayerAnimationValuesComponent>(Rider); }
    // Eleven frames make 1.375 seconds, enough for the wait of 0.25 and the step out of 1. A
    // failed ASSERT_EQ leaves this helper alone, so the calling test still goes on.
    void LoseHim() {
        Next(11);
        ASSERT_EQ(Root->Position().z, -10);
        EXPECT_TRUE(Moves->Culled) << "out of sight";
    }

    // The order of these members matters: the rig needs its parent and the animator needs the rig,
    // and the constructor body uses all three.
    Ref<SceneObject> Root = SceneObject::Create("GuardAndDog");
    Ref<SceneObject> Rig = SceneObject::Create("Rig", Root);
    Ref<Animator> Moves = Rig->AddComponent<Animator>();
    Entity Rider = World.NewEntity();
};

TEST_F(Guard, HeStepsOutAfterHisFirstAppearanceAndAStumbleBringsHimBackFromWhereHeIs) {
    Next(2);
    EXPECT_EQ(Rig->Position().z, 50);
    // Half a second is half of StepOutTime, so the curve stands at -4 and the rig at 50 - 4 = 46.
    Next(4);
    EXPECT_EQ(Rig->Position().z, 46);
    World.Add<Stumbling>(Rider);
    // One frame is a quarter of StepInTime, a rise of 2, and it starts from the current -4 instead
    // of the full -8.
    Next();
    EXPECT_EQ(Rig->Position().z, 48);
    EXPECT_FALSE(Moves->Culled);
    Next(20);
    EXPECT_EQ(Rig->Position().z, 50);
    World.Del<Stumbling>(Rider);
    LoseHim();
}

TEST_F(Guard, HeCatchesADeadRiderOnlyWhenTheRulesSayAndNoRewindIsLeft) {
    LoseHim();
    World.Add<Dying>(Rider);
    Next(8);
    EXPECT_EQ(Root->Position().z, -10) << "without the rule";

    EcsSingleton<GameIntent>(World).Set({.Rules = {.ShowGuardCatch = true}});
    World.Add<RewindEnabled>(Rider);
    World.Add<RewindCheckpoint>(Rider);
    Next(12);
    EXPECT_EQ(Root->Position().z, -10) << "while the rider can rewind";

    World.Del<RewindEnabled>(Rider);
    Next(8, 0.25);
    EXPECT_LT(glm::distance(Rig->Position(), Vec3(3, 1.715f, 50)), 1e-3);

    PerGame<FrameTime>().Scale = 0;
    World.Add<Reviving>(Rider);
    Next();
    EXPECT_EQ(Root->Position().z, -10) << "a revive sends him off, even in a pause";
}

TEST_F(Guard, HeCopiesAJumpOnceAndLateAndLeansOnlyWhereThereIsALane) {
    World.Add<Stumbling>(Rider);
    Values().JumpingTriggered = true;
    Next();
    Values().JumpingTriggered = false;
    Values().LaneChangeTriggered = Lanes::Direction::Right;
    Next();
    EXPECT_FALSE(Moves->GetBool("Jump"));
    // The second frame after the trigger makes 0.25 seconds, past the JumpDelay of 0.2; the first
    // made 0.125.
    Next();
    EXPECT_TRUE(Moves->GetBool("Jump"));
    // Cleared by hand, so that a second copy of the same jump would show.
    Moves->ResetTrigger("Jump");
    Next(4);
    EXPECT_FALSE(Moves->GetBool("Jump"));
    EXPECT_FALSE(Moves->GetBool("LaneChangeRight"));
}

TEST_F(Guard, APauseLeavesHimAndHisAnimatorAsTheyWere) {
    World.Add<Stumbling>(Rider);
    Next();
    const float climb = Moves->GetFloat("VelocityY");
    ASSERT_GT(climb, 0);
    PerGame<FrameTime>().Scale = 0;
    // The rider moves during the pause, so a guard who still followed would leave 50.
    Values().Position.z = 60;
    Next(3);
    EXPECT_EQ(Root->Position().z, 50);
    EXPECT_EQ(Moves->GetFloat("VelocityY"), climb);
    PerGame<FrameTime>().Scale = 1;
    Next();
    // The fall once time runs again proves that the value held in the pause had not simply
    // settled.
    EXPECT_LT(Moves->GetFloat("VelocityY"), climb);
}

} // namespace
} // namespace kestrel::run
