#pragma once

#include <string>
#include <vector>

namespace kestrel::core {

struct MetricValueRange {
    /// The ends may come in either order.
    MetricValueRange(float a, float b);

    [[nodiscard]] std::string ToString() const;

    float Low;
    float High;
    float Span;
};

/// Keeps every value since the last Clear.
class MetricBufferGrowing {
public:
    explicit MetricBufferGrowing(int capacity);

    [[nodiscard]] bool Empty() const { return _count == 0; }
    [[nodiscard]] int Count() const { return _count; }
    [[nodiscard]] int Capacity() const { return static_cast<int>(_values.size()); }

    void Clear() { _count = 0; }
    void Add(float value);
    /// False without values.
    bool Average(float& avg, float& min, float& max, int& count) const;

private:
    std::vector<float> _values;
    int _count = 0;
};

/// Keeps the latest values.
class MetricBufferWindow {
public:
    explicit MetricBufferWindow(int capacity);

    [[nodiscard]] bool Empty() const { return _indexHigh == 0; }
    [[nodiscard]] int Count() const { return _indexHigh; }
    [[nodiscard]] int Capacity() const { return static_cast<int>(_values.size()); }

    void Clear();
    void Add(float value);
    /// False without values.
    bool Average(float& avg, float& min, float& max, int& count) const;
    [[nodiscard]] std::string ToString() const;

private:
    std::vector<float> _values;
    int _indexNext = 0;
    int _indexHigh = 0;
};

/// Counts values into equal buckets, so that percentiles need no sorting. A value counts as its bucket's lower edge;
/// values outside the range land in the first or the last bucket.
class MetricBufferHistogram {
public:
    MetricBufferHistogram(MetricValueRange range, int buckets);

    [[nodiscard]] int Observations() const { return _observationsTotal; }
    [[nodiscard]] MetricValueRange Range() const { return _range; }
    [[nodiscard]] int Buckets() const { return static_cast<int>(_counts.size()); }
    [[nodiscard]] float BucketWidth() const { return _bucketWidth; }

    void Clear();
    void Add(float value);

    /// The means of the observations whose ranks, as fractions from the lowest up, lie in each range.
    /// False, with all means 0, without observations.
    bool EstimateMeansRanges(MetricValueRange rangeA, float& meanA, MetricValueRange rangeB, float& meanB,
                             MetricValueRange rangeC, float& meanC) const;
    bool EstimateMeansLow(float& mean, float& meanLow1Percent, float& meansLow01Percent) const;
    bool EstimateMeansHigh(float& mean, float& meanHigh1Percent, float& meansHigh01Percent) const;
    [[nodiscard]] std::string ToString() const;

private:
    [[nodiscard]] float EstimateMean(MetricValueRange ranks) const;

    MetricValueRange _range;
    std::vector<int> _counts;
    float _bucketWidth;
    int _observationsTotal = 0;
};

} // namespace kestrel::core
