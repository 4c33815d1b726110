#pragma once

#include "core/metrics/MetricCollectors.h"
#include "debug/testlab/MetricTestlabWriter.h"
#include "engine/ecs/Ecs.h"
#include "run/flow/SharedData.h"

namespace kestrel::debug {

/// How much a test run measures.
enum class TestingMetrics : std::int32_t { None = 0, Default = 1, Detailed = 2 };
BOOST_DESCRIBE_ENUM(TestingMetrics, None, Default, Detailed)

namespace TestingMetricsExtensions {
/// New collectors, in the order in which their samples are written: "frame_rate_ms" every frame (Detailed only),
/// "frame_rate_fps" every second, then "memory_system_mb" and "memory_gc_mb" every two seconds.
[[nodiscard]] std::vector<std::unique_ptr<core::IMetricCollector>> GetCollectors(TestingMetrics kind);
} // namespace TestingMetricsExtensions

/// Streams the frame rate and the memory of a test run into its results, stamped with the real milliseconds since
/// the first frame that it measured. A scenario of several runs makes one document of them all: the name is written
/// once and the clock and the collectors go on; whoever owns the writer closes it when the scenario ends.
class TestingMetricsSystem final : public IEcsInitSystem, public IEcsRunSystem {
public:
    TestingMetricsSystem(std::optional<std::string> label, std::shared_ptr<MetricTestlabWriter> writer,
                         TestingMetrics kind);

    void Init(EcsSystems&) override;
    void Run(EcsSystems&) override;

private:
    std::optional<std::string> _label;
    std::shared_ptr<MetricTestlabWriter> _writer;
    std::vector<std::unique_ptr<core::IMetricCollector>> _collectors;
    std::vector<core::MetricSample> _samples;
    double _elapsed = 0;
    EcsShared<run::SharedData> _shared{this};
};

/// Closes the results document as the state that ends a scenario begins, so that the file is complete in the very
/// frame in which the scenario has ended, whatever becomes of the program after it.
class CloseResultsSystem final : public IEcsInitSystem {
public:
    explicit CloseResultsSystem(std::shared_ptr<MetricTestlabWriter> writer) : _writer(std::move(writer)) {}

    void Init(EcsSystems&) override { _writer->Dispose(); }

private:
    std::shared_ptr<MetricTestlabWriter> _writer;
};

} // namespace kestrel::debug
