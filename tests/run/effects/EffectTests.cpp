/*
 * Runs the effect systems, the visual's handler and the small art components against templates
 * held in memory. `Effects` sets up a model with an animator, a listener and one attach point,
 * links it to a player entity and starts the systems. An effect request, sent directly or caused
 * by a pickup, an animator state or a fired prop, is looked up in the theme, and its visual
 * appears below the attach point named there. Tests therefore act, run frames, and look for
 * emitting particles under the model. Those for the handler, clips, heights and art components
 * instantiate templates of their own instead.
 */
#include "core/logging/Logs.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "run/PresentationFixture.h"
#include "run/camera/CameraComponents.h"
#include "run/effects/ArtBehaviours.h"
#include "run/effects/ArtComponents.h"
#include "run/effects/ArtSystems.h"
#include "run/effects/FxSystems.h"
#include "run/effects/VfxEventListener.h"
#include "run/effects/VfxHandler.h"
#include "run/pickups/PickupEvents.h"
#include "run/pickups/PowerUpComponents.h"
#include "run/player/MovementComponents.h"

namespace kestrel::run {
namespace {

using testing::ElementsAre;
using testing::FloatEq;
using testing::HasSubstr;

// Roll is listed only in the parent theme, so finding it proves the fallback. Jump is in the theme
// itself but asks for an attach point that the model does not have, which gives the error case.
class Effects : public PresentationFixture {
protected:
    Effects() {
        // With PlayOnAwake off and Looping on, emitting particles mean that something played them
        // and that nothing has stopped them yet.
        AddFile("Sparks.template.json",
                R"({"components": {"VfxHandler": {}, "ParticleSystem": {"Looping": true, "PlayOnAwake": false}}})");
        AddFile("Theme.json", R"({"type": "VfxThemeConfig", "themeTag": "Vfx.Themes_CharacterDefault",
            "references": [{"ReferenceTag": "Vfx.Jump", "Template": "Sparks", "AttachTag": "AttachPoint.DogHead"}],
            "parentConfig": {"references": [
                {"ReferenceTag": "Vfx.Roll", "Template": "Sparks", "AttachTag": "AttachPoint.Character_Feet", "Offset": [0, 1, 0]}]}})");
        AddFile("Roll.json", R"({"type": "FxEventObject", "ReferenceTag": "Vfx.Roll"})");
        AddFile("Model.template.json", R"({"children": [{"name": "Feet"}], "components": {
            "VfxEventListener": {}, "SmoothLayerWeightSetter": {},
            "AttachPointsComponent": {"AttachPoints": [{"ReferenceTag": "AttachPoint.Character_Feet", "Transform": "#Feet"}]},
            "Animator": {"Controller": {"parameters": {"Pick": 0.0, "Speed": 0.0}, "states": {"Idle": {"on": "Idle"},
                "Roll": {"on": "Roll", "behaviours": [
                    {"type": "TriggerVfxEventBehaviour", "eventObjectList": ["Roll"], "WeightToPass": 1},
                    {"type": "DisableLayerBehaviour", "layerName": "Board"}]},
                "Fidget": {"on": "Fidget", "loop": true, "length": 0.125, "behaviours": [{"type": "RandomFixedAnimatorStateBehaviour",
                    "parameterName": "Pick", "weights": [1, 0, 3], "randomizeOnClipEnd": true}]}},
                "layers": [{"name": "Board", "weight": 0, "states": {"Off": {}}}]}}}})");
        // The model has to exist before the entity is set up, because VfxComponent takes the
        // listener from it.
        Model = Instantiate(LoadTemplate("Model"));
        Moves = Model->GetComponent<Animator>();
        World.Add<Player>(Rider);
        World.Add<EventComponent<FxEvent>>(Rider);
        World.Add(Rider, VfxComponent{Model->GetComponent<VfxEventListener>(), DataTags::Vfx::Themes_CharacterDefault});
        const auto config = Read<FxConfig>(R"({"ThemeConfigs": [{"Reference": "Theme"}], "CoinVfx": "Roll"})");
        Start({std::make_shared<AnimatorSpeedSystem>(), std::make_shared<MotionSystem>(),
               std::make_shared<PhasedRotatorSystem>(), std::make_shared<TriggeredPlayerVFXSystem>(),
               std::make_shared<VfxPlayerSystem>(config),
               std::make_shared<FxEventListenerSystem>(Logs::Default(), config)});
        // One frame passes before the test body, so no test sees the systems' first run.
        Next();
    }

    void Send(const std::shared_ptr<FxEventObject>& effect, bool play) {
        PushPlayerFx(World, {effect, play});
        Next();
    }
    // Only the first particle system below the model is looked at, and having none counts as not
    // showing.
    bool Showing() const {
        const Ref<ParticleSystem> particles = Model->GetComponentInChildren<ParticleSystem>();
        return particles && particles->IsEmitting();
    }

    Ref<SceneObject> Model;
    Ref<Animator> Moves;
    Entity Rider = World.NewEntity();
};

