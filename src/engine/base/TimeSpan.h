/*
 * Holds a length of time as one 64-bit count of ticks, from which everything else is computed.
 * Values given as doubles, and products with them, pass through Rounded, which keeps the cast back
 * to an integer in range. Sums and differences are made on integers and checked for overflow, so
 * they stay exact until they saturate. The component getters cut the count into whole units, while
 * the Total getters give all of it in one unit.
 */
#pragma once

#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel::engine {

/// A signed length of time in ticks of 100 ns. Arithmetic saturates at `MinValue` and `MaxValue`.
class TimeSpan {
public:
    // The constants are 64-bit so that products such as an int of days times TicksPerDay are too.
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}

    static constexpr TimeSpan Zero() { return {}; }
    static constexpr TimeSpan MinValue() { return TimeSpan(std::numeric_limits<int64_t>::min()); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(std::numeric_limits<int64_t>::max()); }

    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    static constexpr TimeSpan FromMilliseconds(double value) { return Rounded(value * TicksPerMillisecond); }
    static constexpr TimeSpan FromSeconds(double value) { return Rounded(value * TicksPerSecond); }
    static constexpr TimeSpan FromMinutes(double value) { return Rounded(value * TicksPerMinute); }
    static constexpr TimeSpan FromHours(double value) { return Rounded(value * TicksPerHour); }
    static constexpr TimeSpan FromDays(double value) { return Rounded(value * TicksPerDay); }

    /// Reads "[-][d.]h:mm[:ss[.fraction]]", "[-]d:h:mm:ss" or a bare number of days.
    [[nodiscard]] static std::optional<TimeSpan> TryParse(std::string_view text);

    constexpr int64_t Ticks() const { return _ticks; }

    /// The components of the span; each has the span's sign.
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    // Division truncates toward zero and the remainder takes the sign of the dividend: -90 seconds
    // has Minutes() -1 and Seconds() -30.
    constexpr int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }

    constexpr double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    /// "[-][d.]hh:mm:ss[.fffffff]"
    [[nodiscard]] std::string ToString() const;

    friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) {
        int64_t sum = 0;
        // A sum overflows only when both signs agree, so the sign of `b` tells which end was
        // passed.
        if (__builtin_add_overflow(a._ticks, b._ticks, &sum)) {
            return b._ticks > 0 ? MaxValue() : MinValue();
        }
        return TimeSpan(sum);
    }
    friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) {
        int64_t difference = 0;
        // A difference overflows only when the signs differ, so a negative `b` means that it
        // passed the top.
        if (__builtin_sub_overflow(a._ticks, b._ticks, &difference)) {
            return b._ticks < 0 ? MaxValue() : MinValue();
        }
        return TimeSpan(difference);
    }
    friend constexpr TimeSpan operator*(TimeSpan span, double factor) {
        return Rounded(static_cast<double>(span._ticks) * factor);
    }
    // Goes through the checked subtraction, so negating MinValue gives MaxValue instead of
    // overflowing.
    constexpr TimeSpan operator-() const { return Zero() - *this; }
    constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    // Compares the tick counts; a defaulted <=> brings == with it.
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

private:
    /// Not-a-number gives zero.
    static constexpr TimeSpan Rounded(double ticks) {
        // Just under 2^63, which a double can hold but an int64_t cannot: casting such a value
        // would be undefined.
        constexpr double Limit = 9.223372036854775e18;
        if (ticks >= Limit) {
            return MaxValue();
        }
        if (ticks <= -Limit) {
            return MinValue();
        }
        if (ticks > 0) {
            // The cast truncates, so a half is added first and halves round away from zero: 2.5
            // becomes 3, and -2.5 below becomes -3. Not-a-number fails each comparison and ends at
            // Zero.
            return TimeSpan(static_cast<int64_t>(ticks + 0.5));
        }
        return ticks < 0 ? TimeSpan(static_cast<int64_t>(ticks - 0.5)) : Zero();
    }

    int64_t _ticks = 0;
};

} // namespace kestrel::engine
