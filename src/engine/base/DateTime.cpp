/*
 * Converts between tick counts, calendar fields, time zones and text. The parsers step a
 * TextScanner over the trimmed text and collect fields as optionals, so a missing one surfaces
 * when MakeDate or TakeTimeOfDay combines them; FinishDate then reads the time and zone that the
 * formats share. Calendar work goes through std::chrono by way of day numbers, while zone changes
 * rest on LocalUtcOffset. An offset in the text is resolved to an instant at once, so the result
 * keeps a kind but not the offset.
 */
#include "engine/base/DateTime.h"

#include "engine/base/Clock.h"
#include "engine/base/Exception.h"
#include "engine/base/Strings.h"
#include "engine/base/TextScanner.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>

namespace kestrel::engine {
namespace {

// Days from 0001-01-01 to 1970-01-01, 719162: the shift between this class's day count and that of
// std::chrono::sys_days.
constexpr int64_t UnixEpochDay = DateTime::UnixEpochTicks / TimeSpan::TicksPerDay;
constexpr std::array<std::string_view, 7> DayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> MonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::chrono::year_month_day CalendarDate(DateTime time) {
    return std::chrono::sys_days(std::chrono::days(time.Ticks() / TimeSpan::TicksPerDay - UnixEpochDay));
}

std::optional<DateTime> MakeDate(std::optional<int> year, std::optional<int> month, std::optional<int> day) {
    if (!year || !month || !day || *year < 1 || *year > 9999 || *month < 1 || *month > 12 || *day < 1 || *day > 31) {
        return std::nullopt;
    }
    const auto date = std::chrono::year(*year) / *month / *day;
    // Catches days that pass the plain range but not the calendar, such as 30 February, or 29
    // February 2026.
    if (!date.ok()) {
        return std::nullopt;
    }
    return DateTime((std::chrono::sys_days(date).time_since_epoch().count() + UnixEpochDay) * TimeSpan::TicksPerDay);
}

std::optional<TimeSpan> MakeTime(int hour, int minute, int second) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    return TimeSpan((hour * 3600 + minute * 60 + second) * TimeSpan::TicksPerSecond);
}

// A missing separator reads no digits and gives nothing; callers go on regardless, since one empty
// field is enough to void the result.
std::optional<int> TakeAfter(TextScanner& scanner, std::string_view separators, int minDigits, int maxDigits) {
    return scanner.TakeAnyOf(separators) ? scanner.TakeNumber(minDigits, maxDigits) : std::nullopt;
}

std::optional<TimeSpan> TakeTimeOfDay(TextScanner& scanner) {
    std::optional<int> hour = scanner.TakeNumber(1, 2);
    const std::optional<int> minute = TakeAfter(scanner, ":.", 1, 2);
    std::optional<int> second = 0;
    std::optional<int64_t> fraction = 0;
    // Seconds are optional, but once a second separator is taken they must follow; a fraction can
    // come only after them.
    if (scanner.TakeAnyOf(":.")) {
        second = scanner.TakeNumber(1, 2);
        if (scanner.TakeAnyOf(".,")) {
            fraction = scanner.TakeFractionTicks();
        }
    }
    if (!hour || !minute || !second || !fraction) {
        return std::nullopt;
    }

    scanner.SkipBlanks();
    const bool afternoon = scanner.Take("PM") || scanner.Take("pm");
    if (afternoon || scanner.Take("AM") || scanner.Take("am")) {
        if (*hour > 12) {
            return std::nullopt;
        }
        // Twelve wraps to zero before the half day is added: 12 AM gives 0, 12 PM gives 12 and 10
        // PM gives 22.
        hour = *hour % 12 + (afternoon ? 12 : 0);
    }
    const std::optional<TimeSpan> time = MakeTime(*hour, *minute, *second);
    return time ? std::optional(*time + TimeSpan(*fraction)) : std::nullopt;
}

/// Reads what may follow a date: a time of day, then a zone, then the end of the text.
std::optional<DateTime> FinishDate(std::optional<DateTime> date, TextScanner& scanner) {
    if (!date || scanner.AtEnd()) {
        return date;
    }
    if (!scanner.TakeAnyOf("Tt ")) {
        return std::nullopt;
    }
    scanner.SkipBlanks();
    const std::optional<TimeSpan> time = TakeTimeOfDay(scanner);
    if (!time) {
        return std::nullopt;
    }

    DateTime result = *date + *time;
    scanner.SkipBlanks();
    if (scanner.TakeAnyOf("Zz") || scanner.Take("GMT")) {
        result = result.WithKind(DateTimeKind::Utc);
    } else if (const bool ahead = scanner.Take("+"); ahead || scanner.Take("-")) {
        const std::optional<int> hours = scanner.TakeNumber(2, 2);
        // Minutes may follow with or without a colon, or be left out: "+05:30", "+0530" and "+05"
        // all pass.
        const std::optional<int> minutes = scanner.Take(":") || scanner.AtDigit() ? scanner.TakeNumber(2, 2) : 0;
        const std::optional<TimeSpan> offset = hours && minutes ? MakeTime(*hours, *minutes, 0) : std::nullopt;
        if (!offset) {
            return std::nullopt;
        }
        // Removing the offset gives UTC: 10:00+02:00 becomes 08:00. The value is still unspecified
        // here, which ToLocalTime reads as UTC.
        result = (ahead ? result - *offset : result + *offset).ToLocalTime();
    }
    return scanner.AtEnd() ? std::optional(result) : std::nullopt;
}

} // namespace

