/*
 * Drives the debug overlays frame by frame and reads the text and layout of their screens. The
 * fixture runs a second set of systems over the menus' world and shared data; Start must come
 * before Step, since it loads the screens and initialises the systems. A test then changes the
 * settings or passes events, calls Step and reads the result. Some tests open a screen directly
 * and call it without a system, and the frame rate text tests call static functions that append to
 * a string.
 */
#include "core/features/DebugSettings.h"
#include "debug/systems/DebugColliderSystem.h"
#include "debug/systems/overlays/DebugGestureSystem.h"
#include "debug/systems/overlays/DebugPerformanceMetricsLogSystem.h"
#include "debug/systems/overlays/DebugPerformanceMetricsSystems.h"
#include "debug/systems/overlays/DebugStatsSystem.h"
#include "engine/canvas/layout/UIRect.h"
#include "ui/support/MenuFixture.h"

#include <cmath>

namespace kestrel::debug {
namespace {

using core::DebugStatId;
using run::LogMetricCategory;
using run::LogMetricDurationEvent;
using run::LogMetricOperation;
using testing::HasSubstr;
using testing::Not;

/// The shipped overlay screens over the menus' fixture, with debug systems of a test's choosing.
class DebugOverlays : public ui::Menus {
protected:
    /// Loads the systems' screens and initialises them.
    template <class... Systems>
    void Start(std::shared_ptr<Systems>... systems) {
        (_debug.Add(systems), ...);
        _debug.Inject().Prepare();
        std::vector<Task<>> loads;
        (
            [&] {
                // Calling Load on a system that lacks it would not compile, so the check is made
                // at compile time for each system in turn.
                if constexpr (std::derived_from<Systems, IEcsLoadSystem>) {
                    loads.push_back(systems->Load(_debug));
                }
            }(),
            ...);
        // Two frames are what a load gets to finish; one still running then fails the assertion
        // and ends Start before Init.
        Frames(2);
        for (const Task<>& load : loads) {
            ASSERT_TRUE(load.IsDone());
            load.Result();
        }
        _debug.Init();
    }
    /// A frame of `seconds` of real time that begins with these events.
    void Step(float seconds, auto... events) {
        // Clearing first limits an event to the one step it is passed to; otherwise the next step
        // could see it again.
        _shared->Events.ResetAll();
        (_shared->Events.Push(events), ...);
        _shared->Time.DeltaUnscaled = seconds;
        _shared->Time.TotalSinceStartup += seconds;
        // The menus' frame runs before the debug systems, which then work with the time and events
        // set above.
        Frames(1, seconds);
        _debug.Run();
    }

