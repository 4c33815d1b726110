/*
 * Plays timelines written as JSON and checks what they do to the game: signals, animators, loops,
 * camera blends and clean-up. Configure reads a config with a single timeline and starts the
 * timeline system on it; Request then pushes an event and runs one frame. Such a frame advances a
 * director by 0.125 s, and the expected times below follow from that. The last test plays nothing
 * and checks instead that a whole config is refused when one of its timelines would leave the game
 * stuck.
 */
#include "engine/scene/Scene.h"
#include "run/PresentationFixture.h"
#include "run/player/MovementComponents.h"
#include "run/timeline/TimelineSystems.h"
#include "run/timeline/TimelineTracks.h"

namespace kestrel::run {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;
namespace Tags = DataTags::Timelines;
namespace Animators = DataTags::Animation;

class Timelines : public PresentationFixture {
protected:
    Timelines() {
        // Supplies the template that the config in Configure names as its EventsTemplate.
        AddFile("Events.template.json", R"({"components": {"SignalReceiver": {}, "TimelineSystemEventProducer": {}}})");
    }

    /// Configures one timeline, as EndRun.
    void Configure(std::string_view timeline) {
        // Doubled braces are literal ones to fmt; the single pair takes the timeline's JSON. Call
        // this before the first Request, as it also creates the system that answers.
        Config = Read<TimelineConfig>(fmt::format(
            R"({{"EventsTemplate": "Events", "Timelines": [{{"Tag": "Timelines.EndRun", "Timeline": {}}}]}})",
            timeline));
        Start({std::make_shared<TimelineSystem>(Config)});
    }
    void Request(auto event) {
        Shared.TimelineEvents.Push(event);
        Next();
    }
    // Throws if no timeline is playing, so a test fails here rather than reading a missing
    // director.
    TimelineComponent& Playing() { return World.FirstComponentOrThrow<TimelineComponent>(); }

    std::shared_ptr<TimelineConfig> Config;
};

TEST_F(Timelines, SignalsReachTheGame) {
    // Two groups of signals: those without a time are due in the first frame, at 0.125, and those
    // at 0.2 in the second, at 0.25. OnRevived comes twice to show that a repeat raises no error.
    Configure(R"({"tracks": [{"type": "SignalTrack", "Signals": [{"call": "OnRevived"}, {"call": "OnRevived"},
        {"call": "PositionPlayerGuardEvent"}, {"time": 0.2, "call": "TrialSetupCharacters"},
        {"time": 0.2, "call": "ChangeState", "arg": {"State": "RunOver"}}, {"time": 0.2, "call": "Pause"}]}]})");
    const Entity player = World.NewEntity();
    World.Add<Player>(player);
    const auto& positioning = World.Add<EventComponent<EndRunPositionEvent>>(World.NewEntity());
    Shared.State.Current = GameState::RunOver;

    Request(TimelineEvent{.Tag = Tags::EndRun});
    EXPECT_TRUE(World.Has<Reviving>(player));
    // PositionPlayerGuardEvent has no effect because the state is already RunOver.
    EXPECT_EQ(positioning.Count(), 0) << "outside a run";
    Next();
    // This single event belongs to the group at 0.2, where TrialSetupCharacters sends it without
    // regard to the state.
    EXPECT_EQ(positioning.Count(), 1);
    EXPECT_EQ(Shared.Events.Last<StateChangeEvent>().value().NextState, GameState::RunOver);
    EXPECT_TRUE(Shared.Time.Paused);
    EXPECT_THAT(Game.Errors(), IsEmpty());
}

TEST_F(Timelines, ADestroyedTimelineSendsNothingMoreAndLeavesNothingBehind) {
    Configure(R"({"tracks": [{"type": "SignalTrack", "Signals": [{"time": 0.2, "call": "Pause"}]}]})");
    Request(TimelineEvent{.Tag = Tags::EndRun});
    // This frame would have taken the timeline to 0.25, past the signal at 0.2, so the destruction
    // has to come first.
    Request(DestroyTimelineEvent{Tags::EndRun});
    EXPECT_FALSE(Shared.Time.Paused);
    // Both the timeline's entity and the scene objects made for it must be gone.
    EXPECT_EQ(World.EntityCount(), 0);
    EXPECT_EQ(PerGame<Scene>().ObjectCount(), 0);
}

TEST_F(Timelines, PrewarmingPlaysNothingAndKeepsNoDirector) {
    Configure(R"({"tracks": [{"type": "SignalTrack", "Signals": [{"call": "Pause"}]}]})");
    // The signal is due at once, so any visit that really played the timeline would pause the
    // game. Repeated visits must not pile up entities or objects either.
    for (int visit = 0; visit < 3; ++visit) {
        TimelinePrewarmSystem(Config).Init(Systems);
        Next();
    }
    EXPECT_FALSE(Shared.Time.Paused);
    EXPECT_EQ(World.EntityCount(), 0);
    EXPECT_EQ(PerGame<Scene>().ObjectCount(), 0);
}

