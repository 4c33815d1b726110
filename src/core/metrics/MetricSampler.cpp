/*
 * Reads a metric from the frame clock or a profiler counter through one interface. The factories
 * wrap a source in a MetricSampler, which records the source's unit once; Sample then asks the
 * source for its latest value at each call. A counter is converted inside its source, and Sample
 * with a unit can convert the result once more.
 */
#include "core/metrics/MetricSampler.h"

#include "engine/base/Exception.h"
#include "engine/base/FrameLoop.h"

namespace kestrel::core {

float DeltaTimeSource::LastValue() const {
    // The frame time is kept in seconds: 0.016 becomes 16.
    return PerGame<FrameTime>().UnscaledDelta * 1000;
}

// The conversion is chosen once, from the unit of the member _recorder, because the parameter has
// been moved from by then. This needs _recorder to be declared before _conversion.
ProfilerCounterSource::ProfilerCounterSource(ProfilerRecorder recorder, MetricUnit unit)
    : _recorder(std::move(recorder)), _unit(unit), _conversion(GetConversion(_recorder.Unit, unit)) {}

float ProfilerCounterSource::LastValue() const {
    return MetricConversionExtensions::Convert(_conversion, static_cast<float>(_recorder.LastValue()));
}

MetricConversion ProfilerCounterSource::GetConversion(CounterUnit input, MetricUnit output) {
    using enum MetricConversion;
    static constexpr struct {
        CounterUnit Input;
        MetricUnit Output;
        MetricConversion Conversion;
    } Known[] = {
        {CounterUnit::Nanoseconds, MetricUnit::Milliseconds, NanosecondsToMilliseconds},
        {CounterUnit::Nanoseconds, MetricUnit::Seconds, NanosecondsToSeconds},
        {CounterUnit::Nanoseconds, MetricUnit::FPS, NanosecondsToFPS},
        {CounterUnit::Bytes, MetricUnit::Bytes, Unchanged},
        {CounterUnit::Bytes, MetricUnit::Kilobytes, BytesToKilobytes},
        {CounterUnit::Bytes, MetricUnit::Megabytes, BytesToMegabytes},
        {CounterUnit::Count, MetricUnit::Count, Unchanged},
    };
    for (const auto& known : Known) {
        if (known.Input == input && known.Output == output) {
            return known.Conversion;
        }
    }
    // A counter without a unit is passed on raw under the unit asked for. Other unlisted pairs,
    // such as bytes to seconds, are Undefined, and Convert leaves their values raw too.
    return input == CounterUnit::Undefined ? Unchanged : Undefined;
}

// Unit is read through the member Source, which is declared first; the parameter is already empty.
// The source must not be null here.
MetricSampler::MetricSampler(std::shared_ptr<IMetricSource> source)
    : Source(std::move(source)), Unit(Source->UnitType()) {}

MetricSampler MetricSampler::FramerateAsMilliseconds() {
    return MetricSampler(std::make_shared<DeltaTimeSource>());
}

MetricSampler MetricSampler::RecorderAs(std::string_view category, std::string_view name, MetricUnit unit) {
    return RecorderAs(ProfilerRecorder::Open(category, name), unit);
}

MetricSampler MetricSampler::RecorderAs(ProfilerRecorder recorder, MetricUnit unit) {
    return MetricSampler(std::make_shared<ProfilerCounterSource>(std::move(recorder), unit));
}

float MetricSampler::Sample() const {
    if (!Source) {
        throw DeadReferenceException("The metric sampler has no source");
    }
    return Source->LastValue();
}

float MetricSampler::Sample(MetricUnit unit) const {
    return MetricConversionExtensions::Convert(MetricConversionExtensions::GetConversion(Unit, unit), Sample());
}

} // namespace kestrel::core
