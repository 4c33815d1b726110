/*
 * Turns per-frame readings into metric samples at fixed intervals. Each collector adds the frame's
 * delta to its own interval timer and appends to the caller's list only when that timer fires. One
 * kind reads its sampler just at that moment; the other two read it on every call, buffer the
 * values and report a summary.
 */
#include "core/metrics/MetricCollectors.h"

namespace kestrel::core {

namespace {

// Only the starting size of the sample buffers, which grow when an interval spans more frames.
constexpr int FramesPerSecond = 60;

/// Keeps this frame's value; once the interval is due, hands the mean, least and greatest of what was kept to `report`,
/// if anything was, and starts afresh.
template <class Report>
void SampleOverInterval(MetricBufferGrowing& samples, MetricCollectorInterval& interval, float value, float delta,
                        Report report) {
    // Added before the timer is checked, so the frame that ends an interval counts towards it.
    samples.Add(value);
    if (!interval.ShouldTrigger(delta)) {
        return;
    }
    float avg = 0, min = 0, max = 0;
    int count = 0;
    if (samples.Average(avg, min, max, count)) {
        report(avg, min, max);
    }
    samples.Clear();
}

} // namespace

MetricCollectorInterval::MetricCollectorInterval(TimeSpan interval)
    : MetricCollectorInterval(static_cast<float>(interval.TotalSeconds())) {}

// A negative or not-a-number interval becomes 0, which triggers on every call whose delta isn't
// negative.
MetricCollectorInterval::MetricCollectorInterval(float intervalInSeconds)
    : _secondsBetweenTriggers(intervalInSeconds > 0 ? intervalInSeconds : 0),
      _secondsUntilTrigger(_secondsBetweenTriggers) {}

bool MetricCollectorInterval::ShouldTrigger(float delta) {
    _secondsUntilTrigger -= delta;
    if (_secondsUntilTrigger > 0) {
        return false;
    }
    // Adding, rather than resetting, carries the overshoot into the next interval: with 1 s
    // between triggers and 0.02 s left, a delta of 0.05 leaves 0.97. After a delta spanning
    // several intervals, the following calls trigger until the timer is positive again.
    _secondsUntilTrigger += _secondsBetweenTriggers;
    return true;
}

MetricValueCollector::MetricValueCollector(std::string_view name, MetricSampler sampler, TimeSpan sampleInterval)
    : _key(MetricKey::Make(name)), _sampler(std::move(sampler)), _interval(sampleInterval) {}

void MetricValueCollector::CollectSamples(float delta, std::vector<MetricSample>& samples) {
    if (_interval.ShouldTrigger(delta)) {
        samples.push_back({_key, _sampler.Unit, _sampler.Sample()});
    }
}

MetricAverageCollector::MetricAverageCollector(const std::string& name, MetricSampler sampler, TimeSpan sampleInterval)
    : _sampler(std::move(sampler)),
      _interval(sampleInterval),
      _keyAvg(MetricKey::Make(name)),
      _keyMin(MetricKey::Make(name + ".min")),
      _keyMax(MetricKey::Make(name + ".max")),
      _samples(FramesPerSecond) {}

void MetricAverageCollector::CollectSamples(float delta, std::vector<MetricSample>& output) {
    SampleOverInterval(_samples, _interval, _sampler.Sample(), delta, [&](float avg, float min, float max) {
        output.push_back({_keyAvg, _sampler.Unit, avg});
        output.push_back({_keyMin, _sampler.Unit, min});
        output.push_back({_keyMax, _sampler.Unit, max});
    });
}

MetricFramerateCollector::MetricFramerateCollector(std::string_view name, TimeSpan sampleRate)
    : _key(MetricKey::Make(name)), _interval(sampleRate), _samples(FramesPerSecond) {}

void MetricFramerateCollector::CollectSamples(float delta, std::vector<MetricSample>& output) {
    SampleOverInterval(_samples, _interval, _sampler.Sample(), delta, [&](float avg, float, float) {
        // Converts the mean frame time instead of averaging rates: frames of 10 and 30 ms average
        // 20 ms, which is 50 FPS, whereas the mean of their separate rates would be about 67.
        output.push_back(
            {_key, MetricUnit::FPS, MetricConversionExtensions::Convert(MetricConversion::MillisecondsToFPS, avg)});
    });
}

} // namespace kestrel::core
