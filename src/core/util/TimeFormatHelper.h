#pragma once

#include "engine/base/DateTime.h"
#include "engine/base/Enum.h"

namespace kestrel::core {

enum class TimeFormatType { DateTime, TimeSpan };
BOOST_DESCRIBE_ENUM(TimeFormatType, DateTime, TimeSpan)

/// Reads the times of game data: day before month, or ISO 8601, whatever the device's language is.
struct TimeFormatHelper {
    /// A text with a zone gives local time; one without stays unzoned.
    [[nodiscard]] static std::optional<DateTime> TryParseDateTime(std::string_view text) {
        return DateTime::TryParseDayFirst(text);
    }

    [[nodiscard]] static std::optional<TimeSpan> TryParseTimeSpan(std::string_view text) {
        return TimeSpan::TryParse(text);
    }

    [[nodiscard]] static bool IsValid(std::string_view text, TimeFormatType type) {
        return (type == TimeFormatType::DateTime && TryParseDateTime(text)) ||
               (type == TimeFormatType::TimeSpan && TryParseTimeSpan(text));
    }
};

} // namespace kestrel::core
