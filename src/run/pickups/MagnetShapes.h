#pragma once

#include "engine/base/Math.h"

namespace kestrel::run {

/// The region in which something pulls pickups.
class IMagnetizeShape {
public:
    virtual ~IMagnetizeShape() = default;
    [[nodiscard]] virtual bool IsMagnetized(Vec3 magnet, Vec3 target) const = 0;
};

struct MagnetizeShapeSphere final : IMagnetizeShape {
    float Radius = 1;
    KESTREL_FIELDS(Radius)

    [[nodiscard]] bool IsMagnetized(Vec3 magnet, Vec3 target) const override;
};

struct MagnetizeShapeCone final : IMagnetizeShape {
    float Angle = 0.3926991f; ///< The full opening, in degrees.
    float Height = 1;
    Vec3 Forward{0, -1, 0};
    bool OnlySameLane = true;
    KESTREL_FIELDS(Angle, Height, Forward, OnlySameLane)

    [[nodiscard]] bool IsMagnetized(Vec3 magnet, Vec3 target) const override;
};

/// A triangle seen from the side, with its edges. Corners are (ahead, above) from the magnet.
struct MagnetizeShapeTriangleCone final : IMagnetizeShape {
    Vec2 A;
    Vec2 B;
    Vec2 C;
    float DistanceXMax = 0.5f;
    KESTREL_FIELDS(A, B, C, DistanceXMax)

    [[nodiscard]] bool IsMagnetized(Vec3 magnet, Vec3 target) const override;
};

} // namespace kestrel::run
