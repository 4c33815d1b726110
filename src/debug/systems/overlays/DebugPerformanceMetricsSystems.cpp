/*
 * Turns raw frame times into averages, slow-frame means and spike counts, and prints them as rich
 * text. The first system gives each frame-time entity an estimates component in Init and refreshes
 * it in Run, with the costlier figures on longer intervals. The second system reads that component
 * when it draws, so the component is the only link between the two. Its render functions are
 * static and append to the string they are handed, which lets each part be used without a screen.
 */
#include "debug/systems/overlays/DebugPerformanceMetricsSystems.h"

#include "core/features/DebugSettings.h"
#include "ui/library/UIView.h"

#include <boost/describe/enum_to_string.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace kestrel::debug {
namespace {

// A time of nought means that nothing has been measured yet and gives 0 rather than a division by
// zero. 20 ms gives 50.
float Rate(float milliseconds) {
    return milliseconds == 0 ? 0 : 1000 / milliseconds;
}

// The characters pass as unsigned because std::tolower is undefined for negative values other than
// EOF.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

// Channels are clamped before scaling, so each fits two hex digits even for colours beyond the 0
// to 1 range. {1, 0.5, 0, 1} gives #FF8000FF, as 127.5 rounds up to 128.
std::string HexColor(Color color) {
    const auto channel = [](float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); };
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", channel(color.R), channel(color.G), channel(color.B),
                       channel(color.A));
}

std::string MetricsFramerateEstimates::WindowData::ToString() const {
    return fmt::format("Window({:.1f}ms, {:.1f}ms, {:.1f}ms, {:.1f}ms)", Raw, Average, Min, Max);
}

std::string MetricsFramerateEstimates::EstimateData::ToString() const {
    return fmt::format("Estimate({:.1f}ms, {:.1f}ms, {:.1f}ms)", Mean, High1Percent, High01Percent);
}

// The entities are collected first because adding the component takes them out of the filter being
// walked. Run visits only entities that have both components, so one without estimates is passed
// over there.
void DebugPerformanceMetricsSystem::Init(EcsSystems&) {
    std::vector<Entity> entities;
    for (const Entity entity : _withoutEstimates) {
        entities.push_back(entity);
    }
    for (const Entity entity : entities) {
        _estimates.Add(entity);
    }
}

void DebugPerformanceMetricsSystem::Run(EcsSystems&) {
    const float delta = _shared->Time.DeltaUnscaled;
    // Read once before the loop, so one reset reaches every measured entity.
    const bool reset = _shared->Events.Last<ResetMetricsEvent>().has_value();
    for (const Entity entity : _measured) {
        run::MetricsFramerate& framerate = _framerates.Get(entity);
        MetricsFramerateEstimates& estimates = _estimates.Get(entity);
        // The source buffers are emptied along with the figures; otherwise the old samples would
        // come back at the next recalculation.
        if (reset) {
            framerate.Window.Clear();
            framerate.HistogramAll.Clear();
            framerate.HistogramState.Clear();
            estimates = {};
        }
        estimates.Window.Raw = framerate.Last;
        // Average, minimum and maximum change only when the interval fires, while the raw value
        // above follows each frame. The sample count is required by the call but not used here.
        if (_window.ShouldTrigger(delta)) {
            int count = 0;
            framerate.Window.Average(estimates.Window.Average, estimates.Window.Min, estimates.Window.Max, count);
        }
        if (_estimate.ShouldTrigger(delta)) {
            // The ranges are shares of the frames ordered by duration: all of them, the top
            // hundredth and the top thousandth. Over 2000 frames the last two cover about 20 and 2
            // frames.
            const auto estimate = [](const MetricBufferHistogram& histogram,
                                     MetricsFramerateEstimates::EstimateData& data) {
                histogram.EstimateMeansRanges({0, 1}, data.Mean, {0.99f, 1}, data.High1Percent, {0.999f, 1},
                                              data.High01Percent);
            };
            estimate(framerate.HistogramAll, estimates.All);
            estimate(framerate.HistogramState, estimates.State);
        }
        // Spikes are judged against the mean of one game state, so the tally starts afresh with a
        // new one.
        if (_shared->State.HasChanged) {
            estimates.StateSpikes = {};
        }
        // Without a mean yet the ratio is 0, which stays below any positive threshold. With a mean
        // of 16 ms, a frame of 40 ms gives 2.5 and counts as a spike at a threshold of 2.
        const float ratio = estimates.State.Mean > 0 ? framerate.Last / estimates.State.Mean : 0;
        if (ratio >= _shared->Debug->MetricsSpikeThreshold) {
            MetricsFramerateEstimates::ThresholdData& spikes = estimates.StateSpikes;
            ++spikes.Count;
            spikes.LastValue = framerate.Last;
            spikes.LastMean = estimates.State.Mean;
            spikes.LastDeviation = ratio;
            // Must come from the same clock that RenderFrameRate passes on as the present time,
            // since the fade is the difference of the two.
            spikes.LastTimestamp = _shared->Time.TotalSinceStartup;
        }
    }
}

// The render callback is a static function, so unlike a capturing one it does not tie the screen
// to this system's lifetime.
Task<> DebugPerformanceMetricsStatsSystem::Load(EcsSystems&) {
    ui::UIView& view = ui::UIViews::Get(ui::UIViewHandle::Make("metrics", ui::Views::Debug.Weight - 1));
    _screen =
        co_await view.TryLoad<ScreenDebugFrameRate>(AssetRef{std::string(Template)}, [](ScreenDebugStats& screen) {
            screen.SetPlacement(StatPlacement::Kind::UpperLeft);
            screen.SetBackground(Background);
            screen.Initialize({{.Render = RenderFrameRate}});
        });
}

