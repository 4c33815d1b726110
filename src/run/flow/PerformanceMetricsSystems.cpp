/*
 * Samples frame times into one metrics entity and turns those of a run into frame rates.
 * PerformanceMetricsSystem creates, feeds and deletes that entity, while
 * PerformanceMetricsEstimateRunSystem reads it and fills RunData. The estimate has to come before
 * the Run that sees the state change, because that Run empties the histogram it reads.
 */
#include "run/flow/PerformanceMetricsSystems.h"

#include "core/logging/Logs.h"
#include "core/metrics/MetricSampler.h"
#include "run/flow/SharedData.h"

namespace kestrel::run {

void PerformanceMetricsSystem::Init(EcsSystems&) {
    const Entity metrics = World().NewEntity();
    World().Add(metrics, MetricSampler::FramerateAsMilliseconds());
    World().Add<MetricsFramerate>(metrics);
}

void PerformanceMetricsSystem::Run(EcsSystems& systems) {
    for (const Entity entity : World().Filter<MetricSampler, MetricsFramerate>()) {
        auto& metrics = World().Get<MetricsFramerate>(entity);
        // Cleared before the sample is added, so this frame already counts towards the new state.
        if (systems.Shared<SharedData>().State.HasChanged) {
            metrics.HistogramState.Clear();
        }
        metrics.Last = World().Get<MetricSampler>(entity).Sample();
        metrics.Window.Add(metrics.Last);
        metrics.HistogramAll.Add(metrics.Last);
        metrics.HistogramState.Add(metrics.Last);
    }
}

void PerformanceMetricsSystem::Destroy(EcsSystems&) {
    for (const Entity entity : World().Filter<MetricSampler, MetricsFramerate>()) {
        World().DelEntity(entity);
    }
}

void PerformanceMetricsEstimateRunSystem::Init(EcsSystems& systems) {
    const MetricsFramerate* metrics = EcsSingleton<MetricsFramerate>(World()).TryGet();
    // Without metrics the run keeps the frame rates it already holds.
    if (!metrics) {
        Logs::Game().Warning("No performance data to estimate");
        return;
    }
    float all = 0;
    float slowest1Percent = 0;
    float slowest01Percent = 0;
    // The ranges are shares of the frames from shortest to longest: of 1000 frames, 0.99 to 1
    // covers the 10 longest.
    metrics->HistogramState.EstimateMeansRanges({0, 1}, all, {0.99f, 1}, slowest1Percent, {0.999f, 1},
                                                slowest01Percent);

    // Converted after averaging: frames of 10 and 30 ms have a mean of 20 ms, which is 50 FPS.
    const auto toFps = [](float milliseconds) {
        return MetricConversionExtensions::Convert(MetricConversion::MillisecondsToFPS, milliseconds);
    };
    RunData& run = systems.Shared<SharedData>().Run;
    run.MeanFPS = toFps(all);
    run.Low1PercentFPS = toFps(slowest1Percent);
    run.Low01PercentFPS = toFps(slowest01Percent);
}

} // namespace kestrel::run
