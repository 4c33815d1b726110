#pragma once

#include <boost/describe.hpp>
#include <cmath>

namespace kestrel::core {

struct MathUtils {
    enum class Operation { Set, Add, Multiply };
    BOOST_DESCRIBE_NESTED_ENUM(Operation, Set, Add, Multiply)

    /// A code that names no operation leaves `initial` as it is.
    [[nodiscard]] static constexpr float ApplyModifier(float initial, float modifier, Operation operation) {
        switch (operation) {
        case Operation::Set:
            return modifier;
        case Operation::Add:
            return initial + modifier;
        case Operation::Multiply:
            return initial * modifier;
        }
        return initial;
    }
};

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