TimeSpan LocalUtcOffset(DateTime utc) {
    // The ticks are read as UTC whatever the kind, which ToUniversalTime relies on for its first
    // guess.
    const std::time_t seconds = utc.ToUnixSeconds();
    std::tm local{};
    // Whole minutes only: the text form cannot hold the seconds of historic mean solar times.
    return localtime_r(&seconds, &local) ? TimeSpan(local.tm_gmtoff / 60 * TimeSpan::TicksPerMinute) : TimeSpan();
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) : _kind(kind) {
    const std::optional<DateTime> date = MakeDate(year, month, day);
    const std::optional<TimeSpan> time = MakeTime(hour, minute, second);
    if (!date || !time) {
        throw ArgumentException(
            fmt::format("No such date and time: {}-{}-{} {}:{}:{}", year, month, day, hour, minute, second));
    }
    _ticks = (*date + *time).Ticks();
}

DateTime DateTime::UtcNow() {
    return Clock::Current().UtcNow();
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    // Clamping comes before the multiplication so that it cannot overflow; the sum with the epoch
    // then saturates at the ends of the range.
    constexpr int64_t Limit = MaxTicks / TimeSpan::TicksPerSecond;
    return UnixEpoch() + TimeSpan(std::clamp(seconds, -Limit, Limit) * TimeSpan::TicksPerSecond);
}

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
    constexpr int64_t Limit = MaxTicks / TimeSpan::TicksPerMillisecond;
    return UnixEpoch() + TimeSpan(std::clamp(milliseconds, -Limit, Limit) * TimeSpan::TicksPerMillisecond);
}

std::optional<DateTime> DateTime::TryParseIso(std::string_view text) {
    TextScanner scanner(Strings::Trim(text));
    const std::optional<int> year = scanner.TakeNumber(4, 4);
    const std::optional<int> month = TakeAfter(scanner, "-/", 1, 2);
    const std::optional<int> day = TakeAfter(scanner, "-/", 1, 2);
    return FinishDate(MakeDate(year, month, day), scanner);
}

std::optional<DateTime> DateTime::TryParseDayFirst(std::string_view text) {
    // ISO goes first and cannot claim day-first text, since it wants a four-digit year at the
    // start.
    std::optional<DateTime> result = TryParseIso(text);
    if (!result) {
        TextScanner scanner(Strings::Trim(text));
        const std::optional<int> day = scanner.TakeNumber(1, 2);
        const std::optional<int> month = TakeAfter(scanner, "-/.", 1, 2);
        const std::optional<int> year = TakeAfter(scanner, "-/.", 4, 4);
        result = FinishDate(MakeDate(year, month, day), scanner);
    }
    return result && result->Kind() == DateTimeKind::Utc ? result->ToLocalTime() : result;
}

std::optional<DateTime> DateTime::TryParseHttp(std::string_view text) {
    TextScanner scanner(Strings::Trim(text));
    const auto take = [&](std::string_view name) { return scanner.Take(name); };
    if (!std::ranges::any_of(DayNames, take) || !scanner.Take(", ")) {
        return std::nullopt;
    }
    const std::optional<int> day = scanner.TakeNumber(1, 2);
    scanner.SkipBlanks();
    // With no match find_if returns the end, which makes the month 13, and MakeDate refuses it.
    const int month = static_cast<int>(std::ranges::find_if(MonthNames, take) - MonthNames.begin()) + 1;
    const std::optional<int> year = TakeAfter(scanner, " ", 4, 4);
    const std::optional<DateTime> result = FinishDate(MakeDate(year, month, day), scanner);
    // An unspecified kind means that the text named no zone. A numeric offset left a local value,
    // which is turned back to UTC.
    return result && result->Kind() != DateTimeKind::Unspecified ? std::optional(result->ToUniversalTime())
                                                                 : std::nullopt;
}

