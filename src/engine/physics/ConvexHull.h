#pragma once

#include "engine/physics/Colliders.h"

#include <optional>

namespace kestrel::engine {

/// A collider's shape in the world: the hull of its points, grown by its radius.
struct ConvexHull {
    ConvexHull() = default;
    ConvexHull(const ColliderShape& shape, const Mat4& matrix);
    [[nodiscard]] static ConvexHull Segment(const glm::dvec3& a, const glm::dvec3& b, double radius);
    [[nodiscard]] static ConvexHull Box(const glm::dvec3& center, const glm::dvec3& halfExtents);

    [[nodiscard]] glm::dvec3 Min() const;
    [[nodiscard]] glm::dvec3 Max() const;

    std::array<glm::dvec3, ColliderShape::MaxPoints> Points;
    int Count = 0;
    double Radius = 0;
};

/// How a probe lies relative to a solid.
struct Separation {
    double Distance = 0; ///< Between their surfaces; negative where they overlap.
    glm::dvec3 Point;    ///< The solid's nearest point.
    glm::dvec3 Normal;   ///< From the solid towards the probe.
};

/// Nothing when the hulls of the points themselves, without their radii, overlap.
[[nodiscard]] std::optional<Separation> ShallowSeparation(const ConvexHull& probe, const ConvexHull& solid);
/// For any overlap; a deep one gives the shortest way out.
[[nodiscard]] Separation Separate(const ConvexHull& probe, const ConvexHull& solid);

} // namespace kestrel::engine