TEST_F(Timelines, ADirectorOnItsOwnersEntityOutlivesTheTimeline) {
    Configure("{}");
    const Ref<Director> director = SceneObject::Create("Widget")->AddComponent<Director>();
    director->Timeline = Read<Timeline>(R"({"duration": 1})");
    const Entity owner = World.NewEntity();
    World.Add<Player>(owner);
    // With game time standing still, the director can only advance by real time.
    PerGame<FrameTime>().Scale = 0;

    Request(TimelineEvent{.Entity = World.Pack(owner), .Director = director});
    EXPECT_EQ(director->Time(), 0.125) << "in real time";
    // Removing the component ends the timeline. The director was handed in with the request, so it
    // must survive, unlike one that the system made itself.
    World.Del<TimelineComponent>(owner);
    Next();
    EXPECT_TRUE(director);
}

TEST_F(Timelines, TracksFollowChainedOverridesAndAnimatorsRegisteredLater) {
    // The clip holds position at the constant 3, so whichever animator is bound ends up at
    // Vec3(3).
    Configure(R"({"tracks": [{"type": "KestrelAnimationTrack", "AnimatorTag": "Animation.Crew_B",
                              "Clips": [{"Duration": 9, "Clip": {"tracks": {":position": "3"}}}]}]})");
    const Ref<Animator> wrong = SceneObject::Create("Wrong")->AddComponent<Animator>();
    const Ref<Animator> right = SceneObject::Create("Right")->AddComponent<Animator>();
    // Registered under the track's own tag, which the overrides lead away from. It must stay at
    // zero.
    World.Add(World.NewEntity(), TaggedAnimator{Animators::Crew_B, wrong});
    // The overrides form a chain: Crew_B leads to Crew_C and that to Crew_D. Stopping after one
    // step would find no animator.
    Request(TimelineEvent{
        .Tag = Tags::EndRun,
        .OverrideTags = {{Animators::Crew_B, Animators::Crew_C}, {Animators::Crew_C, Animators::Crew_D}}});
    // The target's animator arrives when the timeline is already playing and still has to be
    // bound.
    Request(AddTimelineAnimatorEvent{Animators::Crew_D, right});
    EXPECT_EQ(wrong->Object().LocalPosition(), Vec3(0));
    EXPECT_EQ(right->Object().LocalPosition(), Vec3(3));
}

TEST_F(Timelines, ALoopRepeatsUntilItIsSkipped) {
    Configure(R"({"duration": 9, "markers": [
        {"type": "KestrelTimelineLoopStartMarker", "Time": 0.25, "LoopId": "Timelines.EndRun_Loop"},
        {"type": "KestrelTimelineLoopEndMarker", "Time": 0.75, "LoopId": "Timelines.EndRun_Loop"},
        {"type": "KestrelTimelineLoopStartMarker", "Time": 3, "LoopId": "Timelines.TrialEnd"},
        {"type": "KestrelTimelineLoopEndMarker", "Time": 5, "LoopId": "Timelines.TrialEnd"}]})");
    const TimelineLoopEvent skip{.Type = TimelineLoopEvent::EventType::SkipToEnd};
    Request(TimelineEvent{.Tag = Tags::EndRun});
    // 40 frames are 5 s, enough to go far beyond 0.75 if the first loop did not hold.
    Next(40);
    EXPECT_LE(Playing().Director->Time(), 0.75);
    Request(skip);
    // A skip jumps to the loop's end, and the same frame then plays on: 0.75 + 0.125. Steps of
    // 0.125 are exact in binary, so equality is fine here.
    EXPECT_EQ(Playing().Director->Time(), 0.875);
    Request(skip);
    EXPECT_EQ(Playing().Director->Time(), 5.125) << "a loop that has not begun is skipped whole";
    Request(skip);
    // No loop is left to skip, so only the frame's own 0.125 is added.
    EXPECT_EQ(Playing().Director->Time(), 5.25);
}

TEST_F(Timelines, CameraShotsFadeInCrossFadeAndFadeOut) {
    const Ref<VirtualCamera> none;
    const Ref<VirtualCamera> early = SceneObject::Create("Early")->AddComponent<VirtualCamera>();
    const Ref<VirtualCamera> late = SceneObject::Create("Late")->AddComponent<VirtualCamera>();
    for (const bool reversed : {false, true}) {
        const auto track = Read<KestrelCameraTrack>(
            R"({"Clips": [{"Start": 1, "Duration": 4, "EaseIn": 1}, {"Start": 4, "Duration": 4, "EaseOut": 1}]})");
        track->Clips[0].VirtualCamera = early;
        track->Clips[1].VirtualCamera = late;
        // The mix must depend on the clips' times, not on their order in the list.
        if (reversed) {
            std::ranges::reverse(track->Clips);
        }
        const float quarter = ApplyEase(Ease::InOut, 0.25f);
        // A mix goes from A to B. The first clip covers 1 to 5 and the second 4 to 8, so they
        // cross-fade over the shared second. At 1.25, 4.25 and 7.25 a quarter of the fade-in,
        // cross-fade and fade-out has passed; `none` stands for no shot.
        const std::pair<double, KestrelCameraTrack::Mix> cases[] = {
            {0, {none, none, 1}},           {1.25, {none, early, quarter}}, {3, {none, early, 1}},
            {4.25, {early, late, quarter}}, {7.25, {late, none, quarter}},
        };
        for (const auto& [time, expected] : cases) {
            const KestrelCameraTrack::Mix mix = track->MixAt(time);
            EXPECT_TRUE(mix.A == expected.A && mix.B == expected.B) << time;
            EXPECT_NEAR(mix.WeightB, expected.WeightB, 1e-6) << time;
        }
    }
}

