#pragma once

#include "core/ecs/SystemPhases.h"
#include "core/metrics/MetricCollectors.h"
#include "debug/systems/overlays/ScreenDebugStats.h"
#include "run/flow/PerformanceMetricsSystems.h"
#include "run/flow/SharedData.h"

namespace kestrel::debug {

/// Readable figures of the frame times, in milliseconds, on the frame-time entity.
struct MetricsFramerateEstimates {
    struct WindowData {
        float Raw = 0; ///< The last frame.
        float Average = 0;
        float Min = 0;
        float Max = 0;
        /// "Window(16.7ms, 16.7ms, 8.0ms, 33.4ms)", always with a decimal point.
        [[nodiscard]] std::string ToString() const;
    };
    struct EstimateData {
        float Mean = 0;
        float High1Percent = 0;  ///< The mean of the slowest 1%.
        float High01Percent = 0; ///< Of the slowest 0.1%.
        [[nodiscard]] std::string ToString() const;
    };
    /// Frames that took at least the threshold times the state's mean.
    struct ThresholdData {
        int Count = 0;
        float LastValue = 0;
        float LastMean = 0;
        float LastDeviation = 0;
        float LastTimestamp = 0;
    };

    WindowData Window;
    EstimateData State; ///< Over the current game state.
    ThresholdData StateSpikes;
    EstimateData All; ///< Since start-up.
};

/// A frame event: start the frame-time figures and their buffers afresh.
struct ResetMetricsEvent {};

/// Derives the figures: the window every second, the means every two seconds, and the spikes every frame.
class DebugPerformanceMetricsSystem final : public IEcsInitSystem, public IEcsRunSystem {
public:
    void Init(EcsSystems&) override;
    void Run(EcsSystems&) override;

private:
    EcsFilter<run::MetricsFramerate, Without<MetricsFramerateEstimates>> _withoutEstimates{this};
    EcsFilter<run::MetricsFramerate, MetricsFramerateEstimates> _measured{this};
    EcsPool<run::MetricsFramerate> _framerates{this};
    EcsPool<MetricsFramerateEstimates> _estimates{this};
    EcsShared<run::SharedData> _shared{this};
    MetricCollectorInterval _window{1.0f};
    MetricCollectorInterval _estimate{2.0f};
};

/// Shows the figures as frames per second in the upper left while `ShowMetrics` is on.
class DebugPerformanceMetricsStatsSystem final : public IEcsLoadSystem, public IEcsRunSystem {
public:
    static constexpr std::string_view Template = "ui/screens/debug/DebugFrameRate";
    static inline const Color Background{0, 0.14f, 0.45f, 0.75f};

    Task<> Load(EcsSystems&) override;
    void Run(EcsSystems&) override;

    static void RenderFrameRate(EcsWorld& world, const run::SharedData& shared, std::string& text);
    static void RenderFramerateWindow(const MetricsFramerateEstimates::WindowData& window, std::string& text);
    static void RenderFramerateSpikes(const MetricsFramerateEstimates::ThresholdData& spikes, float timestampNow,
                                      std::string& text);
    static void RenderFramerateEstimate(std::string_view label, const MetricsFramerateEstimates::EstimateData& estimate,
                                        std::string& text);
    /// "green" from `caution` up, "yellow" from `critical` up, else "orange".
    [[nodiscard]] static std::string_view FramerateColor(float rate, float caution, float critical);

    [[nodiscard]] const Ref<ScreenDebugStats>& Screen() const { return _screen; }

private:
    EcsShared<run::SharedData> _shared{this};
    Ref<ScreenDebugStats> _screen;
    MetricCollectorInterval _render{0.15f};
};

/// "#RRGGBBAA" of a colour, as rich text reads it.
[[nodiscard]] std::string HexColor(Color color);

} // namespace kestrel::debug
