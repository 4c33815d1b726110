/*
 * Finds the two keys around a time and blends between them as a cubic that honours their slopes.
 */
#include "engine/base/Curve.h"

#include <algorithm>

namespace kestrel::engine {

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    const float slope = endTime > startTime ? (endValue - startValue) / (endTime - startTime) : 0;
    return {{{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}}};
}

float Curve::Evaluate(float time) const {
    if (Keys.empty()) {
        return 0;
    }
    // Written negated so that NaN also ends here.
    if (!(time > Keys.front().Time)) {
        return Keys.front().Value;
    }
    if (time >= Keys.back().Time) {
        return Keys.back().Value;
    }
    // The first key later than `time`, so `span` stays above zero even when keys share a time.
    const auto next = std::ranges::upper_bound(Keys, time, {}, &Key::Time);
    const Key& from = next[-1];
    const float span = next->Time - from.Time;
    const float t = (time - from.Time) / span;
    const float rise = next->Value - from.Value;
    // Zero when both slopes equal `rise / span`: a straight line.
    const float bend = (1 - t) * (from.SlopeOut * span - rise) + t * (rise - next->SlopeIn * span);
    return from.Value + rise * t + t * (1 - t) * bend;
}

} // namespace kestrel::engine
