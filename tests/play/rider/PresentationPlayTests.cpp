/*
 * Plays the game as a player would and then checks what is shown: animator states, the positions
 * of joints, places on the screen and the draws gathered for a frame. StateTrail and a watch on
 * the camera listen to BeforeFrame, so they gather their findings while SwipeAt, RunTo and Step
 * drive the game. The shown figure is checked apart from the feet used for movement, since the two
 * may differ, as after a crash in mid-air. Several tests read the guard in the same way, through
 * the transform of his rig.
 */
#include "engine/assets/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"
#include "gamedata/DataTags.h"
#include "play/support/FixtureRun.h"
#include "run/camera/CameraComponents.h"
#include "run/character/CharacterComponents.h"
#include "run/character/CharacterConfigs.h"
#include "run/flow/GameIntent.h"
#include "run/guard/GuardComponents.h"
#include "run/timeline/TimelineComponents.h"

#include <gmock/gmock.h>

namespace kestrel::run {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Looks the rider up at every call instead of keeping a reference.
PlayerReferencesComponent& RiderOf(const Play& game) {
    return game.World().FirstComponentOrThrow<PlayerReferencesComponent>();
}

/// The states that one layer of the rider's animator goes through from now on.
class StateTrail {
public:
    // The state at construction is remembered but not listed, so a trail begun in Run lists a
    // dodge as DodgeLeft, Run. The callback holds this and the game by reference: a trail must
    // stay where it was made and must not outlive its game.
    explicit StateTrail(Play& game, int layer = 0)
        : _watch(game.BeforeFrame.Subscribe([this, &game, layer] {
              const std::string_view state = RiderOf(game).Animator->CurrentState(layer).Name;
              // Stores the new name and compares the old one in one step, so a state that lasts
              // many frames is listed once. A state that comes and goes between two looks is not
              // seen.
              if (std::exchange(_last, state) != state) {
                  _states.emplace_back(state);
              }
          })),
          _last(RiderOf(game).Animator->CurrentState(layer).Name) {}

