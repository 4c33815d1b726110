// The performance panel's switches and the statistics that the stats overlay draws.
#include "core/features/DebugSettings.h"
#include "debug/panels/DebugPanelPerformance.h"
#include "debug/support/FakeDebugMenu.h"
#include "debug/systems/overlays/DebugPerformanceMetricsSystems.h"
#include "debug/systems/overlays/DebugStat.h"
#include "profile/PlayerProfile.h"
#include "run/flow/GameIntent.h"
#include "run/flow/SharedData.h"
#include "run/player/Lanes.h"
#include "run/player/MovementComponents.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel::debug {
namespace {

using testing::ElementsAre;
using testing::FloatNear;

// `Panel` is declared after `Shared` because members are constructed in the order of declaration
// and it is built from `Shared`. The tests still have to call `BuildPanel` themselves.
struct PerformancePanel : testing::Test {
    TestRuntime Runtime;
    run::SharedData Shared;
    FakeBuilder Menu;
    DebugPanelPerformance Panel{Shared};
};

TEST_F(PerformancePanel, ShowsTheOverlaysSwitchesInOrder) {
    Panel.BuildPanel(Menu);
    EXPECT_THAT(Menu.Outline(),
                ElementsAre("Group:", "  Header:METRICS", "  Toggle:SHOW METRICS",
                            "  Group:", "    Header:SPIKE THRESHOLD", "    Slider:200%", "  Button:RESET METRICS",
                            "  Header:LEVEL GENERATION", "  Toggle:SHOW EVENTS", "  Toggle:CAPTURE EVENTS",
                            "  Group:", "    Header:EVENT FILTER THRESHOLD", "    Slider:3.0 ms", "  Header:GRAPHS",
                            "  Toggle:SHOW FPS", "  Toggle:SHOW MEMORY", "  Toggle:SHOW FPS(SIMPLIFIED)"));
    std::ignore = Menu.Get<FakeToggle>("SHOW FPS(SIMPLIFIED)").Switch(true);
    EXPECT_TRUE(Shared.Debug->ShowFPSSimplifed);
    EXPECT_FALSE(Menu.Get<FakeToggle>("SHOW MEMORY").On) << "a switch never set shows off";
}

TEST_F(PerformancePanel, TheSpikeSliderStoresItsValueAndShowsItAsAPercentage) {
    Panel.BuildPanel(Menu);
    auto& spikes = Menu.Get<FakeSlider>("200%");
    EXPECT_EQ(spikes.Position, 2);
    EXPECT_EQ(spikes.Bounds, Vec2(1.5f, 5));
    // The stored value stays a plain factor and only the label is rounded: 2.346 is 234.6 percent
    // and shows as 235%. The first two cases are the ends of the slider's bounds. The reference is
    // kept across moves because the label it was found by changes.
    for (const auto& [position, label] : {std::pair{1.5f, "150%"}, {5.0f, "500%"}, {2.346f, "235%"}}) {
        spikes.Move(position);
        EXPECT_EQ(Shared.Debug->MetricsSpikeThreshold, position);
        EXPECT_EQ(spikes.Label, label);
    }
}

TEST_F(PerformancePanel, TheFilterSliderRunsAlongAnExponentialCurveOfMilliseconds) {
    Panel.BuildPanel(Menu);
    auto& filter = Menu.Get<FakeSlider>("3.0 ms");
    // The handle starts where the curve reaches the default of 3 ms. The points checked below fit
    // ms = 10/3 * (16^x - 1): x = 0.5 gives 10/3 * 3 = 10, and x = 1 gives 10/3 * 15 = 50. Solving
    // for 3 ms gives 16^x = 1.9, so x is about 0.23. A linear slider up to 50 would start at 0.06
    // instead.
    EXPECT_THAT(filter.Position, FloatNear(0.23f, 0.005f));
    const struct {
        float position, stored;
        std::string_view label;
    } cases[] = {{0.5f, 10, "10.0 ms"}, {1, 50, "50.0 ms"}, {0, 0, "0.0 ms"}};
    for (const auto& [position, stored, label] : cases) {
        filter.Move(position);
        // The stored value comes out of floating-point powers, so it is compared with a tolerance,
        // while the label must match exactly after rounding to one decimal.
        EXPECT_THAT(Shared.Debug->LevelGenerationEventFilterThreshold.v, FloatNear(stored, 0.001f)) << position;
        EXPECT_EQ(filter.Label, label);
    }
}

TEST_F(PerformancePanel, EachResetPushesOneEvent) {
    Panel.BuildPanel(Menu);
    auto& reset = Menu.Get<FakeButton>("RESET METRICS");
    std::ignore = reset.Click();
    std::ignore = reset.Click();
    // Two clicks must leave two events in the queue; repeated requests are not merged into one.
    EXPECT_EQ(Shared.Events.Count<ResetMetricsEvent>(), 2);
}

struct Statistics : testing::Test {
    // Calls one renderer on a fresh string, so an empty result means that the renderer wrote
    // nothing. Taking a plain function pointer lets a test pass the renderers by address or loop
    // over them.
    [[nodiscard]] std::string Render(void (*renderer)(EcsWorld&, const run::SharedData&, std::string&)) {
        std::string text;
        renderer(World, Shared, text);
        return text;
    }

