/*
 * Checks key tracks, clips, and the states, layers and events of animators, mostly on a small
 * figure built from JSON. The Animating fixture writes a template with a Probe, two arms and the
 * component under test, and instantiates it. Each Game.Step then advances the time by a chosen
 * amount. Tracks write to the arms and to the Probe's fields, while events and state behaviours
 * call the Probe's methods, which record the order of the calls. The expected positions rest on
 * the arms' rest positions, (-1, 2, 3) on the left and (1, 2, 3) on the right.
 */
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TypeRegistry.h"
#include "support/TestRuntime.h"
#include "support/allocations/AllocationCounter.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;

// The target of tracks and events. The macros make members reachable by name, so a track can key
// :Probe.Blend and an event can call Note.
struct Probe : Component {
    float Blend = 0;
    Color Paint;
    std::vector<std::string> Calls;
    KESTREL_FIELDS(Blend, Paint)

    void Note(const std::string& text) { Calls.push_back(text); }
    // Records the value at the moment of the call, which shows whether the pose was written before
    // the event fired.
    void NoteBlend() { Calls.push_back(fmt::format("{}", Blend)); }
    // Destroys its own object while the animator is still in the middle of its events, the hardest
    // moment for it.
    void Vanish() { DestroyImmediate(Object()); }
    KESTREL_METHODS(&Probe::Note, &Probe::NoteBlend, &Probe::Vanish)
};

// Reports through Send to the animator's own object, so the lines end up in the Probe of the
// figure that changed state.
struct Witness : StateBehaviour<Witness> {
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override {
        animator.Object().Send("Note", fmt::format("enter {} #{}", state.Name, ++Visits));
    }
    void OnStateExit(Animator& animator, const AnimatorStateInfo& state) override {
        animator.Object().Send("Note", fmt::format("exit {}", state.Name));
    }
    // Kept in the behaviour itself. Two animators sharing one instance would show up as a count
    // that runs on from one figure to the other.
    int Visits = 0;
};

class Animating : public testing::Test {
protected:
    // Members are constructed before this body runs, so the TestRuntime exists by the time PerGame
    // is asked for the registry. The types have to be registered before a template names them.
    Animating() {
        RegisterAnimationTypes(PerGame<TypeRegistry>());
        PerGame<TypeRegistry>().AddAs<Probe>("Probe");
        PerGame<TypeRegistry>().AddAs<Witness>("Witness");
    }

    /// A figure with a probe, two arms, and the given component.
    Ref<SceneObject> Define(std::string_view component) {
        // A new address for each call keeps a test's second figure apart from its first.
        const std::string address = fmt::format("Figure{}", ++_figures);
        // The component is put in as raw JSON text. Doubled braces are how fmt writes a single
        // one.
        PerGame<Assets>().Files.Add(address + ".template.json", fmt::format(R"({{"components": {{"Probe": {{}}, {}}},
            "children": [{{"name": "ArmL", "position": [-1, 2, 3]}}, {{"name": "ArmR", "position": [1, 2, 3]}}]}})",
                                                                            component));
        return LoadTemplate(address);
    }
    // Figure and Watched change to the new instance, so the recorded calls start empty again after
    // each Make.
    void Make(std::string_view component) {
        Figure = Instantiate(Define(component));
        Watched = Figure->GetComponent<Probe>();
    }
    Animation& Playing(std::string_view clip) {
        Make(fmt::format(R"("Animation": {{"Clip": {}}})", clip));
        return *Figure->GetComponent<Animation>();
    }
    Animator& Running(std::string_view controller) {
        Make(fmt::format(R"("Animator": {{"Controller": {}}})", controller));
        return *Figure->GetComponent<Animator>();
    }
    Vec3 Arm(std::string_view name = "ArmL") const { return Figure->Find(name)->LocalPosition(); }

    TestRuntime Game;
    Ref<SceneObject> Figure;
    Ref<Probe> Watched;

private:
    int _figures = 0;
};

