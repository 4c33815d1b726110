#pragma once

#include "engine/base/Math.h"

#include <limits>

namespace kestrel::engine {

/// How much of the outer fog a point takes by its distance from the camera. Where it takes all of it, it shows only
/// the colour of the sky behind it, so that a camera that draws the sky need not draw it at all.
/// The vertex shader has the same formula.
struct DistanceFog {
    /// The distance that the look's scale and offset are measured in.
    static constexpr float Reach = 170;

    float Intensity = 0;
    float Scale = 1;
    float Offset = 0;

    /// From where a surface that takes `share` of the fog is all fog; infinite where it never is. A share that makes
    /// more than all of the fog overshoots the sky's colour, and so is never hidden either.
    [[nodiscard]] float HidesFrom(float share) const {
        constexpr float Whole = 1e-4f;
        if (std::abs(share * Intensity - 1) > Whole || Scale <= 0) {
            return std::numeric_limits<float>::infinity();
        }
        return Reach * (1 - Offset) / Scale;
    }
};

} // namespace kestrel::engine