TEST_F(Effects, CoinsShareOneVisualFromTheParentTheme) {
    // Three pickups in one frame raise the start count to 3 but create a single object under Feet,
    // placed at the theme's offset.
    for (int coin = 0; coin < 3; ++coin) {
        Shared.Events.Push(CoinPickedUp{1});
    }
    Frame();
    ASSERT_EQ(Model->Find("Feet")->ChildCount(), 1);
    EXPECT_EQ(Model->Find("Feet")->Child(0).LocalPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(World.Get<VfxComponent>(Rider).EventStartedTimes[DataTags::Vfx::Roll], 3);
    EXPECT_TRUE(Showing());
}

TEST_F(Effects, ACountedEffectStopsWithItsLastPlay) {
    for (const bool counted : {true, false}) {
        const auto effect =
            Read<FxEventObject>(fmt::format(R"({{"ReferenceTag": "Vfx.Roll", "CountCalls": {}}})", counted));
        Send(effect, true);
        Send(effect, true);
        Send(effect, false);
        // After two plays and one stop, a counted effect has one play left and still shows. An
        // uncounted one ends at the first stop.
        EXPECT_EQ(Showing(), counted);
        Send(effect, false);
        // The second stop also leaves the count at zero, which the next round needs because it
        // uses the same entity and model.
        EXPECT_FALSE(Showing());
    }
}

TEST_F(Effects, AMissingVisualIsNoErrorButAMissingAttachPointIs) {
    // No theme lists Vfx.Stomp. Its camera shake must go out all the same, and since the list at
    // the end holds exactly one error, this effect has logged none.
    Send(Read<FxEventObject>(R"({"ReferenceTag": "Vfx.Stomp", "CameraShakeTag": "Camera.Shake_Stomp"})"), true);
    EXPECT_EQ(Shared.Events.Last<CameraShakeEvent>().value().Tag, DataTags::Camera::Shake_Stomp);
    Send(Read<FxEventObject>(R"({"ReferenceTag": "Vfx.Jump"})"), true);
    EXPECT_THAT(Game.Errors(), ElementsAre(HasSubstr("the attach point for")));
}

TEST_F(Effects, AnEffectPlayedAgainWhileItEndsSurvivesOneForcedStop) {
    VfxHandler& handler = *Instantiate(LoadTemplate("Sparks"))->GetComponent<VfxHandler>();
    handler.Init(true, true);
    handler.Play();
    handler.Stop();
    handler.Play();
    // This forced stop belongs to the Stop before the second Play, so it must not hide the effect
    // that has started again since.
    handler.ForceStop();
    EXPECT_TRUE(handler.Object().ActiveSelf());
    handler.Stop();
    EXPECT_TRUE(handler.Object().ActiveSelf());
    // Now no Play has followed the last Stop, so the forced stop switches the object off. Stop
    // alone had left it active.
    handler.ForceStop();
    EXPECT_FALSE(handler.Object().ActiveSelf());
}

TEST_F(Effects, AStateActsOnlyAtItsLayerWeightAndEasesThatAwayOnLeaving) {
    Moves->SetTrigger("Roll");
    // With the Board layer at weight 0, entering Roll has no visible effect.
    Next(2);
    EXPECT_FALSE(Showing());
    // Going back to Idle is needed for Roll to be entered afresh, this time with the layer at
    // weight 1.
    Moves->SetTrigger("Idle");
    Next(2);

    Moves->SetLayerWeight(1, 1);
    Moves->SetTrigger("Roll");
    Next(2);
    EXPECT_TRUE(Showing());
    Moves->SetTrigger("Idle");
    Next(2);
    // Leaving Roll lowers the weight over several frames: it is partly down after two and exactly
    // 0 after ten.
    EXPECT_THAT(Moves->GetLayerWeight(1), testing::AllOf(testing::Gt(0), testing::Lt(1)));
    Next(8);
    EXPECT_EQ(Moves->GetLayerWeight(1), 0);
}

TEST_F(Effects, VariantsArePickedByWeightOnEveryLoop) {
    Moves->SetTrigger("Fidget");
    std::array<int, 3> picks{};
    for (int loop = 0; loop < 800; ++loop) {
        Next();
        // The checked at() makes an index outside the three variants throw instead of writing past
        // the array.
        ++picks.at(Moves->GetInteger("Pick"));
    }
    // The weights 1, 0 and 3 add up to 4, so the first variant should get a quarter of 800 picks,
    // or 200. The standard deviation is about 12, which makes 50 a wide margin. A weight of 0 must
    // never be picked.
    EXPECT_NEAR(picks[0], 200, 50);
    EXPECT_EQ(picks[1], 0);
}

TEST_F(Effects, AMotionFinishesAtExactlyOneAndRetiresAFrameLater) {
    std::vector<float> progress;
    const MotionComponent& motion =
        World.Add(World.NewEntity(),
                  MotionComponent{.Duration = 0.5f, .OnUpdate = [&](float share) { progress.push_back(share); }});
    // Steps of 0.2 in a duration of 0.5 give shares of 0.4 and 0.8, and the third, 1.2, is held to
    // exactly 1.
    Next(3, 0.2);
    EXPECT_EQ(motion.State, MotionState::Finished);
    Next();
    // The finished state can be seen for one frame before the motion retires, and retiring makes
    // no further OnUpdate call, as the three recorded shares show.
    EXPECT_EQ(motion.State, MotionState::Retired);
    EXPECT_THAT(progress, ElementsAre(FloatEq(0.4f), FloatEq(0.8f), 1));
}

TEST_F(Effects, PropsFollowTheirDepthTheRidersSpeedAndTheirFireState) {
    // The turn about the vertical axis is depth times phase times mirror, in degrees: 10 * 0.5 * 1
    // gives 5, and 20 * 0.5 * -1 gives -10.
    const auto turnOf = [&](float depth, float mirror) {
        const Ref<SceneObject> prop = SceneObject::Create("Prop");
        prop->SetLocalPosition({0, 0, depth});
        prop->SetLocalScale({mirror, 1, 1});
        World.Add(World.NewEntity(), PhasedRotatorComponent{.Phase = 0.5f, .Root = prop, .Rotator = prop});
        Next();
        // The very turn that the angles give, whatever shortcut takes it.
        EXPECT_EQ(prop->LocalRotation(), Euler({0, depth * 0.5f * mirror, 0}));
        // The arcsine recovers the angle only between -90 and 90 degrees, so larger turns have to
        // rely on the rotation check above.
        return glm::degrees(std::asin((prop->LocalRotation() * axis::Forward).x));
    };
    EXPECT_NEAR(turnOf(10, 1), 5, 1e-3);
    EXPECT_NEAR(turnOf(20, -1), -10, 1e-3);
    // This turn is 166.65 degrees, beyond what the returned angle can express, so the result is
    // dropped.
    turnOf(333.3f, 1);

    const Entity prop = World.NewEntity();
    // The curve runs from 1 at standstill to 3 at full speed, so a normalized speed of 0.5 gives
    // an animator speed of 2.
    World.Add(prop, AnimatorComponent{Moves, Curve::Linear(0, 1, 1, 3)});
    World.Add(prop, TriggeredPlayerVFXComponent{PerGame<Assets>().Load<FxEventObject>("Roll")});
    World.Add<FireStateComponent>(prop);
    World.Add<Speed>(Rider).Normalized = 0.5f;
    Next();
    EXPECT_EQ(Moves->Speed, 2);
    // The effect hangs on the prop but plays on the player's model, and it waits until the prop's
    // state is Fired.
    EXPECT_FALSE(Showing());
    World.Get<FireStateComponent>(prop).State = FireState::Fired;
    Next();
    EXPECT_TRUE(Showing());
}

TEST_F(Effects, AClipStartsPartWayInOrBackwardsFromItsEndAndRestsWhenStopped) {
    AddFile("Gate.template.json", R"({"components": {
        "PlayAnimationClip": {"speed": 2, "startTime": 0.25, "reverse": true, "playOnAwake": true},
        "Animation": {"clip": {"type": "AnimationClip", "tracks": {":position.y": "0: 0 | 4 linear: 4"}}}}})");
    // The start differs from gate to gate, so twenty are made and their distinct times collected.
    std::set<float> times;
    for (int gate = 0; gate < 20; ++gate) {
        const Ref<SceneObject> object = Instantiate(LoadTemplate("Gate"));
        Next();
        times.insert(object->GetComponent<Animation>()->State()->Time);
        object->GetComponent<PlayAnimationClip>()->Stop();
        Next(4);
        EXPECT_NEAR(object->Position().y, 0, 0.001f);
    }
    // The clip is 4 long. A start a quarter of the way in is 1, and a frame of 0.125 at speed 2
    // adds 0.25, giving 1.25. Backwards from the end it is 4 - 0.25 = 3.75.
    EXPECT_THAT(times, ElementsAre(1.25f, 3.75f));
}

