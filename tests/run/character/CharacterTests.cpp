/*
 * Builds a player character from templates written as JSON and checks the result: its parts,
 * materials and attach points, the merging of override clips, the curve tween and the animation
 * systems. `Characters` prepares the configuration and an empty root, and a test builds on that
 * root in the run or the menu form. `AnimatedRider` goes on from a menu build, puts its rig on one
 * entity and starts three systems over it. From there a test adds or removes state components or
 * pushes shared events, runs a frame, and reads animator parameters, layer weights, attached
 * objects or effect events back.
 */
#include "core/pools/Pool.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/MeshRenderer.h"
#include "run/PresentationFixture.h"
#include "run/character/AnimationUtilities.h"
#include "run/character/CharacterBuilder.h"
#include "run/character/PlayerAnimationSystems.h"
#include "run/character/PlayerCharacterSystems.h"
#include "run/pickups/MagnetComponents.h"

namespace kestrel::run {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The two outfit entries differ on purpose. Body has a menu material and takes the rig's scale,
// while Hat has no menu material and sets AnimatorIsParent to false, so each test can compare the
// special case with the plain one.
class Characters : public PresentationFixture {
protected:
    Characters() {
        // The controller's own states form layer 0, which makes "HB Layer" layer 1, the index that
        // the board test reads.
        AddFile("Rig.template.json",
                R"({"components": {"RigComponent": {"Animator": "#Model", "AttachPointsComponent": "#Model"}},
            "children": [{"name": "Model", "children": [{"name": "Back"}, {"name": "Lane"}], "components": {
                "Animator": {"Controller": {"states": {"Idle": {}}, "layers": [{"name": "HB Layer", "weight": 0, "states": {"Off": {}}}],
                    "parameters": {"Jump": "trigger", "Stumble": "trigger", "LaneChangeLeft": "trigger", "Flinch": "trigger",
                                   "EndRun": false, "StumbleSide": "int", "NormalizedSpeed": 0.0}}},
                "AttachPointsComponent": {"AttachPoints": [{"ReferenceTag": "AttachPoint.Character_Back", "Transform": "#Back"},
                    {"ReferenceTag": "AttachPoint.Character_LaneAnchor", "Transform": "#Lane", "AnchorToLane": true, "LaneAnchor": -1}]}}}]})");
        AddFile("Outfit.template.json",
                R"({"components": {"SkinnedRendererComponent": {}, "SkinnedModelComponent": {"RigScale": 2,
            "MeshEntries": [{"Name": "Body", "SkinnedMesh": "#", "Materials": [{"Fog": 0.25}], "MaterialsMenu": [{"Fog": 0.5}]},
                            {"Name": "Hat", "SkinnedMesh": "#", "Materials": [{"Fog": 0.75}], "AnimatorIsParent": false}]}}})");
        // The JSON gives the renderer no mesh, so one is put on the loaded template. This has to
        // follow the AddFile above and come before any build.
        LoadTemplate("Outfit")->GetComponent<SkinnedRendererComponent>()->Mesh = std::make_shared<Mesh>();
        Config = Read<CharacterDataConfig>(R"({"RigComponent": "Rig", "SkinnedModelComponent": "Outfit"})");
    }
    // Nothing on the way is checked for null, so call this only after a build, with the name of an
    // object below Root whose renderer has a material.
    const Material& MaterialOf(std::string_view name) const {
        return *Root->Find(name)->GetComponent<Renderer>()->SharedMaterial();
    }

    std::shared_ptr<CharacterDataConfig> Config;
    Ref<SceneObject> Root = SceneObject::Create("Player");
};

