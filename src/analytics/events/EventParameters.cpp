/*
 * Keeps an event's properties in one JSON object: typed values become Json through ToValue, go in
 * through SetParameter and come out through GetParameter.
 */
#include "analytics/events/EventParameters.h"

#include "engine/json/JsonCodec.h"

namespace kestrel::analytics {

const Json& EventParameters::GetParameter(std::string_view key) const {
    // A key that was set to null is still found and returned as null; only a missing key throws.
    if (const Json* value = _dictionary.Find(key)) {
        return *value;
    }
    throw KeyNotFoundException("The event has no parameter " + std::string(key));
}

void EventParameters::SetParameter(std::string_view key, Json value) {
    _dictionary[std::string(key)] = std::move(value);
}

void EventParameters::SetParameters(const Json::Object& other) {
    // A key already held takes the new value, since SetParameter overwrites.
    for (const auto& [key, value] : other) {
        SetParameter(key, value);
    }
}

Json EventParameters::ToValue(const EventText& text) {
    return ToJson(text);
}
Json EventParameters::ToValue(const EventTexts& texts) {
    return ToJson(texts);
}
Json EventParameters::ToValue(const EventCounts& counts) {
    return ToJson(counts);
}
Json EventParameters::ToValue(const EventMaps& maps) {
    return ToJson(maps);
}

} // namespace kestrel::analytics
