/*
 * Checks the engine's number code at its edges: the ends of int, halves, infinities, NaN and whole
 * turns of an angle. The larger tests walk a table of inputs and expected results, so a new case
 * is one more row. What may turn into a Count is held by static assertions at compile time, and
 * its operators and payments are then run near the limits. The tests share no state, so their
 * order does not matter.
 */
#include "engine/base/Count.h"
#include "engine/base/Curve.h"
#include "engine/base/Format.h"
#include "engine/base/Math.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

namespace kestrel {

TEST(Math, RotationsAreLeftHandedAndRoundTrip) {
    // These two lines fix the signs: a yaw of 90 turns forward to the right and a pitch of 90
    // turns it down. A mirrored convention could still pass the round trip below, but not these.
    EXPECT_LT(glm::distance(Euler({0, 90, 0}) * axis::Forward, axis::Right), 1e-5f);
    EXPECT_LT(glm::distance(Euler({90, 0, 0}) * axis::Forward, -axis::Up), 1e-5f);
    EXPECT_LT(glm::distance(EulerAngles(Euler({20, -130, 45})), Vec3(20, -130, 45)), 1e-3f);
    // Looking straight up or down leaves the roll undetermined, so the check compares where
    // forward ends up and not the whole rotation.
    for (const Vec3& direction : {Vec3(1, 2, 3), axis::Up, -axis::Up}) {
        EXPECT_LT(glm::distance(LookRotation(direction) * axis::Forward, Normalized(direction)), 1e-5f);
    }
}

TEST(Math, RoundingSaturatesAndGoesToEven) {
    // Both values are halves: 2.5 goes down to 2 and 3.5 up to 4. Rounding halves upwards would
    // give 3 for the first.
    EXPECT_EQ(RoundToInt(2.5), 2);
    EXPECT_EQ(RoundToInt(3.5), 4);
    EXPECT_EQ(FloorToInt(Infinity), std::numeric_limits<int>::max());
    EXPECT_EQ(CeilToInt(std::nan("")), 0);
}

TEST(Math, WholeNumberArithmeticStopsAtTheEnds) {
    constexpr int Most = std::numeric_limits<int>::max();
    constexpr int Least = std::numeric_limits<int>::min();
    const struct {
        // A plain function pointer lets sums, differences and products share one table.
        int (*operation)(int, int);
        // Expected values are the true result clamped to int. 60,000 + 2,147,425,147 is
        // 2,147,485,147, which is 1,500 past the largest int, so it stops there; 0 minus the least
        // int is one past the largest and stops there too.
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

// A count takes an `int` and nothing wider or fractional, so that a change of one cannot wrap or truncate unseen.
static_assert(std::is_convertible_v<int, Count> && std::is_convertible_v<Count, int>);
// The language converts float, int64_t, unsigned and bool to int by itself, so a plain constructor
// from int would let them all in. These assertions fail if Count ever falls back to one.
static_assert(!std::is_convertible_v<float, Count> && !std::is_convertible_v<double, Count>);
static_assert(!std::is_convertible_v<std::int64_t, Count> && !std::is_convertible_v<std::size_t, Count>);
static_assert(!std::is_convertible_v<unsigned, Count> && !std::is_convertible_v<bool, Count>);

TEST(Count, EveryChangeStopsAtTheEnds) {
    constexpr int Most = std::numeric_limits<int>::max();
    constexpr int Least = std::numeric_limits<int>::min();
    const struct {
        std::string_view change;
        // Each lambda gets its own copy of the start value and returns the count after the change,
        // so no row affects another. They capture nothing, which is what lets them become function
        // pointers.
        Count (*apply)(Count);
        Count start, expected;
    } cases[] = {
        {"++", [](Count c) { return ++c; }, Most, Most},
        {"++ after",
         [](Count c) {
             // The postfix form yields the old value, so the row returns c afterwards to check
             // what was stored.
             c++;
             return c;
         },
         Most - 1, Most},
        {"--", [](Count c) { return --c; }, Least, Least},
        {"+= 1000", [](Count c) { return c += 1000; }, Most - 10, Most},
        {"-= 1000", [](Count c) { return c -= 1000; }, Least + 10, Least},
        {"*= 3", [](Count c) { return c *= 3; }, 1'000'000'000, Most},
        {"+ 1", [](Count c) { return c + 1; }, Most, Most},
        {"1 +", [](Count c) { return 1 + c; }, Most, Most},
        {"+ itself", [](Count c) { return c + c; }, Most, Most},
        {"- 5", [](Count c) { return c - 5; }, Least, Least},
        {"* -2", [](Count c) { return c * -2; }, Most, Least},
        {"negated", [](Count c) { return -c; }, Least, Most},
        {"pays 5", [](Count c) { return static_cast<void>(c.Pay(5)), c; }, 3, 0},
        {"pays 5 of 8", [](Count c) { return static_cast<void>(c.Pay(5)), c; }, 8, 3},
        {"pays nothing below 0", [](Count c) { return static_cast<void>(c.Pay(5)), c; }, -2, -2},
        {"+ 7", [](Count c) { return c + 7; }, 5, 12},
    };
    for (const auto& [change, apply, start, expected] : cases) {
        EXPECT_EQ(apply(start), expected) << start << " " << change;
    }
    EXPECT_EQ(fmt::format("{}", Count(Most)), "2147483647");
    EXPECT_EQ(Format("{0:N0}", Count(1500)), "1,500");
}

TEST(Count, ACostIsNeverBelowZeroAndAPaymentStopsAtZero) {
    constexpr int Least = std::numeric_limits<int>::min();
    EXPECT_EQ(Cost::Of(-1), std::nullopt);
    EXPECT_EQ(Cost::Of(Least), std::nullopt);
    // An assertion that ends the test, since the next line dereferences the result.
    ASSERT_TRUE(Cost::Of(0));
    EXPECT_TRUE(Cost::Of(0)->Paid());
    const struct {
        // A holder of 3 facing a price of 5 ends at 0 with 2 left to pay. A holder already below
        // zero pays nothing: -4 stays -4 and the whole 5 is left.
        int Held, Price, After, Left;
    } cases[] = {{8, 5, 3, 0}, {3, 5, 0, 2}, {0, 5, 0, 5}, {-4, 5, -4, 5}, {5, 0, 5, 0}};
    for (const auto& [held, price, after, left] : cases) {
        Count count = held;
        // Dereferencing is fine while the prices in the table are not negative; a negative one
        // would give an empty optional.
        const Cost rest = count.Pay(*Cost::Of(price));
        EXPECT_EQ(count, after) << held << " pays " << price;
        EXPECT_EQ(rest.Amount(), left) << held << " pays " << price;
    }
}

TEST(Count, RealAndWiderNumbersBecomeCountsAtTheEnds) {
    constexpr int Most = std::numeric_limits<int>::max();
    constexpr int Least = std::numeric_limits<int>::min();
    const struct {
        // The rows straddle the limit: 2147483647.9 still truncates to the largest int, while
        // 2147483648.0 is the first whole number beyond it. A bare cast of a double outside the
        // range of int is undefined, so the clamping has to come before the conversion.
        double value;
        int truncated, rounded;
    } reals[] = {
        {std::nan(""), 0, 0},
        {Infinity, Most, Most},
        {-Infinity, Least, Least},
        {2147483647.9, Most, Most},
        {2147483648.0, Most, Most},
        {-2147483649.0, Least, Least},
        {1e300, Most, Most},
        {-2.5, -2, -2},
        {2.5, 2, 2},
        {3.5, 3, 4},
        {0.9999, 0, 1},
        // A threshold of 150% of the largest goal, as a mission's data may ask for.
        {1.5 * Most, Most, Most},
    };
    for (const auto& [value, truncated, rounded] : reals) {
        EXPECT_EQ(TruncateToInt(value), truncated) << value;
        EXPECT_EQ(RoundToInt(value), rounded) << value;
    }
    // Plain narrowing to 32 bits would turn 2 to the 40th into 0, and 4294967295 into -1.
    EXPECT_EQ(Count::Of(std::int64_t{1} << 40), Most);
    EXPECT_EQ(Count::Of(-(std::int64_t{1} << 40)), Least);
    EXPECT_EQ(Count::Of(std::uint32_t{4294967295u}), Most);
    EXPECT_EQ(Count::Of(std::size_t{12}), 12);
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
    // A fixed seed gives the same angles on each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // The exponent runs from -20 to 59, so the angles range from about a millionth to just
        // under 2 to the 60th, with 250 of them for each power of two.
        angles.push_back(std::ldexp(std::uniform_real_distribution<double>(1, 2)(random), i % 80 - 20));
    }
    // Bit for bit, so that a zero keeps its sign and a NaN stays a NaN.
    const auto bits = [](double value) {
        // All NaNs map to one pattern, because their sign and payload bits may differ between two
        // correct results.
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
    // The slope is (20 - 10) / (3 - 1) = 5 per unit, so half a unit past the first key adds 2.5 to
    // 10.
    EXPECT_EQ(line.Evaluate(1.5f), 12.5f);
    EXPECT_EQ(line.Evaluate(9), 20);
    // Keys given without slopes are flat at both ends, which makes the curve 3t² - 2t³. At 0.25
    // that is 0.1875 - 0.03125 = 0.15625, where a straight line would give 0.25.
    EXPECT_FLOAT_EQ((Curve{{{0, 0}, {1, 1}}}.Evaluate(0.25f)), 0.15625f);
}

} // namespace kestrel