    EcsSystems _debug{*_world, _shared};
};

StatRenderer Line(DebugStatId id, std::string text) {
    return {id, [text = std::move(text)](EcsWorld&, const run::SharedData&, std::string& out) { out += text; }};
}

TEST_F(DebugOverlays, TheStatsScreenDrawsTheRenderersThatTheEnabledFlagsLetThrough) {
    const auto screen = Open<ScreenDebugStats>("ui/screens/debug/DebugStats", ui::Views::Debug);
    screen->SetActive(true);
    screen->Initialize({Line(DebugStatId::Time, "time"), Line({}, "always"), Line(DebugStatId::Score, "score"),
                        Line(DebugStatId(1 | 128), "both")});
    // A renderer passes when every flag of its ID is enabled. An ID with no flags therefore passes
    // in each row, and "both" stays out while Time alone is enabled, though it shares that flag.
    const struct {
        DebugStatId enabled;
        std::string text;
    } cases[] = {
        {{}, "always\n"},
        {DebugStatId::Time, "time\nalways\n"},
        {DebugStatId(1 | 128), "time\nalways\nscore\nboth\n"},
    };
    for (const auto& [enabled, text] : cases) {
        screen->Render(*_world, *_shared, enabled);
        EXPECT_EQ(screen->Text(), text);
    }
    // A second Initialize replaces the renderers, so the line without flags is gone and nothing
    // passes; the screen then says so instead of staying blank.
    screen->Initialize({Line(DebugStatId::Time, "time")});
    screen->Render(*_world, *_shared, {});
    EXPECT_EQ(screen->Text(), "no stats enabled");
}

TEST_F(DebugOverlays, APlacementPinsTheOverlayToItsCornerKeepingTheMargin) {
    const auto screen = Open<ScreenDebugStats>("ui/screens/debug/DebugStats", ui::Views::Debug);
    screen->SetPlacement(StatPlacement::Kind::UpperLeft);
    const UIRect& rect = UIRect::Of(*screen->Object().Find("Background"));
    EXPECT_EQ(rect.AnchorMin(), Vec2(0, 1));
    EXPECT_EQ(rect.AnchorMax(), Vec2(0, 1));
    EXPECT_EQ(rect.Pivot(), Vec2(0, 1));
    // The position is measured from the corner, with y pointing up, so the margin runs right and
    // down: x above nought, y below. At the lower left corner y turns positive.
    EXPECT_GT(rect.AnchoredPosition().x, 0);
    EXPECT_LT(rect.AnchoredPosition().y, 0);
    screen->SetPlacement(StatPlacement::Kind::LowerLeft);
    EXPECT_EQ(rect.Pivot(), Vec2(0, 0));
    EXPECT_GT(rect.AnchoredPosition().y, 0);
}

TEST_F(DebugOverlays, RunStatsShowOnlyWithAStatisticAndRedrawTenTimesASecondDroppingTheOvershoot) {
    int draws = 0;
    const auto stats = std::make_shared<DebugStatsSystem>(
        std::vector<StatRenderer>{{DebugStatId::Time, [&](EcsWorld&, const run::SharedData&, std::string& text) {
                                       text += std::to_string(++draws);
                                   }}});
    Start(stats);
    _shared->Debug->ShowStats = true;
    Step(0.05f);
    EXPECT_FALSE(stats->Screen()->Active()) << "no statistic is enabled";
    _shared->Debug->StatsEnabled = DebugStatId::Time;
    // These 0.25 seconds hold two full intervals but give one draw, and the rest is dropped. Had
    // it carried over, the 0.05 after it would draw again; instead 0.05 + 0.06 = 0.11 passes the
    // tenth of a second.
    Step(0.25f);
    EXPECT_TRUE(stats->Screen()->Active());
    EXPECT_EQ(draws, 1);
    Step(0.05f);
    EXPECT_EQ(draws, 1);
    Step(0.06f);
    EXPECT_EQ(draws, 2);
    _shared->Debug->ShowStats = false;
    Step(0.2f);
    EXPECT_FALSE(stats->Screen()->Active());
}

TEST_F(DebugOverlays, TheFrameRateFiguresCountSpikesAgainstTheStatesMean) {
    const auto metrics = std::make_shared<DebugPerformanceMetricsSystem>();
    const Entity sampler = _world->NewEntity();
    _world->Add<run::MetricsFramerate>(sampler);
    Start(metrics);
    auto& framerate = _world->Get<run::MetricsFramerate>(sampler);
    const auto& estimates = _world->Get<MetricsFramerateEstimates>(sampler);
    // 150 frames of a sixtieth make 2.5 seconds. No frame may count as a spike, not even the first
    // ones, before the mean has settled.
    for (int i = 0; i < 150; ++i) {
        framerate.Last = 16;
        framerate.HistogramState.Add(16);
        framerate.HistogramAll.Add(16);
        framerate.Window.Add(16);
        Step(1.0f / 60);
        EXPECT_EQ(estimates.StateSpikes.Count, 0) << "frame " << i;
    }
    ASSERT_NEAR(estimates.State.Mean, 16, 0.5f);
    // Only Last changes, so the mean stays near 16 and the deviation is a ratio to it: 40 / 16 =
    // 2.5.
    framerate.Last = 40;
    Step(0.04f);
    EXPECT_EQ(estimates.StateSpikes.Count, 1);
    EXPECT_NEAR(estimates.StateSpikes.LastDeviation, 40 / estimates.State.Mean, 0.001f);
    Step(0.016f, ResetMetricsEvent{});
    EXPECT_EQ(estimates.State.Mean, 0);
    EXPECT_EQ(framerate.Window.Count(), 0);
}

TEST(DebugFrameRateText, ShowsRatesColouredByTheirThresholds) {
    using Stats = DebugPerformanceMetricsStatsSystem;
    std::string window;
    // Times are in milliseconds and a rate is 1000 over them: the average of 20 gives 50.0 fps.
    // The slowest frame, 50, gives 20 fps, which is 30.0 below that.
    Stats::RenderFramerateWindow({.Raw = 20, .Average = 20, .Min = 10, .Max = 50}, window);
    EXPECT_THAT(window, HasSubstr("<color=yellow><b>50.0</b> fps</color>"));
    EXPECT_THAT(window, HasSubstr("-30.0 fps"));
    window.clear();
    Stats::RenderFramerateWindow({.Raw = 16, .Average = 16, .Min = 16, .Max = 16}, window);
    EXPECT_THAT(window, HasSubstr("<color=green><b>62.5</b> fps</color>"));

    std::string spikes;
    Stats::RenderFramerateSpikes({}, 10, spikes);
    EXPECT_THAT(spikes, HasSubstr("<color=white>none</color>"));
    spikes.clear();
    // The excess is 40 - 16 = 24.0 ms, and the deviation of 2.5 is shown as 250%. The colour
    // expected is the one for a spike whose timestamp equals the 10 passed in.
    Stats::RenderFramerateSpikes(
        {.Count = 1, .LastValue = 40, .LastMean = 16, .LastDeviation = 2.5f, .LastTimestamp = 10}, 10, spikes);
    EXPECT_THAT(spikes, HasSubstr("<color=#FF0000FF><b>1</b> <size=70%>(+24.0 ms, 250%)</size></color>"));

    std::string estimate;
    Stats::RenderFramerateEstimate("run", {}, estimate);
    EXPECT_THAT(estimate, HasSubstr("run <size=70%>(mean / 1% / .1%)</size>"));
    EXPECT_THAT(estimate, HasSubstr("<color=orange><b>00.0</b></color> / "));
    EXPECT_EQ(MetricsFramerateEstimates::WindowData({16.66f, 16.7f, 8.04f, 33.36f}).ToString(),
              "Window(16.7ms, 16.7ms, 8.0ms, 33.4ms)");
}

TEST(DebugFrameRateText, SteadyFramesShowANoughtSpreadAfterOneSign) {
    // Summed in floats, the average of steady frames can come out a hair above their maximum.
    const float steady = 16.67f;
    // The next float above the steady value is the least by which the average can exceed the
    // maximum. A plain difference would then be a tiny negative number, and a sign put in front
    // could give "+-0.0".
    const float rounded = std::nextafter(steady, 20.0f);
    const struct {
        float average, max;
    } cases[] = {{steady, steady}, {rounded, steady}};
    for (const auto& [average, max] : cases) {
        std::string window;
        DebugPerformanceMetricsStatsSystem::RenderFramerateWindow(
            {.Raw = steady, .Average = average, .Min = steady, .Max = max}, window);
        EXPECT_THAT(window, HasSubstr("(<color=white>-0.0 fps</color>)")) << average;
        EXPECT_THAT(window, HasSubstr("(<color=white>+0.0 ms</color>)")) << average;
    }
}

LogMetricDurationEvent Event(float milliseconds, int frame = 0, std::string target = "Chunk",
                             LogMetricOperation operation = LogMetricOperation::InstantiateChunk,
                             LogMetricCategory category = LogMetricCategory::Level) {
    return {category, operation, TimeSpan::FromMilliseconds(milliseconds), std::move(target), frame};
}

TEST_F(DebugOverlays, TheGenerationLogKeepsTheLastTwentySlowStepsOldestFirst) {
    const auto log = std::make_shared<DebugPerformanceMetricsLogSystem>(Log::Null);
    Start(log);
    _shared->Debug->LevelGenerationShowEvents = true;
    Step(0.016f);
    EXPECT_EQ(log->Screen()->Text(), "no events captured...\n");
    // The limit of 3 ms is inclusive: 2.9 is dropped and 3.0 is kept.
    Step(0.016f, Event(2.9f, 1, "dropped"), Event(3.0f, 1, "kept"));
    EXPECT_THAT(log->Screen()->Text(), Not(HasSubstr("dropped")));
    EXPECT_THAT(log->Screen()->Text(), HasSubstr("kept"));
    for (int i = 0; i < 25; ++i) {
        // Twenty-five steps over frames 10 to 18 leave c5 to c24, so the limit counts steps and
        // not frames. The angle brackets in the searches below make a target match in full.
        Step(0.016f, Event(5, 10 + i / 3, "c" + std::to_string(i)));
    }
    const std::string text = log->Screen()->Text();
    EXPECT_THAT(text, Not(HasSubstr(">c4<")));
    EXPECT_LT(text.find(">c5<"), text.find(">c24<"));
    EXPECT_THAT(text, HasSubstr("thresholds: <color=#EBF2FFFF>0ms</color> / <color=#F7D93DFF>3ms</color> / "
                                "<color=#DE8A2EFF>7ms</color> / <color=#E61A1CFF>16ms</color>"));
    Step(0.016f, ResetMetricsEvent{});
    EXPECT_EQ(log->Screen()->Text(), "no events captured...\n");
}

TEST_F(DebugOverlays, TheGenerationLogMarksTheFirstStepOfEachFrameAndColoursByDuration) {
    const auto log = std::make_shared<DebugPerformanceMetricsLogSystem>(Log::Null);
    Start(log);
    _shared->Debug->LevelGenerationShowEvents = true;
    Step(0.016f, Event(16.0f, 1), Event(15.9f, 1), Event(3.5f, 1, "Chunk", LogMetricOperation::ProcessDeferred),
         Event(4, 2, "Chunk", LogMetricOperation::Release, LogMetricCategory::Unknown), Event(4, 2));
    const std::string text = log->Screen()->Text();
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    ASSERT_GE(lines.size(), 6U);
    const struct {
        std::size_t line;
        std::string_view mark, duration, operation;
    } rows[] = {
        {1, "-", "#E61A1CFF>16.0", "instantiate"}, {2, "", "#DE8A2EFF>15.9", "instantiate"},
        {3, "", "#F7D93DFF>03.5", "process"},      {4, "-", "#F7D93DFF>04.0", "<color=grey>release"},
        {5, "", "#F7D93DFF>04.0", "instantiate"},
    };
    for (const auto& [line, mark, duration, operation] : rows) {
        EXPECT_THAT(lines[line], HasSubstr(fmt::format("<color=grey>{}</color>", mark))) << line;
        EXPECT_THAT(lines[line], HasSubstr(duration)) << line;
        EXPECT_THAT(lines[line], HasSubstr(operation)) << line;
    }
}

TEST_F(DebugOverlays, TheGestureBarRunsFromTheStartOfTheLastSwipe) {
    const auto gestures = std::make_shared<DebugGestureSystem>();
    Start(gestures);
    _shared->Debug->ShowGestures = true;
    Step(0.016f);
    const Ref<ScreenDebugGesture> screen = gestures->Screen();
    ASSERT_TRUE(screen->Active());
    screen->SetGestureInfo("swipe", {100, 200}, {400, 210}, ui::Gesture::Right);
    const UIRect& bar = UIRect::Of(*screen->Bar());
    // The swipe covers 300 across and 10 up, about 300.17 in length, and the bar is expected at
    // the whole 300.
    EXPECT_EQ(bar.SizeDelta().y, 300);
    EXPECT_EQ(bar.AnchoredPosition(), Vec2(100, 200));
    // At no rotation the bar points straight up, so 90 is taken from the swipe's own angle:
    // atan(10 / 300) is about 1.9 degrees, and 1.9 - 90 = -88.1.
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(screen->Bar()->LocalRotation()).z), -88.1f, 0.1f);

    // A tap is not a swipe and leaves the text of the last one in place.
    Step(0.016f, run::GestureEvent{.Gesture = ui::Gesture::SingleTap, .Began = {5, 5}, .Ended = {5, 5}});
    EXPECT_EQ(screen->Info(), "swipe");
    Step(0.016f, run::GestureEvent{.Gesture = ui::Gesture::Up, .Began = {10, 20}, .Ended = {12, 300}});
    EXPECT_EQ(screen->Info(), "Gesture UP began at (10.0, 20.0) ended at (12.0, 300.0)");

    _shared->Debug->ShowGestures = false;
    // The systems need a step with the flag off, as they read the settings when they run;
    // switching it off and on between two steps would go unseen.
    Step(0.016f);
    _shared->Debug->ShowGestures = true;
    Step(0.016f);
    EXPECT_EQ(screen->Info(), "");
    EXPECT_EQ(bar.SizeDelta().y, 0);
}

} // namespace
} // namespace kestrel::debug