TEST_F(Characters, ARunBuildHasPhysicsAndItsOwnMaterials) {
    const auto built = CharacterDataConfigExtension::Build(*Config, *Root);
    EXPECT_EQ(built.Controller->Height, 1.35f);
    EXPECT_TRUE(built.Collisions);
    EXPECT_EQ(Root->Layer(), Layers::Character);
    // Body takes the RigScale of 2, and Hat stays at 1.
    EXPECT_EQ(Root->Find("Body")->WorldScale(), Vec3(2));
    EXPECT_EQ(Root->Find("Hat")->WorldScale(), Vec3(1));
    EXPECT_EQ(MaterialOf("Body").Values.GetFloat("_IsPlayer"), 1);
    // The build sets _IsPlayer on materials of its own. If it wrote to the configured ones, the
    // value would leak into every later build from the same configuration.
    EXPECT_EQ(Config->SkinnedModelComponent->MeshEntries[0].Materials[0]->Values.GetFloat("_IsPlayer"), 0);

    Root->SetPosition({3, 5, 7});
    Frame();
    // The anchor keeps only the player's depth of 7. Its x comes from lane -1 and not from the
    // player's x of 3, and its height is 0 although the player is at 5.
    EXPECT_EQ(built.Rig->GetAttachPoint(DataTags::AttachPoint::Character_LaneAnchor)->Position(), Vec3(-3, 0, 7));
}

TEST_F(Characters, AMenuBuildTakesMenuMaterialsWhereThereAreAny) {
    CharacterDataConfigExtension::BuildForMenu(*Config, *Root, {{{"_UseDarken", 1}}});
    EXPECT_EQ(MaterialOf("Body").Fog, 0.5f);
    // Hat lists no MaterialsMenu, so it falls back to its ordinary material with Fog 0.75, and the
    // overrides are still applied to that one.
    EXPECT_EQ(MaterialOf("Hat").Fog, 0.75f);
    EXPECT_EQ(MaterialOf("Hat").Values.GetFloat("_UseDarken"), 1);
    EXPECT_FALSE(Root->GetComponent<CharacterController>());
}

TEST_F(Characters, MergingOverridesKeepsTheRidersOwnClips) {
    AddFile("Moves.json", R"({"type": "AnimatorController", "states": {"Run": {"length": 1}, "Ride": {"length": 1}}})");
    const auto rider = Read<AnimatorOverrideController>(
        R"({"Name": "Rider", "Controller": "Moves", "Clips": {"Run": {"length": 2}}})");
    const auto board = Read<AnimatorOverrideController>(
        R"({"Name": "Board", "Controller": "Moves", "Clips": {"Run": {"length": 3}, "Ride": {"length": 4}}})");
    const auto merged = AnimationUtilities::CreateAnimatorOverrideController(*rider);
    // The second argument is the one that changes, and clips it already has win. Run stays at the
    // rider's 2 rather than the board's 3, while Ride, which the rider lacks, is filled with the
    // board's 4.
    AnimationUtilities::MergeAnimatorOverrideControllers(*board, *merged);
    const auto bases = rider->Controller->AnimationClips();
    EXPECT_EQ(merged->Resolve(bases[0])->Length, 2);
    EXPECT_EQ(merged->Resolve(bases[1])->Length, 4);
    EXPECT_EQ(merged->Name, "Rider + Board");
    // The merge went into a copy: the rider's own controller still resolves Ride to the base clip.
    EXPECT_EQ(rider->Resolve(bases[1]), bases[1]);
}

// Each loop lasts 2 and goes linearly from 0 to 8. Time 2.5 is a quarter into the second loop,
// which gives 2 when loops restart and 6 when Yoyo runs that loop backwards. At time 4 both Yoyo
// loops are over, and the value rests at the start, 0, because the last one ended there.
TEST(CurveTween, ItRunsItsLoopsAndRestsAtTheRightEnd) {
    using enum AnimationUtilities::LoopType;
    const struct {
        float time;
        AnimationUtilities::LoopType type;
        int loops;
        bool running;
        float x;
    } cases[] = {{1, None, 1, true, 4},
                 {2, None, 1, false, 8},
                 {2.5f, None, 2, true, 2},
                 {2.5f, Yoyo, 2, true, 6},
                 {4, Yoyo, 2, false, 0}};
    for (const auto& [time, type, loops, running, x] : cases) {
        const auto tween =
            AnimationUtilities::TryCalculateVector3({}, Vec3(8), time, 2, Curve::Linear(0, 0, 1, 1), type, loops);
        EXPECT_EQ(tween.Running, running) << time;
        EXPECT_FLOAT_EQ(tween.Value.x, x) << time;
    }
}

