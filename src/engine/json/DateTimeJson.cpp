/*
 * Turns dates and time spans into JSON texts and back, and reports a text that does not parse as a
 * JsonValueException that quotes it.
 */
#include "engine/json/DateTimeJson.h"

namespace kestrel::engine {

void JsonCodec<DateTime>::Read(JsonReader&, const Json& json, DateTime& value) {
    // AsString throws a JsonTypeException if the JSON value is no text. In either failure the
    // target keeps its old value.
    const std::optional<DateTime> time = DateTime::TryParseIso(json.AsString());
    if (!time) {
        throw JsonValueException("\"" + json.AsString() + "\" is not a date and time");
    }
    value = *time;
}

Json JsonCodec<DateTime>::Write(const DateTime& value, JsonDialect) {
    return value.ToIsoString();
}

void JsonCodec<TimeSpan>::Read(JsonReader&, const Json& json, TimeSpan& value) {
    const std::optional<TimeSpan> span = TimeSpan::TryParse(json.AsString());
    if (!span) {
        throw JsonValueException("\"" + json.AsString() + "\" is not a time span");
    }
    value = *span;
}

Json JsonCodec<TimeSpan>::Write(const TimeSpan& value, JsonDialect) {
    return value.ToString();
}

} // namespace kestrel::engine