    TestRuntime Runtime;
    EcsWorld World;
    run::SharedData Shared;
};

TEST_F(Statistics, EveryFlagIsInAll) {
    // Ten flags of one bit each make 2^10 - 1 = 1023. The list of renderers must have as many
    // entries and end with the scheduler, so a new statistic changes the numbers here as well.
    EXPECT_EQ(static_cast<int>(DebugStat::All()), 1023);
    EXPECT_EQ(static_cast<int>(DebugStat::None), 0);
    EXPECT_EQ(DebugStat::FlaggedRenderers().size(), 10U);
    EXPECT_EQ(DebugStat::FlaggedRenderers().back().Id, core::DebugStatId::Scheduler);
}

TEST_F(Statistics, TheRidersLinesNeedARider) {
    // With no rider in the world, these renderers must add nothing at all, not even a label with
    // an empty value.
    for (const auto renderer :
         {&DebugStat::RenderPlayerSpeed, &DebugStat::RenderPlayerPosition, &DebugStat::RenderPlayerMovement}) {
        EXPECT_EQ(Render(renderer), "");
    }
    const Entity rider = World.NewEntity();
    World.Add<run::Player>(rider);
    // Only the grounded flag is set, so the movement text below has a single "yes" and shows each
    // other state as "-".
    World.Add<run::Character>(rider).IsGrounded = true;
    World.Add<run::Speed>(rider, {.Actual = 21.04f, .Normalized = 0.25f});
    World.Add<run::PlayerLaneComponent>(rider, run::PlayerLaneComponent::Unmoving(0));
    // Both numbers are cut to one decimal: 21.04 becomes 21.0. 0.25 lies exactly halfway and is
    // shown as 0.2, the even digit, not 0.3.
    EXPECT_EQ(Render(&DebugStat::RenderPlayerSpeed), "speed: <color=white>21.0 (~0.2)</color>");
    EXPECT_EQ(Render(&DebugStat::RenderPlayerPosition), "position: <color=white>0.0, 0.0, 0.0</color>");
    EXPECT_EQ(Render(&DebugStat::RenderPlayerMovement),
              "movement:\n<indent=2%><size=70%>direction: <color=white>-</color>\ngrounded: <color=white>yes</color>\n"
              "jumping: <color=white>-</color>\ndiving: <color=white>-</color>\nrolling: <color=white>-</color>\n"
              "stomping: <color=white>-</color>\ncurving: <color=white>-</color>\nstumbling: <color=white>-</color>\n"
              "dying: <color=white>-</color>\nrewinding: <color=white>-</color></size></indent>");
}

TEST_F(Statistics, TheTutorialStepIsTheFurtherOfTheProfilesAndTheRuns) {
    Shared.Profile->ProgressionProfile().SetTutorialStep(4);
    Shared.Run.TutorialStep = 2;
    // The profile's 4 beats the run's 2. With the run at 6 below, the profile's 4 stays as it is
    // and the line follows the run.
    EXPECT_EQ(Render(&DebugStat::RenderTutorialStep), "tutorial step: <color=white>4</color>");
    Shared.Run.TutorialStep = 6;
    EXPECT_EQ(Render(&DebugStat::RenderTutorialStep), "tutorial step: <color=white>6</color>");
}

TEST_F(Statistics, OnlyATrialRunsIntentNamesItsTrial) {
    // The renderer finds the intent in the world, so changes made through this reference show in
    // the next `Render` call.
    run::GameIntent& intent = World.Add<run::GameIntent>(World.NewEntity());
    intent.Mode = run::GameMode::InfiniteRun;
    EXPECT_THAT(Render(&DebugStat::RenderGameIntent), testing::Not(testing::HasSubstr("trial:")));
    intent.Mode = run::GameMode::TrialRun;
    intent.State.SchedulerReady = true;
    // The mode alone decides whether there is a trial line: no trial was set here, and the line
    // still appears with "none". Of the three states only the scheduler was marked ready, so the
    // other two show "-".
    EXPECT_EQ(Render(&DebugStat::RenderGameIntent),
              "intent:\n<indent=2%><size=80%>mode: <color=white>TrialRun</color>\ntrial: <color=white>none</color>\n"
              "rider: <color=white>DataTag(0)</color>\nstate:\n<indent=4%>rider:\t<color=white>-</color>\n"
              "scheduler:\t<color=white>ready</color>\nlevel:\t<color=white>-</color>\n</indent></size></indent>");
}

} // namespace
} // namespace kestrel::debug
