#include "engine/physics/ConvexHull.h"

#include <BulletCollision/CollisionShapes/btConvexInternalShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace kestrel::engine {

namespace {

/// Points that are closer than this have no direction between them.
constexpr double Touching = 1e-9;

/// A hull as Bullet's shape, relative to a nearby origin. Its support is the point cloud's own rule, worked out in the
/// same operations (the first point of the greatest dot product, the first point where none compares), so that the
/// solver's answers are those of the point cloud to the bit; the cloud's dispatch on its type, its scaling and its
/// caches are left out, since these shapes live for one query.
class BulletHull final : public btConvexInternalShape {
public:
    BulletHull(const ConvexHull& hull, const glm::dvec3& origin) : _count(hull.Count) {
        m_shapeType = CUSTOM_CONVEX_SHAPE_TYPE;
        // The room beyond the hull repeats its first point, which can never be the first of the greatest. A probe's
        // support reads two points only.
        const int filled = _count <= 2 ? 2 : Room;
        for (int i = 0; i < filled; ++i) {
            const glm::dvec3 point = hull.Points[i < hull.Count ? i : 0] - origin;
            _x[i] = point.x;
            _y[i] = point.y;
            _z[i] = point.z;
        }
        m_collisionMargin = hull.Radius;
    }

    [[nodiscard]] const btConvexShape* Shape() const { return this; }

    btVector3 localGetSupportingVertexWithoutMargin(const btVector3& direction) const override {
        // A segment, a point or a sphere is the probe of nearly every query, and needs no more than two products.
        return _count <= 2 ? Support<2>(direction) : Support<Room>(direction);
    }

    void batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* directions, btVector3* supports,
                                                           int count) const override {
        for (int i = 0; i < count; ++i) {
            supports[i] = localGetSupportingVertexWithoutMargin(directions[i]);
        }
    }

    void getAabb(const btTransform& transform, btVector3& min, btVector3& max) const override {
        getAabbSlow(transform, min, max);
    }

    void calculateLocalInertia(btScalar, btVector3& inertia) const override { inertia.setZero(); }

    [[nodiscard]] const char* getName() const override { return "Hull"; }

private:
    static constexpr int Room = ColliderShape::MaxPoints;

    /// Every product first, in columns that the compiler takes two at a time; then the first of the greatest.
    template <int Count>
    [[nodiscard]] btVector3 Support(const btVector3& direction) const {
        std::array<double, Count> dots;
        for (int i = 0; i < Count; ++i) {
            dots[i] = _x[i] * direction.x() + _y[i] * direction.y() + _z[i] * direction.z();
        }
        double greatest = -std::numeric_limits<double>::infinity();
        int chosen = 0;
        for (int i = 0; i < Count; ++i) {
            if (dots[i] > greatest) {
                greatest = dots[i];
                chosen = i;
            }
        }
        return {_x[chosen], _y[chosen], _z[chosen]};
    }

    std::array<double, Room> _x;
    std::array<double, Room> _y;
    std::array<double, Room> _z;
    int _count;
};

glm::dvec3 FromBullet(const btVector3& vector) {
    return {vector.x(), vector.y(), vector.z()};
}

} // namespace

ConvexHull::ConvexHull(const ColliderShape& shape, const Mat4& matrix) : Count(shape.Count) {
    const glm::dmat4 toWorld(matrix);
    for (int i = 0; i < Count; ++i) {
        Points[i] = toWorld * glm::dvec4(shape.Points[i], 1);
    }
    Radius = shape.Radius * std::max({glm::length(toWorld[0]), glm::length(toWorld[1]), glm::length(toWorld[2])});
}

ConvexHull ConvexHull::Segment(const glm::dvec3& a, const glm::dvec3& b, double radius) {
    ConvexHull hull;
    hull.Points[0] = a;
    hull.Points[1] = b;
    hull.Count = 2;
    hull.Radius = radius;
    return hull;
}

ConvexHull ConvexHull::Box(const glm::dvec3& center, const glm::dvec3& halfExtents) {
    ConvexHull hull;
    hull.Count = 8;
    for (int corner = 0; corner < hull.Count; ++corner) {
        hull.Points[corner] = center + halfExtents * (glm::dvec3(corner & 1, corner >> 1 & 1, corner >> 2) * 2.0 - 1.0);
    }
    return hull;
}

glm::dvec3 ConvexHull::Min() const {
    glm::dvec3 min = Points[0];
    for (int i = 1; i < Count; ++i) {
        min = glm::min(min, Points[i]);
    }
    return min - Radius;
}

glm::dvec3 ConvexHull::Max() const {
    glm::dvec3 max = Points[0];
    for (int i = 1; i < Count; ++i) {
        max = glm::max(max, Points[i]);
    }
    return max + Radius;
}

std::optional<Separation> ShallowSeparation(const ConvexHull& probe, const ConvexHull& solid) {
    const glm::dvec3 origin = probe.Points[0];
    const btTransform& identity = btTransform::getIdentity();
    btGjkEpaSolver2::sResults result;
    if (!btGjkEpaSolver2::Distance(BulletHull(probe, origin).Shape(), identity, BulletHull(solid, origin).Shape(),
                                   identity, btVector3(0, 1, 0), result) ||
        result.distance < Touching) {
        return std::nullopt;
    }
    const glm::dvec3 normal = FromBullet(result.witnesses[0] - result.witnesses[1]) / result.distance;
    return Separation{result.distance - probe.Radius - solid.Radius,
                      origin + FromBullet(result.witnesses[1]) + normal * solid.Radius, normal};
}

Separation Separate(const ConvexHull& probe, const ConvexHull& solid) {
    if (const auto shallow = ShallowSeparation(probe, solid)) {
        return *shallow;
    }
    const glm::dvec3 origin = probe.Points[0];
    const btTransform& identity = btTransform::getIdentity();
    btGjkEpaSolver2::sResults result;
    if (btGjkEpaSolver2::Penetration(BulletHull(probe, origin).Shape(), identity, BulletHull(solid, origin).Shape(),
                                     identity, btVector3(0, 1, 0), result)) {
        return {result.distance, origin + FromBullet(result.witnesses[1]), glm::normalize(FromBullet(result.normal))};
    }
    // Too degenerate to solve; out through the top is always safe.
    const glm::dvec3 top(origin.x, solid.Max().y, origin.z);
    return {probe.Min().y - top.y, top, {0, 1, 0}};
}

} // namespace kestrel::engine
