/*
 * Builds a small stage from a JSON template, lets its timeline start by itself, and steps the game
 * by chosen frame lengths to see which signals fire and which poses the clips leave. Signals are
 * observed through a component that records the texts it is sent, clips through the positions of
 * two child objects. Each test must call the fixture's Play before it touches the stage or the
 * director.
 */
#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/timeline/Director.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct Listener : Component {
    std::vector<std::string> Heard;
    void Note(const std::string& text) { Heard.push_back(text); }
    // Signals find their method by name, so a method must be listed here for a signal to reach it.
    KESTREL_METHODS(&Listener::Note)
};

class Directing : public testing::Test {
protected:
    void Play(std::string_view tracks, std::string_view clock = "GameTime") {
        // The template names its components as strings, so their types are registered before it is
        // instantiated.
        RegisterAnimationTypes(PerGame<TypeRegistry>());
        RegisterTimelineTypes(PerGame<TypeRegistry>());
        PerGame<TypeRegistry>().AddAs<Listener>("Listener");
        // Doubled braces are literal ones for fmt; the two single pairs take the clock and then
        // the tracks, which are pasted into the array as they stand.
        PerGame<Assets>().Files.Add("Stage.template.json", fmt::format(R"({{
            "components": {{"Listener": {{}}, "SignalReceiver": {{}},
                "Director": {{"Clock": "{}", "PlayOnAwake": true, "Timeline": {{"duration": 2, "tracks": [{}]}}}}}},
            "children": [{{"name": "Prop"}}, {{"name": "Actor", "components": {{"Animator": {{"Controller":
                {{"states": {{"Stand": {{"tracks": {{":position.x": "1"}}}}}}}}}}}}}}]}})",
                                                                       clock, tracks));
        Stage = Instantiate(LoadTemplate("Stage"));
        Playhead = Stage->GetComponent<Director>();
    }
    // Empties the list as it returns it, so each check sees just what was heard since the last
    // one.
    std::vector<std::string> TakeHeard() { return std::exchange(Stage->GetComponent<Listener>()->Heard, {}); }
    float X(std::string_view name) const { return Stage->Find(name)->LocalPosition().x; }

    // Declared first so that the game exists before the references into it and is destroyed after
    // them.
    TestRuntime Game;
    Ref<SceneObject> Stage;
    Ref<Director> Playhead;
};

TEST_F(Directing, OneLongFrameFiresEverySignalInOrderAndEndsTheTimeline) {
    Play(
        R"({"type": "SignalTrack", "Signals": [{"time": 2, "call": "Note", "arg": "end"}, {"call": "Note", "arg": "start"}]},
            {"type": "SignalTrack", "Signals": [{"time": 1, "call": "Note", "arg": "middle"}, {"time": 1, "call": "Shout"}]})",
        "UnscaledGameTime");
    // The unscaled clock runs on at scale 0, so the signals still fire.
    PerGame<FrameTime>().Scale = 0;
    Game.Step(2, 5);
    EXPECT_THAT(TakeHeard(), ElementsAre("start", "middle", "end"));
    EXPECT_FALSE(Playhead->IsPlaying());
    EXPECT_THAT(Game.Errors(), ElementsAre(HasSubstr("answers to Shout")));
}

TEST_F(Directing, SettingTheTimeSkipsAndRepeatsOnlyTheSignalsThatAskForIt) {
    Play(R"({"type": "SignalTrack", "Signals": [{"time": 0.1, "call": "Note", "arg": "once"},
            {"time": 0.2, "call": "Note", "arg": "again", "once": false}, {"time": 0.8, "call": "Note", "arg": "skipped"},
            {"time": 0.9, "call": "Note", "arg": "caught up", "retroactive": true}]})");
    Game.Step(1, 0.25);
    EXPECT_THAT(TakeHeard(), ElementsAre("once", "again"));
    Playhead->SetTime(0);
    Game.Step(1, 0.25);
    EXPECT_THAT(TakeHeard(), ElementsAre("again"));
    // The jump from 0.25 to 1 passes the signals at 0.8 and 0.9; just the retroactive one is made
    // up for.
    Playhead->SetTime(1);
    Game.Step(2, 0.25);
    EXPECT_THAT(TakeHeard(), ElementsAre("caught up"));
}

TEST_F(Directing, APausedGameHoldsItAndASignalMayStopIt) {
    // Stop at 0.1 and the signal at 0.2 fall within one frame of 0.25, so stopping must also cut
    // off the rest of that frame.
    Play(R"({"type": "SignalTrack", "Signals": [{"call": "Note", "arg": "first"}, {"time": 0.1, "call": "Stop"},
                                                {"time": 0.2, "call": "Note", "arg": "never"}]})");
    PerGame<FrameTime>().Scale = 0;
    Game.Step(3);
    EXPECT_THAT(TakeHeard(), IsEmpty());
    PerGame<FrameTime>().Scale = 1;
    Game.Step(3, 0.25);
    EXPECT_THAT(TakeHeard(), ElementsAre("first"));
}

TEST_F(Directing, ClipsLieOverAnAnimatorAndLetGoOfIt) {
    // The times are binary fractions, which add up exactly and allow EXPECT_EQ. The Actor's clips
    // run from 0.25 to 1 and from 0.5 to 1.375; the Prop's runs from 0.0625 to 0.1875, inside the
    // first frame.
    Play(R"({"type": "AnimationTrack", "Target": "Actor", "Clips": [
                {"Start": 0.25, "Duration": 0.75, "Clip": {"tracks": {":position.x": "5"}}},
                {"Start": 0.5, "Duration": 0.875, "Clip": {"tracks": {":position.x": "9"}}}]},
            {"type": "AnimationTrack", "Target": "Prop", "Clips": [
                {"Start": 0.0625, "Clip": {"tracks": {":position.x": "0: 0 | 0.125: 7"},
                                           "events": [{"time": 0.125, "call": "SetActive", "arg": false}]}}]})");
    Game.Step(1, 0.25);
    EXPECT_EQ(X("Prop"), 7) << "a clip inside one frame still reaches its last pose";
    EXPECT_FALSE(Stage->Find("Prop")->ActiveSelf());
    EXPECT_EQ(X("Actor"), 5);
    Game.Step(2, 0.25);
    // At 0.75, halfway through the overlap from 0.5 to 1, both clips weigh the same: (5 + 9) / 2 =
    // 7.
    EXPECT_EQ(X("Actor"), 7);
    Game.Step(2, 0.25);
    EXPECT_EQ(X("Actor"), 9);
    Playhead->Stop();
    Game.Step();
    // The Animator writes its own 1 again once the clips let go; the Prop has no Animator, so its
    // last pose stays.
    EXPECT_EQ(X("Actor"), 1);
    EXPECT_EQ(X("Prop"), 7);
}

} // namespace
} // namespace kestrel