TEST(KeyTrack, EasesShapeTheWayToTheirKeyAndTheEndsHold) {
    // Before the first key and after the last one the end values hold. Between 1 and 3, time 1.5
    // is a quarter of the way: 2 + 0.25 x 4 = 3. An ease belongs to the key it leads to, so step
    // stays at 0 until time 1. Halfway, in has covered a quarter of the 8 and out three quarters.
    const struct {
        std::string_view keys;
        float time, value;
    } cases[] = {
        {"1: 2 | 3 linear: 6", 0, 2},   {"1: 2 | 3 linear: 6", 1.5f, 3}, {"1: 2 | 3 linear: 6", 9, 6},
        {"0: 0 | 1 step: 5", 0.99f, 0}, {"0: 0 | 1 step: 5", 1, 5},      {"0: 0 | 1 in: 8", 0.5f, 2},
        {"0: 0 | 1 out: 8", 0.5f, 6},   {"0: 0 | 1: 1 | 2: 1", 1.5f, 1}, {"7", 3, 7},
    };
    for (const auto& [keys, time, value] : cases) {
        EXPECT_FLOAT_EQ(KeyTrack::Parse(keys).Evaluate(time).x, value) << keys << " at " << time;
    }
    // Whatever its curve, an ease has to begin at 0 and end at 1, or a track would miss its keys
    // and jump there.
    for (const Enumerator& ease : Enumerators<Ease>()) {
        EXPECT_NEAR(ApplyEase(static_cast<Ease>(ease.Value), 0), 0, 1e-6) << ease.Name;
        EXPECT_NEAR(ApplyEase(static_cast<Ease>(ease.Value), 1), 1, 1e-6) << ease.Name;
    }
}

TEST_F(Animating, MistakesInContentAreNamed) {
    const struct {
        std::string_view controller, complaint;
    } cases[] = {
        {R"({"states": {"A": {"tracks": {"ArmL:scale": "0: 1 | 1 wobbly: 2"}}}})", "ArmL:scale: there is no ease"},
        {R"({"states": {"A": {"tracks": {"ArmL:scale": "1: 1 | 0.5: 2"}}}})", "not later"},
        {R"({"states": {"A": {"tracks": {"ArmL:size": "1"}}}})", "expected position"},
        {R"({"states": {"A": {"next": "B"}}})", "no state \"B\""},
        {R"({"states": {"A": {}}, "transitions": ["A -> A if Go"]})", "no parameter \"Go\""},
        {R"({"states": {"A": {"tracks": {"Leg:scale": "1"}}}})", "no object \"Leg\""},
        {R"({"states": {"A": {"tracks": {":Probe.Blent": "1"}}}})", "no field Probe.Blent"},
        {R"({"states": {"A": {"events": [{"call": "Shout"}]}}})", "nothing answers to \"Shout\""},
    };
    for (const auto& [controller, complaint] : cases) {
        // Loading and Check sit in one callable, so a mistake may be reported by either. Check
        // runs on the template, before a figure is instantiated.
        const auto load = [&] {
            Define(fmt::format(R"("Animator": {{"Controller": {}}})", controller))->GetComponent<Animator>()->Check();
        };
        EXPECT_THAT(load, ThrowsMessage<Exception>(HasSubstr(complaint))) << controller;
    }
}

TEST_F(Animating, AClipKeysTransformsFlagsAndFieldsAndLeavesOtherAxesAlone) {
    // The track for an object called Missing has no target, and the clip still plays its other
    // tracks.
    Playing(R"({"ease": "linear", "tracks": {"ArmL:move.y": "0: 0 | 1: 4", "ArmR:active": "0: 1 | 0.2: 0",
        "ArmL:rotation": "0: 0 | 1: 0 360 0", ":Probe.Paint": "0: #000000 | 1: #ff0000", "Missing:scale": "2"}})");
    Figure->Find("ArmL")->SetLocalPosition({-1, 2, 3});
    Game.Step(1, 0.125);
    // The position is changed from outside between two frames, to see which axes the clip writes.
    Figure->Find("ArmL")->SetLocalPosition({9, 0, 9});
    Game.Step(1, 0.125);
    // At 0.25 seconds move.y adds 4 x 0.25 = 1 to the rest height of 2, not to the 0 just set. The
    // 9s on the axes without keys stay.
    EXPECT_EQ(Arm(), Vec3(9, 3, 9));
    // A quarter of 360 degrees around y turns forward to the x axis. Keys are blended as angles;
    // as orientations, 0 and 360 would be the same and nothing would turn.
    EXPECT_NEAR(Figure->Find("ArmL")->Forward().x, 1, 1e-5);
    EXPECT_FALSE(Figure->Find("ArmR")->ActiveSelf());
    EXPECT_EQ(Watched->Paint, (Color{0.25f, 0, 0, 1}));
}

