#include "engine/base/Curve.h"
#include "engine/base/Math.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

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

TEST(Math, WholeNumberArithmeticStopsAtTheEnds) {
    constexpr int Most = std::numeric_limits<int>::max();
    constexpr int Least = std::numeric_limits<int>::min();
    const struct {
        int (*operation)(int, int);
        int a, b, expected;
    } cases[] = {
        {SaturatingSum, 2'147'483'000, 1'000, Most},
        {SaturatingSum, Most, Most, Most},
        {SaturatingSum, Least, -1, Least},
        {SaturatingSum, 60'000, 2'147'425'147, Most},
        {SaturatingSum, -5, 3, -2},
        {SaturatingDifference, Least, 1, Least},
        {SaturatingDifference, 0, Least, Most},
        {SaturatingDifference, 10, 3, 7},
        {SaturatingProduct, 100'000, 100'000, Most},
        {SaturatingProduct, -100'000, 100'000, Least},
        {SaturatingProduct, -3, 4, -12},
    };
    for (const auto& [operation, a, b, expected] : cases) {
        EXPECT_EQ(operation(a, b), expected) << a << ", " << b;
    }
}

TEST(Math, WrappedDegreesAreFmodsToTheLastBit) {
    std::vector<double> angles = {0.0,       -0.0,        1e-300, 359.99999999999994, 360,   720,
                                  1e6 / 3,   -540,        -1e-9,  0x1p46 * 360,       1e300, Infinity,
                                  -Infinity, std::nan("")};
    // Just either side of whole turns, where the quotient rounds to a whole number; and a spread of magnitudes.
    for (const double turns : {1.0, 3.0, 1000.0, 123456789.0, 0x1p45}) {
        angles.push_back(std::nextafter(turns * 360, 0.0));
        angles.push_back(std::nextafter(turns * 360, Infinity));
    }
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        angles.push_back(std::ldexp(std::uniform_real_distribution<double>(1, 2)(random), i % 80 - 20));
    }
    // Bit for bit, so that a zero keeps its sign and a NaN stays a NaN.
    const auto bits = [](double value) {
        return std::isnan(value) ? ~std::uint64_t{0} : std::bit_cast<std::uint64_t>(value);
    };
    for (const double angle : angles) {
        const double wrapped = WrapDegrees(angle);
        EXPECT_EQ(bits(wrapped), bits(std::fmod(angle, 360.0))) << std::hexfloat << angle << " gives " << wrapped;
    }
}

TEST(Curve, IsLevelOutsideItsKeysAndFollowsItsSlopes) {
    const Curve line = Curve::Linear(1, 10, 3, 20);
    EXPECT_EQ(line.Evaluate(-5), 10);
    EXPECT_EQ(line.Evaluate(1.5f), 12.5f);
    EXPECT_EQ(line.Evaluate(9), 20);
    EXPECT_FLOAT_EQ((Curve{{{0, 0}, {1, 1}}}.Evaluate(0.25f)), 0.15625f);
}

} // namespace kestrel
