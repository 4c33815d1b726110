/*
 * Checks how dates, time spans and stopwatches read, print and count. Text is parsed against
 * tables in which "none" stands for a refusal, and the results are compared as text so that kind,
 * offset and fraction show. The zoned tests set the process's time zone first, because local
 * offsets come from it. The clock tests move time by hand within a test runtime.
 */
#include "engine/base/Clock.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kestrel {
namespace {

/// One hour ahead of UTC, two in summer.
class InCentralEurope : public testing::Test {
    void SetUp() override {
        // The rule is spelled out in full, so it needs no zone database: summer time runs from the
        // last Sunday of March to the last Sunday of October. Without tzset the C library might go
        // on using the zone it read before.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    void TearDown() override {
        unsetenv("TZ");
        tzset();
    }
};

std::string Iso(const std::optional<DateTime>& time) {
    return time ? time->ToIsoString() : "none";
}

// Text without a zone stays without one, and "Z" stays UTC, but an offset is turned into local
// time: 10:00 at -05:00 is 15:00 UTC, so 17:00 in summer here. Fractions are cut to seven digits,
// not rounded, or the last moment of 9999 would overflow.
TEST_F(InCentralEurope, IsoTextsKeepTheirKindAndFraction) {
    const struct {
        std::string_view text, read;
    } cases[] = {
        {"0001-01-01T00:00:00", "0001-01-01T00:00:00"},
        {"9999-12-31T23:59:59.99999999999Z", "9999-12-31T23:59:59.9999999Z"},
        {"2024-03-01T00:00:00.5Z", "2024-03-01T00:00:00.5000000Z"},
        {"2024-07-01T10:00:00-05:00", "2024-07-01T17:00:00+02:00"},
        {"2024-02-29", "2024-02-29T00:00:00"},
        {"2023-02-29", "none"},
        {"0000-01-01", "none"},
        {"2024-01-01T24:00:00", "none"},
        {"2024-01-01T10:00:00+1", "none"},
        {"2024-01-01T10:00:00Zx", "none"},
        {"", "none"},
    };
    for (const auto& [text, read] : cases) {
        EXPECT_EQ(Iso(DateTime::TryParseIso(text)), read) << text;
    }
}

// A "Z" gives local time here: 10:00 UTC on 1 March is 11:00, as summer time has not begun.
// "03-13-2026" is refused, not reread as month first.
TEST_F(InCentralEurope, DayFirstTextsStayUnzonedUnlessTheyNameAZone) {
    const struct {
        std::string_view text, read;
    } cases[] = {
        {"01-03-2026 10:00:00", "2026-03-01T10:00:00"},        {"1.3.2026 10.30", "2026-03-01T10:30:00"},
        {"01/03/2026 12:05 AM", "2026-03-01T00:05:00"},        {"01/03/2026 01:05 PM", "2026-03-01T13:05:00"},
        {"2026-03-01T10:00:00Z", "2026-03-01T11:00:00+01:00"}, {"03-13-2026", "none"},
    };
    for (const auto& [text, read] : cases) {
        EXPECT_EQ(Iso(DateTime::TryParseDayFirst(text)), read) << text;
    }
}

TEST(DateTime, HttpDatesRoundTrip) {
    const DateTime time(2026, 3, 1, 10, 0, 7, DateTimeKind::Utc);
    EXPECT_EQ(time.ToHttpString(), "Sun, 01 Mar 2026 10:00:07 GMT");
    EXPECT_EQ(DateTime::TryParseHttp(time.ToHttpString()), time);
    EXPECT_EQ(DateTime::TryParseHttp("Sun, 01 Foo 2026 10:00:07 GMT"), std::nullopt);
    EXPECT_EQ(time.ToUnixSeconds(), 1772359207);
}

TEST(DateTime, ArithmeticSaturates) {
    EXPECT_EQ(DateTime::MaxValue() + TimeSpan::MaxValue(), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MaxValue() - TimeSpan::MinValue(), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddYears(-20), DateTime::MinValue());
    EXPECT_EQ(DateTime::FromUnixSeconds(INT64_MAX), DateTime::MaxValue());
    // The lowest value has no positive counterpart in two's complement, so its negation ends at
    // the maximum.
    EXPECT_EQ(-TimeSpan::MinValue(), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::FromDays(1e30), TimeSpan::MaxValue());
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(-13), DateTime(2011, 2, 28));
}

// A lone number is days, and two parts are hours and minutes. Days may be set off by a dot or a
// colon, but a dot needs hours and minutes after it, so "1.5" is refused.
TEST(TimeSpan, ReadsDaysHoursMinutesAndSeconds) {
    const struct {
        std::string_view text, read;
    } cases[] = {
        {"3.00:00:00", "3.00:00:00"},
        {"3", "3.00:00:00"},
        {"1:30", "01:30:00"},
        {"2:03:04:05", "2.03:04:05"},
        {"1.2:03", "1.02:03:00"},
        {"-0:00:01.5", "-00:00:01.5000000"},
        {"1.5", "none"},
        {"0:60", "none"},
        {"99999999.00:00:00", "none"},
    };
    for (const auto& [text, read] : cases) {
        const std::optional<TimeSpan> span = TimeSpan::TryParse(text);
        EXPECT_EQ(span ? span->ToString() : "none", read) << text;
    }
}

TEST(Clock, AStopwatchCountsOnlyWhileItRuns) {
    TestRuntime runtime;
    Clock& clock = Clock::Current();
    clock.FollowFrames(DateTime(2026, 1, 1));
    Stopwatch stopwatch = Stopwatch::StartNew();
    clock.Advance(TimeSpan::FromSeconds(2));
    stopwatch.Stop();
    // These 10 seconds fall while the stopwatch is stopped: it reads 2 + 1 = 3 seconds, while the
    // clock itself has moved 13.
    clock.Advance(TimeSpan::FromSeconds(10));
    stopwatch.Start();
    clock.Advance(TimeSpan::FromSeconds(1));
    EXPECT_EQ(stopwatch.ElapsedMilliseconds(), 3000);
    EXPECT_EQ(DateTime::UtcNow().ToIsoString(), "2026-01-01T00:00:13Z");
}

TEST(Clock, AStopwatchOnTheDeviceGoesOnWhileTheClocksFollowFrames) {
    TestRuntime runtime;
    Clock& clock = Clock::Current();
    clock.FollowFrames(DateTime(2026, 1, 1));
    const Stopwatch frames = Stopwatch::StartNew();
    Stopwatch device = Stopwatch::StartNewOnDevice();
    // Work that takes some time, however little, as a frame's work does.
    for (int spins = 0; device.Elapsed() == TimeSpan() && spins < 100'000'000; ++spins) {
    }
    EXPECT_GT(device.Elapsed(), TimeSpan());
    EXPECT_EQ(frames.Elapsed(), TimeSpan());

    clock.Advance(TimeSpan::FromSeconds(10));
    EXPECT_EQ(frames.ElapsedMilliseconds(), 10'000);
    EXPECT_LT(device.ElapsedMilliseconds(), 10'000);
    device.Restart();
    // Had the restart gone over to the frame clock, this advance would show as 10 seconds.
    clock.Advance(TimeSpan::FromSeconds(10));
    EXPECT_LT(device.ElapsedMilliseconds(), 10'000) << "a restart keeps to the device";
}

} // namespace
} // namespace kestrel
