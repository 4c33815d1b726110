/*
 * Turns text into a TimeSpan and back. TryParse gathers up to four numbers, brings them into the
 * order days, hours, minutes, seconds, and checks their ranges before it multiplies; ToString
 * writes a form that TryParse reads.
 */
#include "engine/base/TimeSpan.h"

#include "engine/base/Strings.h"
#include "engine/base/TextScanner.h"

#include <fmt/format.h>

#include <vector>

namespace kestrel::engine {

std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
    TextScanner scanner(Strings::Trim(text));
    const bool negative = scanner.Take("-");
    const std::optional<int> first = scanner.TakeNumber(1, 8);
    if (!first) {
        return std::nullopt;
    }

    std::vector<int> fields{*first};
    const bool daysByDot = scanner.Take(".");
    for (bool more = daysByDot || scanner.Take(":"); more; more = scanner.Take(":")) {
        const std::optional<int> field = scanner.TakeNumber(1, 2);
        if (!field || fields.size() == 4) {
            return std::nullopt;
        }
        fields.push_back(*field);
    }
    if (daysByDot && fields.size() < 3) {
        return std::nullopt;
    }
    // "1:30" names no days, so a 0 goes in front; a lone "5" stays as days, and four fields
    // already begin with them.
    if (!daysByDot && (fields.size() == 2 || fields.size() == 3)) {
        fields.insert(fields.begin(), 0);
    }

    std::optional<int64_t> fraction = 0;
    if (fields.size() == 4 && scanner.TakeAnyOf(".,")) {
        fraction = scanner.TakeFractionTicks();
    }
    fields.resize(4);
    // The bound on days also keeps the product below from overflowing.
    if (!fraction || !scanner.AtEnd() || fields[0] > MaxValue().Days() || fields[1] > 23 || fields[2] > 59 ||
        fields[3] > 59) {
        return std::nullopt;
    }

    const TimeSpan days(fields[0] * TicksPerDay);
    const TimeSpan rest(fields[1] * TicksPerHour + fields[2] * TicksPerMinute + fields[3] * TicksPerSecond + *fraction);
    // Subtracting both parts can reach MinValue exactly; their sum would saturate at MaxValue
    // first, and its negation be one tick short.
    return negative ? -days - rest : days + rest;
}

std::string TimeSpan::ToString() const {
    std::string text = _ticks < 0 ? "-" : "";
    if (Days() != 0) {
        text += fmt::format("{}.", std::abs(Days()));
    }
    // The sign is already written. abs comes after the division, since MinValue has no positive
    // counterpart.
    text += fmt::format("{:02}:{:02}:{:02}", std::abs(Hours()), std::abs(Minutes()), std::abs(Seconds()));
    if (const int64_t fraction = std::abs(_ticks % TicksPerSecond); fraction != 0) {
        text += fmt::format(".{:07}", fraction);
    }
    return text;
}

} // namespace kestrel::engine
