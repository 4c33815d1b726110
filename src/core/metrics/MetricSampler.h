#pragma once

#include "core/metrics/MetricSample.h"
#include "engine/base/ProfilerRecorder.h"

#include <memory>

namespace kestrel::core {

class IMetricSource {
public:
    virtual ~IMetricSource() = default;

    [[nodiscard]] virtual MetricUnit UnitType() const = 0;
    [[nodiscard]] virtual float LastValue() const = 0;
};

/// The unscaled frame time in milliseconds.
class DeltaTimeSource final : public IMetricSource {
public:
    [[nodiscard]] MetricUnit UnitType() const override { return MetricUnit::Milliseconds; }
    [[nodiscard]] float LastValue() const override;
};

/// A counter of the engine, converted to the unit asked for.
class ProfilerCounterSource final : public IMetricSource {
public:
    ProfilerCounterSource(ProfilerRecorder recorder, MetricUnit unit);

    [[nodiscard]] MetricUnit UnitType() const override { return _unit; }
    [[nodiscard]] float LastValue() const override;

    [[nodiscard]] static MetricConversion GetConversion(CounterUnit input, MetricUnit output);

private:
    ProfilerRecorder _recorder;
    MetricUnit _unit;
    MetricConversion _conversion;
};

/// Reads one source. Also serves as an entity component.
struct MetricSampler {
    MetricSampler() = default;
    explicit MetricSampler(std::shared_ptr<IMetricSource> source);

    [[nodiscard]] static MetricSampler FramerateAsMilliseconds();
    [[nodiscard]] static MetricSampler RecorderAs(std::string_view category, std::string_view name, MetricUnit unit);
    [[nodiscard]] static MetricSampler RecorderAs(ProfilerRecorder recorder, MetricUnit unit);

    /// Throws without a source.
    [[nodiscard]] float Sample() const;
    [[nodiscard]] float Sample(MetricUnit unit) const;

    std::shared_ptr<IMetricSource> Source;
    MetricUnit Unit = MetricUnit::Count;
};

} // namespace kestrel::core
