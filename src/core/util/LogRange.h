#pragma once

#include <cmath>

namespace kestrel::core {

/// An exponential curve through min at 0, center at 0.5 and max at 1.
/// Needs min < center < max, with the center off the midpoint.
class LogRange {
public:
    LogRange(float minValue, float centerValue, float maxValue) : Min(minValue), Max(maxValue) {
        const float divisor = minValue - 2 * centerValue + maxValue;
        _a = (minValue * maxValue - centerValue * centerValue) / divisor;
        _b = (centerValue - minValue) * (centerValue - minValue) / divisor;
        _c = 2 * std::log((maxValue - centerValue) / (centerValue - minValue));
    }

    [[nodiscard]] float ToRange(float value01) const { return _a + _b * std::exp(_c * value01); }
    [[nodiscard]] float ToNormalized(float rangeValue) const { return std::log((rangeValue - _a) / _b) / _c; }

    float Min;
    float Max;

private:
    float _a;
    float _b;
    float _c;
};

} // namespace kestrel::core
