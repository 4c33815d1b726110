#include "engine/physics/ConvexHull.h"

#include <BulletCollision/CollisionShapes/btConvexPointCloudShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <gtest/gtest.h>

namespace kestrel::engine {
namespace {

/// Bullet's own point cloud, which the solver's answers must match to the bit: movement repeats exactly.
struct PointCloud {
    PointCloud(const ConvexHull& hull, const glm::dvec3& origin) {
        // The shape points into `points`, so a cloud is never copied.
        for (int i = 0; i < hull.Count; ++i) {
            const glm::dvec3 point = hull.Points[i] - origin;
            points[i] = btVector3(point.x, point.y, point.z);
        }
        shape.setPoints(points.data(), hull.Count, false);
        shape.setMargin(hull.Radius);
    }
    std::array<btVector3, ColliderShape::MaxPoints> points;
    btConvexPointCloudShape shape;
};

/// What the solver answers for the two hulls, as the separations are built on it: their distance, or with `deep`, the
/// way out of their overlap.
std::pair<bool, btGjkEpaSolver2::sResults> CloudAnswer(const ConvexHull& probe, const ConvexHull& solid, bool deep) {
    const glm::dvec3 origin = probe.Points[0];
    const PointCloud first(probe, origin);
    const PointCloud second(solid, origin);
    const btTransform& identity = btTransform::getIdentity();
    btGjkEpaSolver2::sResults result;
    const bool solved =
        deep ? btGjkEpaSolver2::Penetration(&first.shape, identity, &second.shape, identity, btVector3(0, 1, 0), result)
             : btGjkEpaSolver2::Distance(&first.shape, identity, &second.shape, identity, btVector3(0, 1, 0), result);
    return {solved, result};
}

ConvexHull Turned(const ColliderShape& shape, Vec3 at, float degrees) {
    return {shape, glm::translate(Mat4(1), at) * glm::rotate(Mat4(1), glm::radians(degrees), Vec3(0, 1, 0))};
}

TEST(ConvexHull, SeparationsAreThoseOfBulletsPointCloudToTheBit) {
    BoxCollider box;
    box.Size = {2, 1, 10};
    RampCollider ramp;
    ramp.Size = {2, 1, 4};
    SphereCollider sphere;
    const ConvexHull solids[] = {Turned(box.LocalShape(), {0, -1, 0}, 0), Turned(box.LocalShape(), {3, 0, 40}, 90),
                                 Turned(box.LocalShape(), {0, 0, 5}, 30), Turned(ramp.LocalShape(), {0, 0, 2}, 0),
                                 Turned(sphere.LocalShape(), {0, 0.5f, 1}, 0)};
    // Far down the track, as a run goes, with the capsule standing on, in and beside the solids, and a ray's tip.
    std::vector<std::pair<double, ConvexHull>> probes; // With how far down the track each stands.
    for (const double along : {0.0, 1e3, 6e4}) {
        for (const double x : {-3.0, -1.0, -0.2, 0.0, 0.9}) {
            for (const double y : {-1.7, -0.5, -0.4, 0.0, 0.001, 0.3}) {
                for (const double z : {-0.5, 0.0, 1.0, 4.9, 5.0}) {
                    const glm::dvec3 bottom(x, y, along + z);
                    probes.emplace_back(along, ConvexHull::Segment(bottom, bottom + glm::dvec3(0, 1.2, 0), 0.381));
                    probes.emplace_back(along, ConvexHull::Segment(bottom, bottom, 0));
                }
            }
        }
    }
    for (const auto& [along, probe] : probes) {
        for (ConvexHull solid : solids) {
            for (int i = 0; i < solid.Count; ++i) {
                solid.Points[i].z += along;
            }
            const glm::dvec3 at = probe.Points[0];
            const auto where = testing::Message() << at.x << " " << at.y << " " << at.z << " " << solid.Count;
            const auto [solved, cloud] = CloudAnswer(probe, solid, false);
            const auto shallow = ShallowSeparation(probe, solid);
            ASSERT_EQ(shallow.has_value(), solved && cloud.distance >= 1e-9) << where;
            if (shallow) {
                EXPECT_EQ(shallow->Distance, cloud.distance - probe.Radius - solid.Radius) << where;
                continue;
            }
            const auto [deep, way] = CloudAnswer(probe, solid, true);
            const Separation separation = Separate(probe, solid);
            if (deep) {
                EXPECT_EQ(separation.Distance, way.distance) << where;
                EXPECT_EQ(separation.Point.y, at.y + way.witnesses[1].y()) << where;
            }
        }
    }
}

} // namespace
} // namespace kestrel::engine
