#pragma once

#include "engine/base/Curve.h"
#include "engine/json/JsonCodec.h"

namespace kestrel::engine {

/// A value drawn for each particle: between `Min` and `Max`, times `Shape` at the emitter's progress when that has
/// keys. Content writes a number, [min, max] or the fields.
struct MinMaxCurve {
    float Min = 0;
    float Max = 0;
    Curve Shape;
    KESTREL_FIELDS(Min, Max, Shape)

    MinMaxCurve() = default;
    MinMaxCurve(float constant) : Min(constant), Max(constant) {}
    MinMaxCurve(float min, float max) : Min(min), Max(max) {}

    [[nodiscard]] float Evaluate(float progress, float random) const {
        return (Min + (Max - Min) * random) * (Shape.Keys.empty() ? 1 : Shape.Evaluate(progress));
    }
};

KESTREL_JSON_CODEC(MinMaxCurve);

} // namespace kestrel::engine
