#include "engine/base/Curve.h"
#include "engine/base/Math.h"

#include <gtest/gtest.h>

namespace kestrel {

TEST(Math, RotationsAreLeftHandedAndRoundTrip) {
    EXPECT_LT(glm::distance(Euler({0, 90, 0}) * axis::Forward, axis::Right), 1e-5f);
    EXPECT_LT(glm::distance(Euler({90, 0, 0}) * axis::Forward, -axis::Up), 1e-5f);
    EXPECT_LT(glm::distance(EulerAngles(Euler({20, -130, 45})), Vec3(20, -130, 45)), 1e-3f);
    for (const Vec3& direction : {Vec3(1, 2, 3), axis::Up, -axis::Up}) {
        EXPECT_LT(glm::distance(LookRotation(direction) * axis::Forward, Normalized(direction)), 1e-5f);
    }
}

TEST(Math, RoundingSaturatesAndGoesToEven) {
    EXPECT_EQ(RoundToInt(2.5), 2);
    EXPECT_EQ(RoundToInt(3.5), 4);
    EXPECT_EQ(FloorToInt(Infinity), std::numeric_limits<int>::max());
    EXPECT_EQ(CeilToInt(std::nan("")), 0);
}

TEST(Curve, IsLevelOutsideItsKeysAndFollowsItsSlopes) {
    const Curve line = Curve::Linear(1, 10, 3, 20);
    EXPECT_EQ(line.Evaluate(-5), 10);
    EXPECT_EQ(line.Evaluate(1.5f), 12.5f);
    EXPECT_EQ(line.Evaluate(9), 20);
    EXPECT_FLOAT_EQ((Curve{{{0, 0}, {1, 1}}}.Evaluate(0.25f)), 0.15625f);
}

} // namespace kestrel