/// The fixture's animator uses no trigger up, so they show what it was told.
class AnimatedRider : public Characters {
protected:
    AnimatedRider() {
        // The base constructor has already made Config and Root, and Rider's initializer has run
        // before this body, so both the rig and the entity are ready for the components below.
        Rig = CharacterDataConfigExtension::BuildForMenu(*Config, *Root);
        World.Add(Rider, PlayerReferencesComponent{.Animator = Rig->Animator,
                                                   .RigComponent = Rig,
                                                   .Pool = std::make_shared<Pool>(Log::Null, "Items")});
        World.Add<PlayerAnimationValuesComponent>(Rider);
        World.Add<Character>(Rider);
        World.Add<Position>(Rider);
        World.Add<Velocity>(Rider);
        World.Add<Speed>(Rider).Normalized = 0.5f;
        World.Add<EventComponent<FxEvent>>(Rider);
        // These names serve as the file names that the FxConfig below refers to, and they are also
        // what Effects() returns.
        for (const char* name : {"Stumble", "Death", "Splash", "Enter", "Caught"}) {
            AddFile(name + std::string(".json"), R"({"type": "FxEventObject"})");
        }
        Start({std::make_shared<PlayerMovementAnimationValuesSystem>(), std::make_shared<PlayerAttachedItemsSystem>(),
               std::make_shared<PlayerAnimationSystem>(Read<PlayerAnimationConfig>("{}"),
                                                       Read<FxConfig>(R"({"StumbleVfx": "Stumble",
                   "DeathFx": "Death", "WaterDeathFx": "Splash", "GuardAndDogEnterFx": "Enter", "GuardAndDogCaughtFx": "Caught"})"))});
    }

    /// Runs a frame, and gives its effects.
    std::vector<std::string> Effects() {
        Next();
        std::vector<std::string> names;
        auto& events = World.Get<EventComponent<FxEvent>>(Rider);
        for (const FxEvent event : events.All()) {
            names.push_back((event.Play ? "+" : "-") + event.EventObject->AssetName());
        }
        // Emptying the queue by hand makes the next call return only what was pushed after this
        // one, which the checks for an empty list rely on.
        events.Reset();
        return names;
    }
    // Triggers, booleans and integers are all read as numbers here: a trigger that is set or a
    // true boolean gives 1.
    float Parameter(const char* name) const { return Rig->Animator->GetFloat(name); }

    Ref<RigComponent> Rig;
    Entity Rider = World.NewEntity();
};

TEST_F(AnimatedRider, AStateTriggersOnceAndAStumbleHidesTheLaneChange) {
    World.Add<Jumping>(Rider);
    Next();
    EXPECT_EQ(Parameter("Jump"), 1);
    EXPECT_EQ(Parameter("NormalizedSpeed"), 1.5f);
    // The rider keeps Jumping, so if the state set its trigger on every frame, the zero expected
    // further down would fail.
    Rig->Animator->ResetTrigger("Jump");

    World.Add<PlayerLaneComponent>(Rider).Direction = Lanes::Direction::Left;
    World.Add<Stumbling>(Rider).Side = StumbleSide::Left;
    EXPECT_THAT(Effects(), ElementsAre("+Stumble", "+Enter"));
    EXPECT_THAT(Effects(), IsEmpty());
    EXPECT_EQ(Parameter("Stumble"), 1);
    EXPECT_EQ(Parameter("StumbleSide"), -1);
    // The lane change came in the same frame as the stumble, and the stumble alone reaches the
    // animator.
    EXPECT_EQ(Parameter("Jump") + Parameter("LaneChangeLeft") + Parameter("Flinch"), 0);
    World.Del<Stumbling>(Rider);
    EXPECT_THAT(Effects(), ElementsAre("-Stumble", "-Enter"));
}

TEST_F(AnimatedRider, ADeathFreezesTheAnimatorUntilARevive) {
    World.Add<Jumping>(Rider);
    // Jumping and Dying arrive together and the death wins: the Jump trigger stays unset and the
    // speed parameter drops to 0 although the rider's Speed is still 0.5. A hit facing right gives
    // a StumbleSide of 1.
    World.Add<Dying>(Rider).Hit.Facing = CharacterCollision::Facing::Right;
    EXPECT_THAT(Effects(), ElementsAre("-Stumble", "+Death", "+Caught", "-Enter"));
    EXPECT_THAT(Effects(), IsEmpty());
    EXPECT_EQ(Parameter("EndRun"), 1);
    EXPECT_EQ(Parameter("StumbleSide"), 1);
    EXPECT_EQ(Parameter("Jump") + Parameter("NormalizedSpeed"), 0);

    // Dying is still present here, so Reviving alone has to end the caught effect and clear
    // EndRun.
    World.Add<Reviving>(Rider);
    EXPECT_THAT(Effects(), ElementsAre("-Caught"));
    EXPECT_EQ(Parameter("EndRun"), 0);

    // With Reviving gone, the Dying that remains counts as a new death and plays its effects
    // again. The water reason selects Splash instead of Death.
    World.Del<Reviving>(Rider);
    World.Add<RewindEnabled>(Rider);
    World.Get<Dying>(Rider).DeathReason = DeathReason::Water;
    EXPECT_THAT(Effects(), ElementsAre("-Stumble", "+Splash")) << "no guard while rewinding is possible";
}

TEST_F(AnimatedRider, GivingUpIsNoCrash) {
    World.Add<Dying>(Rider).DeathReason = DeathReason::Terminated;
    EXPECT_THAT(Effects(), IsEmpty());
    EXPECT_EQ(Parameter("EndRun"), 0);
}

TEST_F(AnimatedRider, TheBoardLayerFollowsTheRide) {
    using Reason = BoardStateChangeReason;
    // Riding comes before each deactivation, so that the weight has something to fall from for
    // both reasons.
    const std::pair<BoardStateChangeEvent, float> steps[] = {{{BoardState::Charged}, 0},
                                                             {{BoardState::Riding}, 1},
                                                             {{BoardState::Deactivated, Reason::EnergyEmpty}, 0},
                                                             {{BoardState::Riding}, 1},
                                                             {{BoardState::Deactivated, Reason::Collision}, 0}};
    for (const auto& [event, weight] : steps) {
        // Clearing the events leaves just this step's change for the frame to handle.
        Shared.Events.ResetAll();
        Shared.Events.Push(event);
        Frame();
        EXPECT_EQ(Rig->Animator->GetLayerWeight(1), weight);
    }
}

TEST_F(AnimatedRider, AnItemReplacesTheOneBeforeItAndGoesAtADeath) {
    const SceneObject& back = *Rig->GetAttachPoint(DataTags::AttachPoint::Character_Back);
    // Both requests wait for the same frame, and the later one has to win. The template's position
    // of 5 must not survive, since an item sits exactly on its attach point.
    for (const char* item : {"First", "Second"}) {
        AddFile(item + std::string(".template.json"), R"({"position": 5})");
        Shared.Events.Push(AttachItemEvent{LoadTemplate(item), DataTags::AttachPoint::Character_Back, true});
    }
    Frame();
    ASSERT_EQ(back.ChildCount(), 1);
    EXPECT_THAT(back.Child(0).Name(), testing::StartsWith("Second"));
    EXPECT_EQ(back.Child(0).LocalPosition(), Vec3(0));
    // The attach requests have to go first, or they would still be queued in the frame that
    // handles the death.
    Shared.Events.ResetAll();
    Shared.Events.Push(DeathEvent{});
    Frame();
    EXPECT_EQ(back.ChildCount(), 0);
}

} // namespace
} // namespace kestrel::run
