#pragma once

#include "engine/base/Namespaces.h"

#include <vector>

namespace kestrel::engine {

/// A value over time: cubic between its keys, level outside them, 0 without any.
/// Content writes a number (constant), or keys as [time, value] (straight lines) or [time, value, slope] or
/// [time, value, slopeIn, slopeOut].
struct Curve {
    struct Key {
        float Time = 0;
        float Value = 0;
        float SlopeIn = 0;
        float SlopeOut = 0;
    };
    std::vector<Key> Keys; ///< By rising time.

    [[nodiscard]] static Curve Linear(float startTime, float startValue, float endTime, float endValue);
    [[nodiscard]] float Evaluate(float time) const;
};

} // namespace kestrel::engine