TEST_F(Effects, ParticlesFadeAtTheHeightWhereTheyLastAppeared) {
    AddFile("Splash.template.json",
            R"({"components": {"WriteParticleSystemRendererMaterialHeight": {}, "ParticleSystem": {}}})");
    const Ref<SceneObject> splash = Instantiate(LoadTemplate("Splash"));
    for (const float height : {3.0f, -1.0f}) {
        // The object is moved before it is switched on, because the height is taken when it
        // appears. The second round shows that reappearing replaces the old height.
        splash->SetPosition({0, height, 0});
        splash->SetActive(true);
        Next();
        EXPECT_EQ(splash->GetComponent<ParticleSystem>()->SharedMaterial()->Values.GetFloat("_Height"), height);
        splash->SetActive(false);
    }
}

TEST_F(Effects, ArtBehavioursPickAMaterialTurnAndTidyUp) {
    AddFile("Prop.template.json", R"({"components": {"SimpleRotator": {"Speed": 90}}, "children": [
        {"name": "Guide", "components": {"JustDisableThis": {}}},
        {"name": "Painted", "components": {"MeshRenderer": {"Materials": [{}, {}]},
            "AssignRandomMat": {"Materials": [{}], "MaterialID": 1}}},
        {"name": "Bare", "components": {"AssignRandomMat": {"Materials": [{}]}}}]})");
    const Ref<SceneObject> prop = Instantiate(LoadTemplate("Prop"));
    const auto& slots = prop->Find("Painted")->GetComponent<MeshRenderer>()->Materials;
    // The first material is copied out, while `slots` refers to the renderer's live list. Only
    // slot 1, the MaterialID, may change.
    const auto first = slots[0];
    // Four steps of 0.25 at speed 90 make a quarter turn, which brings the right axis to point up.
    Game.Step(4, 0.25f);

    EXPECT_FALSE(prop->Find("Guide"));
    EXPECT_THAT(slots, ElementsAre(first, prop->Find("Painted")->GetComponent<AssignRandomMat>()->Materials[0]));
    // Bare has no renderer and so no slot to fill, which is reported as an error and does not stop
    // the other components.
    EXPECT_THAT(Game.Errors(), ElementsAre(HasSubstr("Material ID is out of range")));
    EXPECT_LT(glm::distance(prop->Rotation() * axis::Right, axis::Up), 0.001f);
}

} // namespace
} // namespace kestrel::run
