/*
 * Tests whether a target lies in a sphere, a cone or a side-view triangle placed at the magnet.
 */
#include "run/pickups/MagnetShapes.h"

namespace kestrel::run {

bool MagnetizeShapeSphere::IsMagnetized(Vec3 magnet, Vec3 target) const {
    return glm::dot(target - magnet, target - magnet) <= Radius * Radius;
}

bool MagnetizeShapeCone::IsMagnetized(Vec3 magnet, Vec3 target) const {
    const Vec3 offset = target - magnet;
    const Vec3 axis = Forward * Height;
    const float length = glm::length(axis);
    // A larger cosine means a smaller angle, so the target must lie within half the opening. The
    // last test limits its distance along the axis.
    return std::cos(glm::radians(Angle * 0.5f)) < glm::dot(Normalized(offset), Normalized(axis)) &&
           (!OnlySameLane || std::abs(offset.x) <= 0.5f) && glm::dot(offset, axis) / length < length;
}

bool MagnetizeShapeTriangleCone::IsMagnetized(Vec3 magnet, Vec3 target) const {
    if (std::abs(magnet.x - target.x) > DistanceXMax) {
        return false;
    }
    const Vec2 point(target.z - magnet.z, target.y - magnet.y);
    const auto sideOf = [point](Vec2 from, Vec2 to) {
        return (to.x - from.x) * (point.y - from.y) - (to.y - from.y) * (point.x - from.x);
    };
    const float first = sideOf(C, A);
    const float second = sideOf(A, B);
    // Opposite signs put the point outside. Zero lies on an edge line and is left to the third
    // edge.
    if (first != 0 && second != 0 && (first < 0) != (second < 0)) {
        return false;
    }
    const float third = sideOf(B, C);
    // Comparing signs works for either winding. With A (0,0), B (4,0), C (0,4), point (1,1) gives
    // 4, 4, 8 and is inside; (3,3) gives 12, 12, -8 and is outside.
    return third == 0 || (third < 0) == (first + second <= 0);
}

} // namespace kestrel::run