    // Empties the list as well, so each call gives only what has happened since the one before.
    [[nodiscard]] std::vector<std::string> Take() { return std::exchange(_states, {}); }

private:
    Subscription _watch;
    // Only a view: the name it points at has to live on until the next frame compares it.
    std::string_view _last;
    std::vector<std::string> _states;
};

class Presentation : public testing::Test {
protected:
    Presentation() { saves.WriteVeteran(); }
    SaveFolder saves;
};

// The moves follow each other on one track, each with room to return to Run before the next
// begins. Otherwise the end of one list would spill into the next.
TEST_F(Presentation, EachMoveShowsItsClipsAndEndsInTheRunAtAnyFrameRate) {
    for (const int rate : {30, 144}) {
        SCOPED_TRACE(rate);
        FixtureRun game(saves, {{TrackPiece::Train(150, 1, 2), TrackPiece::Object("Level_Base_Blocker_Full", 240)}});
        game.FrameSeconds = 1.0 / rate;
        game.RunTo(10);
        StateTrail trail(game);
        // Swipes at z, plays on to until and hands over the states passed on the way.
        const auto after = [&](float z, std::string_view key, float until) {
            game.SwipeAt(z, key);
            game.RunTo(until);
            return trail.Take();
        };
        EXPECT_THAT(after(12, "Left", 25), ElementsAre("DodgeLeft", "Run"));
        EXPECT_THAT(after(26, "Right", 40), ElementsAre("DodgeRight", "Run"));
        EXPECT_THAT(after(42, "Up", 70), ElementsAre("Jump", "Land", "Run"));
        EXPECT_THAT(after(72, "Down", 90), ElementsAre("Roll", "Run"));
        // This swipe goes outside the helper so that nothing is taken in between, and the jump and
        // the dive land in one list.
        game.SwipeAt(92, "Up");
        EXPECT_THAT(after(99, "Down", 130), ElementsAre("Jump", "Dive", "Stomp", "Roll", "Run"));
        // The train stands in lane 1 from 150, so this swipe runs into its side: the dodge breaks
        // off into a stumble.
        EXPECT_THAT(after(155, "Right", 190), ElementsAre("DodgeRight", "Stumble", "Run"));

        // The blocker at 240 stops him first. The call is there to reach the crash, not z 250.
        game.RunTo(250);
        // Two seconds of game time at either rate: 60 frames at 30 a second, 288 at 144.
        game.Step(2 * rate);
        game.Press("reviveWithKeysButton");
        game.Step(2 * rate);
        EXPECT_THAT(trail.Take(), ElementsAre("Crash", "Dazed", "Revive", "Run"));
        // A trigger that no transition has taken stays set and could start a clip long after its
        // move, which the lists above would not reveal.
        for (const AnimatorParameter& parameter : RiderOf(game).Animator->Parameters()) {
            const bool waiting =
                parameter.Kind == AnimatorParameterKind::Trigger && RiderOf(game).Animator->GetBool(parameter.Id);
            EXPECT_FALSE(waiting) << parameter.Name << " would fire late";
        }
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
}

TEST_F(Presentation, TheBoardLayerRidesTricksAndLetsGoAtACrash) {
    FixtureRun game(saves, {{{"Pickup", R"("tag": "PickupBattery", "z": 15)"},
                             TrackPiece::Object("Level_Base_Blocker_Full", 150)}});
    // Watches the board's own layer, found by name. The layer of the body is checked separately at
    // the end.
    StateTrail trail(game, RiderOf(game).Animator->GetLayerIndex("HB Layer"));
    // The first Space mounts the board and the second, while riding, does a trick. The blocker at
    // 150 then takes the board, which ends the list with Off, and the rider runs on to 170 on
    // foot.
    game.SwipeAt(30, "Space");
    game.SwipeAt(50, "Space");
    game.SwipeAt(75, "Up");
    game.SwipeAt(110, "Down");
    game.RunTo(170);
    EXPECT_THAT(trail.Take(),
                ElementsAre("Mount", "Ride", "Trick", "Ride", "BoardJump", "Ride", "Crouch", "Ride", "Off"));
    EXPECT_EQ(RiderOf(game).Animator->CurrentState().Name, "Run");
}

TEST_F(Presentation, AfterASideCrashTheGuardAndHisDogStandClearOfTheTrain) {
    for (const auto& [lane, key] : {std::pair(-1, "Left"), std::pair(1, "Right")}) {
        // The first pass has played on this folder, so the save is written again to give both
        // sides the same start.
        saves.WriteVeteran();
        FixtureRun game(saves, {{TrackPiece::Train(105, lane, 4)}});
        // The first swipe into the train's side is a stumble, and the second, 25 m later, makes it
        // a crash.
        game.SwipeAt(110, key);
        game.SwipeAt(135, key);
        ASSERT_TRUE(game.Until("ScreenRevive", 120));
        game.Step(90);
        SceneObject& guard = *game.World().FirstComponentOrThrow<GuardReferencesComponent>().RigTransform;
        for (const char* joint : {"Hips", "DogBody"}) {
            // Multiplying by the lane makes the train's side positive for both passes. With lane
            // -1, a joint at x -0.5 gives 0.5 and passes, while one at -3 gives 3, in the train's
            // lane, and fails.
            EXPECT_LT(guard.Find(joint)->Position().x * static_cast<float>(lane), 1) << key << " " << joint;
        }
    }
}

TEST_F(Presentation, ACrashInMidAirIsShownOnTheGround) {
    FixtureRun game(saves, {{TrackPiece::Train(100)}});
    // The jump peaks at about 3, below the roof at 4.28, so he hits the front of the train in the
    // air.
    game.SwipeAt(92, "Up");
    ASSERT_TRUE(game.Until("ScreenRevive", 120));
    game.Step(120);
    // Makes sure that the crash did happen in the air and the feet have stayed there. Without it
    // the low hips would prove nothing.
    ASSERT_GT(game.Feet().y, 2);
    const Vec3 hips = RiderOf(game).Transform->Find("Hips")->Position();
    EXPECT_NEAR(hips.y, 0.25f, 0.2f);
    SceneObject& guard = *game.World().FirstComponentOrThrow<GuardReferencesComponent>().RigTransform;
    EXPECT_NEAR(guard.Find("FootL")->Position().y, 0.2f, 0.2f);
    const Camera& camera = *FindMainCamera(game.World());
    // Dividing by the height in pixels gives a share of the screen, so the check holds at any
    // resolution.
    EXPECT_GT(camera.WorldToScreenPoint(hips).y / camera.PixelSize().y, 0.45f) << "above the offer";

    game.Press("reviveWithKeysButton");
    ASSERT_TRUE(game.Until([&] { return game.Feet().z > 130; }, 600));
    // After the revive the shown body must be back at running height, no longer lying where the
    // crash had put it.
    EXPECT_NEAR(RiderOf(game).Transform->Find("Hips")->Position().y, 0.7f, 0.2f);
}

TEST_F(Presentation, ASignIsSolidAheadOfTheRiderAndSeeThroughBehindHim) {
    FixtureRun game(saves, {{TrackPiece::Object("Level_Base_Blocker_Roll", 60)}});
    const std::shared_ptr<Mesh> sign = PerGame<Assets>().Load<Mesh>("track/models/BlockerRoll");
    // Plays on to z, gathers the draws afresh and gives the opacity of the sign. Calls have to
    // come in order of rising z. A sign that is not drawn gives 0.
    const auto alphaAt = [&](float z) {
        game.RunTo(z);
        RenderQueue queue;
        queue.Gather(PerGame<RenderWorld>(), *FindMainCamera(game.World()), false);
        // Finds the sign by the address of its mesh, so it relies on the track piece using the
        // very mesh loaded above.
        const auto draw = std::ranges::find(queue.Draws(), sign.get(), &RenderQueue::Draw::Mesh);
        return draw == queue.Draws().end() ? 0 : queue.Instances()[draw->FirstInstance].Tint.w;
    };
    game.SwipeAt(55, "Down");
    EXPECT_EQ(alphaAt(59), 1);
    // Greater than 0 matters as much as the upper limit: it rules out a sign that has vanished
    // from the queue altogether.
    EXPECT_THAT(alphaAt(61), testing::AllOf(testing::Gt(0), testing::Lt(0.35f)));
}

TEST_F(Presentation, TheRiderStaysInViewAndTheGuardOnTheGround) {
    FixtureRun game(saves, {{TrackPiece::Object("Stomp_Tarp_Normal", 30),
                             {"Vent", R"("z": 90, "height": 6.5)"},
                             TrackPiece::Object("Level_Base_Ramp_Normal", 220, -1),
                             TrackPiece::Train(230, -1, 2)}});
    const Camera& camera = *FindMainCamera(game.World());
    // The box around all points seen, in shares of the screen. It starts inside out, low at 1 and
    // high at 0, so that the first point on the screen sets both corners.
    Vec2 low(1);
    Vec2 high(0);
    const Subscription watch = game.BeforeFrame.Subscribe([&] {
        for (const char* joint : {"Hips", "Head"}) {
            const Vec3 seen = camera.WorldToScreenPoint(RiderOf(game).Transform->Find(joint)->Position());
            low = glm::min(low, Vec2(seen) / camera.PixelSize());
            high = glm::max(high, Vec2(seen) / camera.PixelSize());
        }
    });
    // Up and Down make the dive that bounces off the tarp, and the vent at 90 throws him again.
    // The later swipes lead right, back and into the left lane, where the one at 170 makes him
    // stumble at the edge. From there he goes up the ramp at 220 and over the train.
    game.SwipeAt(25, "Up");
    game.SwipeAt(33, "Down");
    game.SwipeAt(140, "Right");
    game.SwipeAt(150, "Left");
    game.SwipeAt(155, "Left");
    game.SwipeAt(170, "Left");
    ASSERT_TRUE(game.RunTo(195));
    const SceneObject& guard = *game.World().FirstComponentOrThrow<GuardReferencesComponent>().RigTransform;
    EXPECT_NEAR(guard.Position().z, game.Feet().z, 0.5f) << "he has stepped in after the stumble";
    EXPECT_NEAR(guard.Position().y, game.Feet().y, 0.2f);
    ASSERT_TRUE(game.RunTo(290));
    // The smaller of the two low shares and the larger of the two high ones cover both axes, so
    // hips and head must keep clear of every edge of the screen.
    EXPECT_GT(std::min(low.x, low.y), 0.05f);
    EXPECT_LT(std::max(high.x, high.y), 0.92f);
}

TEST_F(Presentation, EveryRiderCanBeChosenAndFitsTheRig) {
    Play game(saves);
    game.ReachHome();
    const auto roster = PerGame<Assets>().Load<CharactersDataConfig>("config/CharactersDataConfig");
    GameIntent& intent = game.World().FirstComponentOrThrow<GameIntent>();
    // Asks for a rider and gives the mesh that is then shown. The single step comes first because
    // RiderReady may still be true for the rider before, and the wait would end at once with the
    // old mesh.
    const auto choose = [&](DataTag rider) {
        intent.Rider = rider;
        game.Step();
        EXPECT_TRUE(game.Until([&] { return intent.State.RiderReady; }, 30));
        return RiderOf(game).Transform->GetComponentInChildren<SkinnedMeshRenderer>()->Mesh;
    };
    const SceneObject& rig = *LoadTemplate("characters/RiderRig");
    std::set<std::shared_ptr<Mesh>> models;
    for (const DataTag rider : DataTags::Character::Tags) {
        const std::shared_ptr<Mesh> model = *models.insert(choose(rider)).first;
        // The models share one rig, so each joint must sit at the same local position as in the
        // rig, to within 0.0001. A model that differs would be bent out of shape by the shared
        // clips.
        for (const MeshJoint& joint : model->Joints()) {
            EXPECT_LT(glm::distance(rig.Find(joint.Name)->LocalPosition(), joint.Position), 1e-4f)
                << model->Address() << " " << joint.Name;
        }
    }
    // Counts distinct meshes, so two riders that showed the same model would bring the number
    // below 20.
    EXPECT_EQ(models.size(), 20);
    // The tag of a board is no rider, and must lead to the same mesh as the default character.
    EXPECT_EQ(choose(DataTags::Boards::Default), choose(roster->DefaultCharacter)) << "an unknown rider";
    // After all those changes there must still be one player, not one for each rider tried.
    EXPECT_EQ(game.World().Filter<Player>().Count(), 1);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_F(Presentation, TheEndOfARunIsPosedInFrontAndLeavesNothingBehindAtHome) {
    FixtureRun game(saves, {{TrackPiece::Object("Level_Base_Blocker_Full", 40)}});
    // Fetched before the run and read again at home, so the check follows the same object through
    // the whole end of the run.
    const SceneObject& foreground = *FindMainCamera(game.World())->Object().Find("Foreground");
    game.RunTo(50);
    game.Press("tapToContinue");
    game.Reach("RunOver");
    game.Step(30);
    const SceneObject& guard = *game.World().FirstComponentOrThrow<GuardReferencesComponent>().RigTransform;
    EXPECT_TRUE(foreground.ActiveSelf());
    EXPECT_EQ(guard.Layer(), Layers::Posed);
    EXPECT_NEAR(guard.Find("FootL")->Position().y, 0.1f, 0.2f);
    EXPECT_LT(glm::distance(guard.Find("HandR")->Position(), RiderOf(game).Transform->Find("Head")->Position()), 0.4f)
        << "he holds the rider by the collar";

    game.Press("continueButton");
    game.ReachHome();
    EXPECT_FALSE(foreground.ActiveSelf());
    EXPECT_TRUE(game.World().Filter<TimelineComponent>().Empty());
    // The filter above sees only components. Going through the roots of the scene also finds
    // objects that were left behind without one.
    for (const Ref<SceneObject>& root : PerGame<Scene>().Roots()) {
        EXPECT_FALSE(root->Name().starts_with("Timeline-") || root->Name() == "GuardAndDog") << root->Name();
    }
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel::run
