/*
 * Collects float values in three ways and summarises them: in a list that grows, in a ring that
 * overwrites its oldest entries, and in a histogram that keeps only counts. The first two share
 * one routine for mean, least and greatest; the histogram estimates means over ranges of rank by
 * walking its buckets upwards.
 */
#include "core/metrics/MetricBuffers.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <span>

namespace kestrel::core {

namespace {

// The outputs hold only when the result is true. For an empty span the mean is 0 / 0, not a
// number, and min starts above max.
bool Summarise(std::span<const float> values, float& avg, float& min, float& max, int& count) {
    min = std::numeric_limits<float>::max();
    max = std::numeric_limits<float>::lowest();
    float sum = 0;
    for (const float value : values) {
        min = std::min(min, value);
        max = std::max(max, value);
        sum += value;
    }
    count = static_cast<int>(values.size());
    avg = sum / static_cast<float>(count);
    return count > 0;
}

} // namespace

MetricValueRange::MetricValueRange(float a, float b) : Low(std::min(a, b)), High(std::max(a, b)), Span(High - Low) {}

std::string MetricValueRange::ToString() const {
    return fmt::format("[{}..{}]", Low, High);
}

// At least one slot, because Add grows by doubling and twice nothing would stay nothing.
MetricBufferGrowing::MetricBufferGrowing(int capacity) : _values(std::max(capacity, 1)) {}

void MetricBufferGrowing::Add(float value) {
    // Grows while one slot is still free: with a capacity of 4, the fourth value first enlarges
    // the buffer to 8.
    if (_count >= Capacity() - 1) {
        _values.resize(_values.size() * 2);
    }
    _values[_count++] = value;
}

bool MetricBufferGrowing::Average(float& avg, float& min, float& max, int& count) const {
    return Summarise(std::span(_values).first(_count), avg, min, max, count);
}

MetricBufferWindow::MetricBufferWindow(int capacity) : _values(std::max(capacity, 1)) {}

void MetricBufferWindow::Clear() {
    _indexNext = 0;
    _indexHigh = 0;
}

// With a capacity of 3, adding 1, 2, 3, 4 leaves 4, 2, 3: the next index is 1 and the high mark
// stays at 3.
void MetricBufferWindow::Add(float value) {
    _values[_indexNext] = value;
    _indexHigh = std::max(_indexHigh, _indexNext + 1);
    _indexNext = (_indexNext + 1) % Capacity();
}

bool MetricBufferWindow::Average(float& avg, float& min, float& max, int& count) const {
    // Once the ring has wrapped, the values are not in order of age, which a mean, least and
    // greatest don't need.
    return Summarise(std::span(_values).first(_indexHigh), avg, min, max, count);
}

std::string MetricBufferWindow::ToString() const {
    return fmt::format("Window(capacity: {}, next: {}, high: {})", Capacity(), _indexNext, _indexHigh);
}

// The width is computed from the size of _counts, so _counts must stay declared before
// _bucketWidth.
MetricBufferHistogram::MetricBufferHistogram(MetricValueRange range, int buckets)
    : _range(range), _counts(std::max(buckets, 1)), _bucketWidth(range.Span / static_cast<float>(_counts.size())) {}

void MetricBufferHistogram::Clear() {
    std::ranges::fill(_counts, 0);
    _observationsTotal = 0;
}

void MetricBufferHistogram::Add(float value) {
    // Clamped while still a float: converting a huge or not-a-number value to an integer is undefined.
    const float position = (value - _range.Low) / _bucketWidth;
    // With a range of 0 to 100 in 50 buckets, 7 has position 3.5 and counts in bucket 3, while 250
    // is held to bucket 49. A not-a-number position fails the comparison and goes to bucket 0.
    const float bucket = position > 0 ? std::min(position, static_cast<float>(Buckets() - 1)) : 0;
    ++_counts[static_cast<std::size_t>(bucket)];
    ++_observationsTotal;
}

float MetricBufferHistogram::EstimateMean(MetricValueRange ranks) const {
    if (_observationsTotal == 0) {
        return 0;
    }
    const auto total = static_cast<float>(_observationsTotal);
    int toSkip = static_cast<int>(ranks.Low * total);
    // Takes at least the lowest observation when a range starts at rank 0: 1% of 50 truncates to 0
    // and is raised to 1.
    int toTake = std::clamp(static_cast<int>(ranks.High * total), 1, _observationsTotal) - toSkip;
    const float scale = toTake < 1 ? 0 : 1 / static_cast<float>(toTake);
    float mean = 0;
    for (int bucket = 0; bucket < Buckets(); ++bucket) {
        const int count = _counts[bucket];
        if (count == 0) {
            continue;
        }
        // Four observations, three in a bucket at 2 and one at 5, with ranks 0.5 to 1: two are
        // skipped and two taken, one from each bucket, so the mean is 0.5 * 2 + 0.5 * 5 = 3.5.
        const int skipped = std::min(toSkip, count);
        const int taken = std::min(count - skipped, toTake);
        const float value = _range.Low + _bucketWidth * static_cast<float>(bucket);
        mean += scale * (value * static_cast<float>(taken));
        toSkip -= skipped;
        toTake -= taken;
    }
    return mean;
}

bool MetricBufferHistogram::EstimateMeansRanges(MetricValueRange rangeA, float& meanA, MetricValueRange rangeB,
                                                float& meanB, MetricValueRange rangeC, float& meanC) const {
    meanA = EstimateMean(rangeA);
    meanB = EstimateMean(rangeB);
    meanC = EstimateMean(rangeC);
    return _observationsTotal > 0;
}

bool MetricBufferHistogram::EstimateMeansLow(float& mean, float& meanLow1Percent, float& meansLow01Percent) const {
    return EstimateMeansRanges({0, 1}, mean, {0, 0.01f}, meanLow1Percent, {0, 0.001f}, meansLow01Percent);
}

bool MetricBufferHistogram::EstimateMeansHigh(float& mean, float& meanHigh1Percent, float& meansHigh01Percent) const {
    return EstimateMeansRanges({0, 1}, mean, {0.99f, 1}, meanHigh1Percent, {0.999f, 1}, meansHigh01Percent);
}

std::string MetricBufferHistogram::ToString() const {
    return fmt::format("Histogram(range: {}, buckets:{}, observations: {})", _range.ToString(), Buckets(),
                       _observationsTotal);
}

} // namespace kestrel::core