TEST_F(Timelines, TheCookRefusesTimelinesThatWouldLeaveTheGameWaiting) {
    constexpr std::string_view ToRun = R"({"call": "ChangeState", "arg": {"State": "Run"}})";
    constexpr std::string_view ToRunOver = R"({"call": "ChangeState", "arg": {"State": "RunOver"}})";
    // Builds a full config in which the timeline named by `changed` gets the given signals and the
    // others keep sound ones. A complaint can then come only from that change or from the clock,
    // which all of them share.
    const auto check = [&](std::string_view changed, std::string_view signals, std::string_view clock) {
        const std::pair<std::string_view, std::string_view> sound[] = {
            {"StartRun", ToRun},
            {"StartRunTrials", ToRun},
            {"EndRun", ToRunOver},
            {"EndRunWater", ToRunOver},
            {"RunTerminated", ToRunOver},
            {"ReviveToEndRun", ToRunOver},
            {"TrialEnd", R"({"call": "ChangeState", "arg": {"State": "RunOver"}}, {"call": "ShowTrialEndScreen"})"},
            {"RevivePrompt", ""},
            {"ReviveWaterPrompt", ""},
            {"ReviveToRun",
             R"({"call": "ScreenLayout", "arg": {"ScreenTag": "Screens.Revive"}}, {"call": "OnRevived"})"},
            {"ReviveToRunForAds", R"({"call": "OnRevived"}, {"call": "Pause"})"},
        };
        std::vector<std::string> entries;
        for (const auto& [tag, own] : sound) {
            entries.push_back(fmt::format(R"({{"Tag": "Timelines.{}", "DirectorUpdateMode": "{}",
                "Timeline": {{"tracks": [{{"type": "SignalTrack", "Signals": [{}]}}]}}}})",
                                          tag, clock, tag == changed ? signals : own));
        }
        Read<TimelineConfig>(
            fmt::format(R"({{"EventsTemplate": "Events", "Timelines": [{}]}})", fmt::join(entries, ",")))
            ->Check();
    };
    EXPECT_NO_THROW(check("", "", "UnscaledGameTime"));
    // ReviveToRunForAds is the one sound timeline that sends Pause, and on game time it would be
    // halted by its own signal.
    EXPECT_THAT([&] { check("", "", "GameTime"); },
                ThrowsMessage<Exception>(HasSubstr("ReviveToRunForAds: it would stand")));
    // One broken timeline per row, with part of the message expected. ChangeSate is misspelt on
    // purpose, as a call that nothing answers to. The row with PositionPlayerGuardEvent after the
    // state change matters because that signal does nothing once the run is over.
    const struct {
        std::string_view tag, signals, complaint;
    } cases[] = {
        {"StartRun", ToRunOver, "StartRun: it must send ChangeState(Run)"},
        {"EndRun", R"({"call": "ChangeSate"})", "does not answer to ChangeSate"},
        {"EndRun",
         R"({"call": "ChangeState", "arg": {"State": "RunOver"}}, {"time": 1, "call": "PositionPlayerGuardEvent"})",
         "PositionPlayerGuardEvent before"},
        {"RevivePrompt", R"({"call": "Pause"})", "must not send Pause"},
        // A run whose end waits a day for its signal holds the player at the end of every run.
        {"EndRun", R"({"time": 86000, "call": "ChangeState", "arg": {"State": "RunOver"}})",
         "EndRun: it sends ChangeState(RunOver) only at 86000 s, and the game waits for it at most 10 s"},
        // The trial over screen counts what the run was credited with, which is known once the run is over.
        {"TrialEnd",
         R"({"call": "ShowTrialEndScreen"}, {"time": 1, "call": "ChangeState", "arg": {"State": "RunOver"}})",
         "ChangeState(RunOver), then ShowTrialEndScreen"},
        {"ReviveToRun", R"({"call": "OnRevived"})", "hide Revive"},
        {"ReviveToRunForAds", R"({"call": "Pause"}, {"time": 1, "call": "OnRevived"})", "OnRevived, then Pause"},
    };
    for (const auto& [tag, signals, complaint] : cases) {
        // Runs on the clock that passed above, so the signals alone are to blame for the refusal.
        EXPECT_THAT([&] { check(tag, signals, "UnscaledGameTime"); }, ThrowsMessage<Exception>(HasSubstr(complaint)));
    }
}

} // namespace
} // namespace kestrel::run
