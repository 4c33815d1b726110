/*
 * Measures a test run frame by frame and passes the samples to a shared results writer. The
 * constructor builds the collectors for the chosen kind, Init puts the run's name into the
 * document, and Run feeds the frame's unscaled time to the collectors and writes what they hand
 * back. The writer's state steers both: a name goes in only at None, and nothing is written once
 * it is Closed.
 */
#include "debug/testlab/TestingMetricsSystem.h"

namespace kestrel::debug {

std::vector<std::unique_ptr<core::IMetricCollector>> TestingMetricsExtensions::GetCollectors(TestingMetrics kind) {
    using namespace core;
    const TimeSpan memoryInterval = TimeSpan::FromMilliseconds(2000);
    std::vector<std::unique_ptr<IMetricCollector>> collectors;
    // None, or a number outside the enum, gives an empty list: the system still runs and writes
    // the name, but no samples.
    if (kind != TestingMetrics::Default && kind != TestingMetrics::Detailed) {
        return collectors;
    }
    if (kind == TestingMetrics::Detailed) {
        collectors.push_back(
            std::make_unique<MetricValueCollector>("frame_rate_ms", MetricSampler::FramerateAsMilliseconds()));
    }
    collectors.push_back(std::make_unique<MetricFramerateCollector>("frame_rate_fps", TimeSpan::FromSeconds(1)));
    collectors.push_back(std::make_unique<MetricValueCollector>(
        "memory_system_mb", MetricSampler::RecorderAs("Memory", "System Used Memory", MetricUnit::Megabytes),
        memoryInterval));
    collectors.push_back(std::make_unique<MetricValueCollector>(
        "memory_gc_mb", MetricSampler::RecorderAs("Memory", "GC Reserved Memory", MetricUnit::Megabytes),
        memoryInterval));
    return collectors;
}

TestingMetricsSystem::TestingMetricsSystem(std::optional<std::string> label,
                                           std::shared_ptr<MetricTestlabWriter> writer, TestingMetrics kind)
    : _label(std::move(label)), _writer(std::move(writer)), _collectors(TestingMetricsExtensions::GetCollectors(kind)) {
    constexpr std::size_t SamplesPerFrame = 50;
    _samples.reserve(SamplesPerFrame);
}

void TestingMetricsSystem::Init(EcsSystems&) {
    // An Init on a writer that has moved past None adds no second name to a document already
    // begun.
    if (_writer->CurrentState() == MetricTestlabWriter::State::None) {
        _writer->WriteName(_label ? MetricFieldValue(*_label) : MetricFieldValue());
    }
}

void TestingMetricsSystem::Run(EcsSystems&) {
    // Returning before the time is added also stops the clock and the collectors.
    if (_writer->CurrentState() == MetricTestlabWriter::State::Closed) {
        return;
    }
    const float delta = _shared->Time.DeltaUnscaled;
    _elapsed += delta;
    // Clearing keeps the reserved capacity, so the buffer is reused from frame to frame.
    _samples.clear();
    for (const auto& collector : _collectors) {
        collector->CollectSamples(delta, _samples);
    }
    // One stamp serves all samples of the frame, rounded down: two frames of 0.03125 s make 0.0625
    // s, stamped 62.
    const auto timestamp = static_cast<std::int32_t>(std::floor(_elapsed * 1000));
    for (const core::MetricSample& sample : _samples) {
        _writer->WriteSample(timestamp, sample.Key, sample.Value);
    }
}

} // namespace kestrel::debug
