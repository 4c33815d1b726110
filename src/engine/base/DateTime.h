#pragma once

#include "engine/base/TimeSpan.h"

namespace kestrel::engine {

enum class DateTimeKind : uint8_t { Unspecified, Utc, Local };

/// A date and time of day in ticks of 100 ns since 0001-01-01, up to the end of the year 9999.
/// Arithmetic saturates at `MinValue` and `MaxValue`. Comparison and subtraction look at the ticks, not the kind.
class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    constexpr explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : _ticks(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks)), _kind(kind) {}
    /// Throws ArgumentException for a date or time that does not exist.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return {}; }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    static constexpr DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }

    /// The game's wall clock (see `Clock`).
    static DateTime UtcNow();
    static DateTime Now();

    static DateTime FromUnixSeconds(int64_t seconds);
    static DateTime FromUnixMilliseconds(int64_t milliseconds);

    /// ISO 8601. "Z" gives a UTC value, an offset gives the same instant in local time, neither stays unspecified.
    [[nodiscard]] static std::optional<DateTime> TryParseIso(std::string_view text);
    /// Day-first ("01-03-2026 10:00:00", "01/03/2026 10.00 PM") or ISO. Any zone gives local time.
    [[nodiscard]] static std::optional<DateTime> TryParseDayFirst(std::string_view text);
    /// The form of an HTTP Date header, "Sun, 01 Mar 2026 10:00:00 GMT"; the result is UTC.
    [[nodiscard]] static std::optional<DateTime> TryParseHttp(std::string_view text);

    constexpr int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }
    constexpr DateTime WithKind(DateTimeKind kind) const { return DateTime(_ticks, kind); }

    int Year() const;
    int Month() const;
    int Day() const;
    /// 0 is Sunday.
    constexpr int DayOfWeek() const { return static_cast<int>((_ticks / TimeSpan::TicksPerDay + 1) % 7); }
    constexpr int Hour() const { return TimeOfDay().Hours(); }
    constexpr int Minute() const { return TimeOfDay().Minutes(); }
    constexpr int Second() const { return TimeOfDay().Seconds(); }
    constexpr int Millisecond() const { return TimeOfDay().Milliseconds(); }
    constexpr TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }
    /// Midnight at the start of the same day.
    constexpr DateTime Date() const { return *this - TimeOfDay(); }

    constexpr DateTime AddMilliseconds(double value) const { return *this + TimeSpan::FromMilliseconds(value); }
    constexpr DateTime AddSeconds(double value) const { return *this + TimeSpan::FromSeconds(value); }
    constexpr DateTime AddMinutes(double value) const { return *this + TimeSpan::FromMinutes(value); }
    constexpr DateTime AddHours(double value) const { return *this + TimeSpan::FromHours(value); }
    constexpr DateTime AddDays(double value) const { return *this + TimeSpan::FromDays(value); }
    /// Calendar steps: a day that the new month lacks becomes its last day.
    DateTime AddMonths(int64_t months) const;
    DateTime AddYears(int years) const { return AddMonths(int64_t{years} * 12); }

    /// An unspecified value counts as local here, and as UTC in `ToLocalTime`.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    /// Rounded down; the ticks are taken as UTC whatever the kind.
    constexpr int64_t ToUnixSeconds() const {
        return _ticks / TimeSpan::TicksPerSecond - UnixEpochTicks / TimeSpan::TicksPerSecond;
    }
    constexpr int64_t ToUnixMilliseconds() const {
        return _ticks / TimeSpan::TicksPerMillisecond - UnixEpochTicks / TimeSpan::TicksPerMillisecond;
    }

    /// "2026-03-01T10:00:00", then seven fraction digits unless they are zero, then "Z", the offset or nothing.
    [[nodiscard]] std::string ToIsoString() const;
    [[nodiscard]] std::string ToHttpString() const;
    /// "03/01/2026 10:00:00", month first.
    [[nodiscard]] std::string ToString() const;
    /// Letter runs of y, M, d, H, h, m, s, f and t stand for the fields; anything else is copied.
    [[nodiscard]] std::string ToString(std::string_view pattern) const;

    friend constexpr DateTime operator+(DateTime time, TimeSpan span) {
        return DateTime((TimeSpan(time._ticks) + span).Ticks(), time._kind);
    }
    friend constexpr DateTime operator-(DateTime time, TimeSpan span) {
        return DateTime((TimeSpan(time._ticks) - span).Ticks(), time._kind);
    }
    friend constexpr TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a._ticks - b._ticks); }
    constexpr DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    constexpr DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
    friend constexpr bool operator==(DateTime a, DateTime b) { return a._ticks == b._ticks; }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a._ticks <=> b._ticks; }

private:
    int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

/// How far the device's time zone is ahead of UTC at the given UTC instant.
TimeSpan LocalUtcOffset(DateTime utc);

} // namespace kestrel::engine