void DebugPerformanceMetricsStatsSystem::Run(EcsSystems& systems) {
    if (!_screen) {
        return;
    }
    const bool shown = _shared->Debug->ShowMetrics;
    if (_screen->Active() != shown) {
        _screen->SetActive(shown);
    }
    if (!shown) {
        return;
    }
    // A change of state redraws at once, so the label and the cleared spikes show without delay.
    // On such a frame the interval is not consulted, because the first condition already decides.
    if (_shared->State.HasChanged || _render.ShouldTrigger(_shared->Time.DeltaUnscaled)) {
        _screen->Render(systems.World(), *_shared, {});
    }
}

// `caution` must not be below `critical`, or yellow could never be returned. With 55 and 35, a
// rate of 55 is green, 40 is yellow and 34 is orange.
std::string_view DebugPerformanceMetricsStatsSystem::FramerateColor(float rate, float caution, float critical) {
    if (rate >= caution) {
        return "green";
    }
    return rate >= critical ? "yellow" : "orange";
}

// Shows the first entity that has estimates; without one the text is left as it was.
void DebugPerformanceMetricsStatsSystem::RenderFrameRate(EcsWorld& world, const run::SharedData& shared,
                                                         std::string& text) {
    const MetricsFramerateEstimates* found =
        world.Find<MetricsFramerateEstimates>(world.FirstEntityWithComponent<MetricsFramerateEstimates>());
    if (found == nullptr) {
        return;
    }
    const MetricsFramerateEstimates& estimates = *found;
    RenderFramerateWindow(estimates.Window, text);
    text += '\n';
    RenderFramerateSpikes(estimates.StateSpikes, shared.Time.TotalSinceStartup, text);
    text += '\n';
    // A state value with no described name is shown as "none".
    RenderFramerateEstimate(Lower(boost::describe::enum_to_string(shared.State.Current, "none")), estimates.State,
                            text);
    text += '\n';
    RenderFramerateEstimate("total", estimates.All, text);
}

// The longest frame gives the lowest rate, so the spread reads downwards in fps and upwards in ms.
// An average of 20 ms and a maximum of 25 ms give 50 fps with -10.0, and +5.0 ms. The signs are
// part of the format, so both spreads must be nought or more.
void DebugPerformanceMetricsStatsSystem::RenderFramerateWindow(const MetricsFramerateEstimates::WindowData& window,
                                                               std::string& text) {
    const float fps = Rate(window.Average);
    const float maxFps = Rate(window.Max);
    // The slowest frame is never quicker than the average, but over steady frames the rounding of the average can put
    // it a hair above the maximum; the spread is then nought, shown after its one sign.
    const float fpsSpread = std::max(fps - maxFps, 0.0f);
    const float msSpread = std::max(window.Max - window.Average, 0.0f);
    text += "framerate <size=70%>(current / spread)</size>\n";
    text += "<indent=2%><size=90%>";
    text += fmt::format("<color={1}><b>{0:04.1f}</b> fps</color> <size=70%>(<color={3}>-{2:.1f} fps</color>)</size>\n",
                        fps, FramerateColor(fps, 55, 35), fpsSpread, "white");
    // The bold figure is the last frame, while the spread beside it is measured from the window's
    // average.
    text += fmt::format("<color={1}><b>{0:04.1f}</b> ms</color> <size=70%>(<color={3}>+{2:.1f} ms</color>)</size>",
                        window.Raw, "white", msSpread, "white");
    text += "</size></indent>";
}

void DebugPerformanceMetricsStatsSystem::RenderFramerateSpikes(const MetricsFramerateEstimates::ThresholdData& spikes,
                                                               float timestampNow, std::string& text) {
    text += "spikes <size=70%>(count / last)</size>\n";
    text += "<indent=2%><size=90%>";
    if (spikes.Count < 1) {
        text += "<color=white>none</color>";
    } else {
        // A new spike shows red and fades to white over a second and a half.
        const float t = std::clamp(timestampNow - spikes.LastTimestamp, 0.0f, 1.5f) / 1.5f;
        // The format below writes its own hash sign, so the one from HexColor is cut off. Halfway
        // through the fade `t` is 0.5 and the colour FF8080FF.
        const std::string color = HexColor({1, t, t, 1}).substr(1);
        // The percentage is the whole ratio to the mean, not the excess: 40 ms against a mean of
        // 16 ms reads +24.0 ms, 250%.
        text += fmt::format("<color=#{0}><b>{1}</b> <size=70%>(+{2:.1f} ms, {3:.0f}%)</size></color>", color,
                            spikes.Count, spikes.LastValue - spikes.LastMean, spikes.LastDeviation * 100);
    }
    text += "</size></indent>";
}

// Converts each mean frame time to a rate, so the slowest frames come out as the lowest figures.
// The colour limits drop from column to column: 20 ms, or 50 fps, is yellow as the mean but green
// in the 1% column.
void DebugPerformanceMetricsStatsSystem::RenderFramerateEstimate(
    std::string_view label, const MetricsFramerateEstimates::EstimateData& estimate, std::string& text) {
    const auto rate = [&](float milliseconds, float caution, float critical, std::string_view after) {
        const float value = Rate(milliseconds);
        text += fmt::format("<color={1}><b>{0:04.1f}</b></color>{2}", value, FramerateColor(value, caution, critical),
                            after);
    };
    text += fmt::format("{0} <size=70%>(mean / 1% / .1%)</size>\n", label);
    text += "<indent=2%><size=90%>";
    rate(estimate.Mean, 55, 35, " / ");
    rate(estimate.High1Percent, 50, 30, " / ");
    rate(estimate.High01Percent, 40, 20, "");
    text += "</size></indent>";
}

} // namespace kestrel::debug
