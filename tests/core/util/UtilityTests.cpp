/*
 * Checks three small helpers at chosen values: a scale through three points, the reading of dates
 * and times, and a handler that wraps functions of several shapes.
 */
#include "core/util/LogRange.h"
#include "core/util/TimeFormatHelper.h"
#include "core/util/ValueHandler.h"

namespace kestrel {

TEST(LogRange, PassesThroughItsThreePoints) {
    const LogRange range(1, 10, 100);
    for (const auto& [share, value] : {std::pair{0.0f, 1.0f}, {0.5f, 10.0f}, {1.0f, 100.0f}}) {
        EXPECT_NEAR(range.ToRange(share), value, 1e-3);
        EXPECT_NEAR(range.ToNormalized(value), share, 1e-5);
    }
}

TEST(TimeFormatHelper, ReadsTheDayBeforeTheMonth) {
    EXPECT_EQ(TimeFormatHelper::TryParseDateTime("01-03-2026 10:00:00"), DateTime(2026, 3, 1, 10));
    EXPECT_TRUE(TimeFormatHelper::IsValid("3.00:00:00", TimeFormatType::TimeSpan));
    EXPECT_FALSE(TimeFormatHelper::IsValid("3.00:00:00", TimeFormatType(2)));
}

TEST(ValueHandler, PresentsEveryKindOfFunctionAsATask) {
    ValueHandler<int> handler;
    int seen = 0;
    // With nothing bound the value comes back as it went in. A function that returns nothing gives
    // its input too, so 5 stays 5 below.
    EXPECT_EQ(handler.Handler(4, {}).Result(), 4);
    EXPECT_EQ(handler.Bind([](int value) { return value * 2; }).Handler(3, {}).Result(), 6);
    EXPECT_EQ(handler.Bind([&](int value) { seen = value; }).Handler(5, {}).Result(), 5);
    EXPECT_EQ(seen, 5);
    EXPECT_TRUE(handler.Bind([](int, CancellationToken) { return CanceledTask<int>(); }).Handler(1, {}).IsCanceled());
}

} // namespace kestrel