TEST_F(Animating, AMirroredGaitGivesTheOtherSideHalfALoopLater) {
    Playing(R"({"loop": true, "length": 0.5, "mirror": {"delay": 0.25},
                "tracks": {"ArmL:move": "0: 1 0 1 | 0.25: 0 0 -1"}})");
    Game.Step(1, 0.25);
    // At 0.25 the left arm has its second key: (-1, 2, 3) + (0, 0, -1).
    EXPECT_EQ(Arm("ArmL"), Vec3(-1, 2, 2));
    // The delay puts the right arm at the key of time 0, with x mirrored: (1, 2, 3) + (-1, 0, 1) =
    // (0, 2, 4).
    EXPECT_EQ(Arm("ArmR"), Vec3(0, 2, 4));
}

TEST_F(Animating, EveryEventOfALongFrameFiresOnceAndInOrder) {
    // The events are written out of order on purpose and have to fire by time.
    constexpr std::string_view Events = R"("events": [{"time": 0.0625, "call": "Note", "arg": "b"},
        {"time": 0, "call": "Note", "arg": "a"}, {"time": 0.125, "call": "Note", "arg": "c"}])";
    Running(fmt::format(R"({{"states": {{"Once": {{{}}}}}}})", Events));
    // The first frame of 0.25 passes all three events, and the two frames after it must not repeat
    // them.
    Game.Step(3, 0.25);
    EXPECT_THAT(Watched->Calls, ElementsAre("a", "b", "c"));

    Running(fmt::format(R"({{"states": {{"Round": {{"loop": true, "length": 0.15, {}}}}}}})", Events));
    // 0.25 seconds are one loop of 0.15 and 0.1 of the next. The second round reaches a at 0 and b
    // at 0.0625, but not c at 0.125.
    Game.Step(1, 0.25);
    EXPECT_THAT(Watched->Calls, ElementsAre("a", "b", "c", "a", "b"));

    Animation& backwards = Playing(fmt::format("{{{}}}", Events));
    backwards.State()->Speed = -1;
    // Playing backwards has to begin at the end, and the events then come in reverse. Reaching the
    // start ends the clip.
    backwards.State()->SetNormalizedTime(1);
    Game.Step(2, 0.25);
    EXPECT_THAT(Watched->Calls, ElementsAre("c", "b", "a"));
    EXPECT_FALSE(backwards.IsPlaying());
}

TEST_F(Animating, AnEventSeesTheFinalPoseAndMayDestroyItsAnimator) {
    Running(R"({"states": {"Count": {"tracks": {":Probe.Blend": "0: 0 | 0.1: 1"}, "next": "Gone",
                                     "events": [{"time": 0.1, "call": "NoteBlend"}]},
                           "Gone": {"events": [{"call": "Vanish"}, {"call": "Note", "arg": "too late"}], "length": 1}}})");
    // The frame runs past the key at 0.1, so Blend must already have its final 1 when the event
    // reads it.
    Game.Step(1, 0.25);
    EXPECT_THAT(Watched->Calls, ElementsAre("1"));
    // Vanish is the first event of Gone. The event behind it has nothing left to call, and
    // skipping it must not log an error.
    Game.Step(2);
    EXPECT_FALSE(Figure);
    EXPECT_THAT(Game.Errors(), IsEmpty());
}

