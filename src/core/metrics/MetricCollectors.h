#pragma once

#include "core/metrics/MetricBuffers.h"
#include "core/metrics/MetricSampler.h"
#include "engine/base/TimeSpan.h"

namespace kestrel::core {

class IMetricCollector {
public:
    virtual ~IMetricCollector() = default;

    /// Called once a frame with its unscaled seconds; appends what is due.
    virtual void CollectSamples(float delta, std::vector<MetricSample>& samples) = 0;
};

/// Triggers at most once a call; lateness carries over. An interval of 0 or less triggers at every call.
class MetricCollectorInterval {
public:
    explicit MetricCollectorInterval(TimeSpan interval);
    explicit MetricCollectorInterval(float intervalInSeconds);

    bool ShouldTrigger(float delta);

private:
    float _secondsBetweenTriggers;
    float _secondsUntilTrigger;
};

/// The sampler's value, once per interval.
class MetricValueCollector final : public IMetricCollector {
public:
    MetricValueCollector(std::string_view name, MetricSampler sampler, TimeSpan sampleInterval = {});

    void CollectSamples(float delta, std::vector<MetricSample>& samples) override;

private:
    MetricKey _key;
    MetricSampler _sampler;
    MetricCollectorInterval _interval;
};

/// The mean, least and greatest value of each interval, under `name`, `name`.min and `name`.max.
class MetricAverageCollector final : public IMetricCollector {
public:
    MetricAverageCollector(const std::string& name, MetricSampler sampler, TimeSpan sampleInterval);

    void CollectSamples(float delta, std::vector<MetricSample>& output) override;

private:
    MetricSampler _sampler;
    MetricCollectorInterval _interval;
    MetricKey _keyAvg;
    MetricKey _keyMin;
    MetricKey _keyMax;
    MetricBufferGrowing _samples;
};

/// Frames per second, from the mean frame time of each interval.
class MetricFramerateCollector final : public IMetricCollector {
public:
    explicit MetricFramerateCollector(std::string_view name, TimeSpan sampleRate = TimeSpan::FromSeconds(1));

    void CollectSamples(float delta, std::vector<MetricSample>& output) override;

private:
    MetricKey _key;
    MetricCollectorInterval _interval;
    MetricSampler _sampler = MetricSampler::FramerateAsMilliseconds();
    MetricBufferGrowing _samples;
};

} // namespace kestrel::core