int DateTime::Year() const {
    return static_cast<int>(CalendarDate(*this).year());
}

int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDate(*this).month()));
}

int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDate(*this).day()));
}

DateTime DateTime::AddMonths(int64_t months) const {
    constexpr int64_t End = 10'000 * 12;
    // Months are counted from year 0, so years 1 to 9999 cover 12 to 119999. The step is clamped
    // first so that the sum cannot overflow.
    const int64_t index = Year() * 12 + Month() - 1 + std::clamp(months, -End, End);
    if (index < 12 || index >= End) {
        return DateTime(index < 12 ? 0 : MaxTicks, _kind);
    }
    std::optional<DateTime> date;
    // Tries the same day and steps back until the month has it: 31 January 2026 plus one month
    // gives index 24313, so year 2026 and month 2, and stops at 28. Every month has a 28th, so the
    // loop ends.
    for (int day = Day(); !date; --day) {
        date = MakeDate(static_cast<int>(index / 12), static_cast<int>(index % 12) + 1, day);
    }
    return date->WithKind(_kind) + TimeOfDay();
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) {
        return *this;
    }
    // The offset depends on the instant that is sought, so a first guess is corrected once.
    const DateTime guess = *this - LocalUtcOffset(*this);
    // Where a zone goes from +1 to +2 hours at 01:00 UTC, local 01:30 that day is first read with
    // +2, giving 23:30 the day before; the offset there is +1, so the result is 00:30.
    return (*this - LocalUtcOffset(guess)).WithKind(DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    return _kind == DateTimeKind::Local ? *this : (*this + LocalUtcOffset(*this)).WithKind(DateTimeKind::Local);
}

std::string DateTime::ToIsoString() const {
    const bool wholeSecond = _ticks % TimeSpan::TicksPerSecond == 0;
    std::string text = ToString(wholeSecond ? "yyyy-MM-ddTHH:mm:ss" : "yyyy-MM-ddTHH:mm:ss.fffffff");
    if (_kind == DateTimeKind::Utc) {
        text += 'Z';
    } else if (_kind == DateTimeKind::Local) {
        const TimeSpan offset = LocalUtcOffset(ToUniversalTime());
        // The sign comes from the whole offset because the hours of -00:30 are zero and carry
        // none.
        text += fmt::format("{}{:02}:{:02}", offset < TimeSpan() ? '-' : '+', std::abs(offset.Hours()),
                            std::abs(offset.Minutes()));
    }
    return text;
}

std::string DateTime::ToHttpString() const {
    const DateTime utc = _kind == DateTimeKind::Local ? ToUniversalTime() : *this;
    // GMT is appended apart because its M would be read as a month field in a pattern.
    return utc.ToString("ddd, dd MMM yyyy HH:mm:ss") + " GMT";
}

std::string DateTime::ToString() const {
    return ToString("MM/dd/yyyy HH:mm:ss");
}

// Consumes the pattern one run of equal characters at a time. For numbers the run's length is the
// least width, so in March M gives 3 and MM gives 03; from three letters on, M and d give short
// English names.
std::string DateTime::ToString(std::string_view pattern) const {
    std::string text;
    while (!pattern.empty()) {
        const size_t run = std::min(pattern.find_first_not_of(pattern.front()), pattern.size());
        const auto number = [run](int value) { return fmt::format("{:0{}}", value, run); };
        switch (pattern.front()) {
        case 'y':
            text += number(run <= 2 ? Year() % 100 : Year());
            break;
        case 'M':
            text += run <= 2 ? number(Month()) : std::string(MonthNames[static_cast<size_t>(Month() - 1)]);
            break;
        case 'd':
            text += run <= 2 ? number(Day()) : std::string(DayNames[static_cast<size_t>(DayOfWeek())]);
            break;
        case 'H':
            text += number(Hour());
            break;
        case 'h':
            // Maps the hour to 1 to 12: 0 gives 12, 12 stays 12 and 13 gives 1.
            text += number((Hour() + 11) % 12 + 1);
            break;
        case 'm':
            text += number(Minute());
            break;
        case 's':
            text += number(Second());
            break;
        case 'f':
            // Pads to the seven digits of a tick fraction and then cuts, so fff drops the rest
            // without rounding.
            text += fmt::format("{:07}", _ticks % TimeSpan::TicksPerSecond).substr(0, run);
            break;
        case 't':
            text += std::string_view(Hour() < 12 ? "AM" : "PM").substr(0, run);
            break;
        default:
            text += pattern.substr(0, run);
        }
        pattern.remove_prefix(run);
    }
    return text;
}

} // namespace kestrel::engine