TEST_F(Animating, ACulledAnimatorFiresItsEventsButPosesNothingUntilItIsSeenAgain) {
    Animator& animator = Running(R"({"states": {"Swing": {"loop": true, "length": 1,
        "tracks": {"ArmL:position.y": "0: 0 | 1: 4"}, "events": [{"time": 0.5, "call": "Note", "arg": "half"}]}}})");
    animator.Culled = true;
    // Three frames of 0.2 reach 0.6, past the event at 0.5, while the arm keeps its rest height of
    // 2.
    Game.Step(3, 0.2f);
    EXPECT_EQ(Arm().y, 2) << "still at rest";
    EXPECT_THAT(Watched->Calls, ElementsAre("half"));
    animator.Culled = false;
    Game.Step(1, 0.2f);
    // Time ran on while the animator was culled: at 0.8 the height is 0.8 x 4 = 3.2. Had it stood
    // still, the height would be 0.8.
    EXPECT_NEAR(Arm().y, 3.2f, 1e-4f);
}

TEST_F(Animating, TriggersWaitForATransitionAndCanMoveSeveralLayers) {
    Animator& animator = Running(R"({"parameters": {"Go": "trigger", "Ready": false},
        "states": {"Wait": {}, "Gone": {}}, "transitions": ["Wait -> Gone if Go Ready"],
        "layers": [{"states": {"Wait": {}, "Gone": {}}, "transitions": ["* -> Gone if Ready Go"]}]})");
    animator.SetTrigger("Go");
    // A trigger that the controller does not declare must be ignored without an exception.
    animator.SetTrigger("Unknown");
    // Go is set, but Ready is false. The trigger has to outlast these frames and not expire after
    // the first.
    Game.Step(3);
    EXPECT_EQ(animator.CurrentState().Name, "Wait");
    animator.SetBool("Ready", true);
    Game.Step();
    // Both layers use the same trigger in one frame. If the first layer cleared it at once, the
    // second would stay in Wait. Afterwards it is used up.
    EXPECT_EQ(animator.CurrentState(0).Name, "Gone");
    EXPECT_EQ(animator.CurrentState(1).Name, "Gone");
    EXPECT_FALSE(animator.GetBool("Go"));
}

TEST_F(Animating, StatesCrossFadeAndWhatIsNotKeyedReturnsToRestUnlessHeld) {
    constexpr std::string_view States = R"("states": {"Up": {"tracks": {"ArmL:position.y": "10"}},
                                                     "Other": {"on": "Go", "fade": 0.5, "tracks": {"ArmR:scale": "2"}}})";
    // Other has no key for the left arm's height. Without hold it fades from 10 back to the rest
    // height of 2, passing 6 halfway through the fade of 0.5 seconds; with hold it stays at 10.
    for (const auto& [hold, halfway, end] : {std::tuple(false, 6, 2), std::tuple(true, 10, 10)}) {
        Animator& animator = Running(fmt::format(R"({{"hold": {}, {}}})", hold, States));
        // Advancing by 0 writes the first pose without any time passing, so the fade starts from a
        // known height.
        animator.Advance(0);
        EXPECT_EQ(Arm().y, 10);
        animator.SetTrigger("Go");
        Game.Step(1, 0.25);
        EXPECT_EQ(Arm().y, halfway);
        Game.Step(1, 0.25);
        EXPECT_EQ(Arm().y, end);
    }
}

