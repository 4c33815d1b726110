#pragma once

#include "engine/base/Math.h"

namespace kestrel::engine {

/// How far the picture of a point is moved, by its distance from the camera along z. The world curves down and
/// sways; beyond the fog it falls away steeply, so that new track rises into view instead of appearing.
/// The vertex shader has the same formula.
struct WorldBend {
    static constexpr float FlatWithin = 10;
    static constexpr float FallsFrom = 150;
    static constexpr float HiddenFrom = 190;
    static constexpr float Curvature = 0.0012f;
    static constexpr float FallCurvature = 0.03f;

    float Intensity = 0;
    float HeightCorrection = 0; ///< Times the cube of the distance; flattens the far part of the curve.
    float Sway = 0;

    [[nodiscard]] Vec2 Offset(float distance) const {
        const float d = std::clamp(distance - FlatWithin, 0.0f, HiddenFrom);
        const float fall = std::max(distance - FallsFrom, 0.0f);
        return Intensity * Vec2(Sway * d * d, (HeightCorrection * d - Curvature) * d * d - FallCurvature * fall * fall);
    }
};

} // namespace kestrel::engine
