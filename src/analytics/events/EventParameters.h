#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Namespaces.h"
#include "engine/json/Json.h"

namespace kestrel::analytics {

// What an event may hold besides numbers and flags. Each is written as null when it has no value.
using EventText = std::optional<std::string>;
using EventTexts = std::optional<std::vector<std::string>>;
using EventCounts = std::optional<OrderedMap<std::string, int>>;
using EventMaps = std::optional<std::vector<Json::Object>>;

/// The base of every record of event properties. A key keeps the place at which it was first set, and one that is
/// never set is left out, so the order of a poster's calls is the order on the wire:
///
///     AnalyticsPostEventHelper::PostLevelUpEvent(LevelUpParameters().SetLevel(4));
class EventParameters {
public:
    [[nodiscard]] const Json::Object& Parameters() const { return _dictionary; }
    /// Throws KeyNotFoundException for a key that was never set.
    [[nodiscard]] const Json& GetParameter(std::string_view key) const;

    void SetParameter(std::string_view key, Json value);
    void SetParameters(const Json::Object& other);

protected:
    static Json ToValue(const EventText& text);
    static Json ToValue(const EventTexts& texts);
    static Json ToValue(const EventCounts& counts);
    static Json ToValue(const EventMaps& maps);
    template <class T>
        requires std::is_arithmetic_v<T>
    static Json ToValue(T number) {
        return number;
    }

private:
    Json::Object _dictionary;
};

/// Gives a record the chainable setter `Set<Name>` and the getter `<Name>` for one key.
#define KESTREL_EVENT_PROPERTY(Name, key, Type)                                                                        \
    auto& Set##Name(const Type& value) {                                                                               \
        SetParameter(key, ToValue(value));                                                                             \
        return *this;                                                                                                  \
    }                                                                                                                  \
    [[nodiscard]] const Json& Name() const {                                                                           \
        return GetParameter(key);                                                                                      \
    }

} // namespace kestrel::analytics