TEST_F(Animating, LayersVariantsAndOverridesMix) {
    Animator& animator = Running(R"({"parameters": {"Side": 0.0},
        "states": {"Lean": {"by": "Side", "thresholds": [-1, 1],
                            "variants": [{"tracks": {"ArmL:position": "0"}}, {"tracks": {"ArmL:position": "8"}}]}},
        "layers": [{"name": "Top", "weight": 0, "states": {"High": {"tracks": {"ArmL:position": "16"}}}}]})");
    animator.SetFloat("Side", 0.5f);
    Game.Step();
    // Side 0.5 lies three quarters of the way from -1 to 1, so the variants mix to 0.25 x 0 + 0.75
    // x 8 = 6.
    EXPECT_EQ(Arm().x, 6);
    animator.SetLayerWeight(animator.GetLayerIndex("Top"), 0.5f);
    Game.Step();
    // The upper layer goes half of the way from 6 to 16.
    EXPECT_EQ(Arm().x, 11);

    const auto overrides = std::make_shared<AnimatorOverrideController>();
    animator.SetOverrides(overrides);
    // The overrides are set while still empty and filled after a frame, which shows that a later
    // change also reaches an animator that is already running.
    Game.Step();
    overrides->Override(
        "High", FromJson<std::shared_ptr<AnimationClip>>(
                    Json::Parse(R"({"tracks": {"ArmL:position": "2", "ArmR:position": "5"}})"), ContentDialect));
    Game.Step();
    // The new clip pulls the left arm halfway from 6 to 2. The right arm has no key in the base
    // layer, so it goes halfway from its rest x of 1 to 5.
    EXPECT_EQ(Arm("ArmL").x, 4);
    EXPECT_EQ(Arm("ArmR").x, 3);
}

TEST_F(Animating, BehavioursAreToldInOrderAndEachAnimatorHasItsOwn) {
    const Ref<SceneObject> original = Define(R"("Animator": {"Controller": {"states": {
        "A": {"on": "Again", "behaviours": [{"type": "Witness"}]}}}})");
    const Ref<SceneObject> first = Instantiate(original);
    Game.Step();
    // The trigger leads from A to A. Entering the same state again still counts as an exit
    // followed by an enter.
    first->GetComponent<Animator>()->SetTrigger("Again");
    // The second figure is made after the first has already counted a visit, so a counter shared
    // through the template would not start at 1.
    const Ref<SceneObject> second = Instantiate(original);
    Game.Step();
    EXPECT_THAT(first->GetComponent<Probe>()->Calls, ElementsAre("enter A #1", "exit A", "enter A #2"));
    EXPECT_THAT(second->GetComponent<Probe>()->Calls, ElementsAre("enter A #1"));
}

TEST_F(Animating, DeactivatingResetsAnAnimatorAndPausingStopsOnlyAScaledOne) {
    Animator& animator = Running(R"({"states": {"Idle": {},
        "Go": {"on": "Go", "tracks": {":Probe.Blend": "0: 0 | 1 linear: 1"}}}})");
    // With the frame time scaled to 0, stepping moves nothing until Unscaled is set. After that,
    // two frames of 0.25 bring the linear track to 0.5.
    PerGame<FrameTime>().Scale = 0;
    animator.SetTrigger("Go");
    Game.Step(2, 0.25);
    EXPECT_EQ(Watched->Blend, 0);
    animator.Unscaled = true;
    Game.Step(2, 0.25);
    EXPECT_EQ(Watched->Blend, 0.5f);

    // Going inactive and active again returns the animator to its first state. Idle does not key
    // Blend, so the field has to come back to its rest value of 0.
    Figure->SetActive(false);
    Figure->SetActive(true);
    Game.Step();
    EXPECT_EQ(animator.CurrentState().Name, "Idle");
    EXPECT_EQ(Watched->Blend, 0);
}

TEST_F(Animating, AWarmAnimatorAllocatesNothing) {
    Animator& animator = Running(R"({"fade": 0.1, "states": {
        "A": {"tracks": {"ArmL:rotation": "0: 0 | 0.2: 90"}, "next": "B"},
        "B": {"tracks": {"ArmR:move": "0: 0 | 0.2: 1"}, "next": "A"}}})");
    // The warm-up lets both states and their fades run first, so whatever is allocated on first
    // use falls before the counter starts.
    Game.Step(60);
    const AllocationCounter allocations;
    for (int frame = 0; frame < 120; ++frame) {
        // Calls the animator directly, so the rest of a game frame is not measured. 120 frames
        // make 2 seconds, enough for several changes between the two states of 0.2 seconds.
        animator.Advance(1.0f / 60);
    }
    EXPECT_EQ(allocations.Count(), 0);
}

} // namespace
} // namespace kestrel
