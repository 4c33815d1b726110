/*
 * Interns metric names as small ids and converts metric values between units. Make looks a name up
 * in one table shared through PerGame and adds it on first use; AsName and AsJsonString read the
 * same table by index, so a key stands for its entry's position and entries are never removed or
 * reordered.
 */
#include "core/metrics/MetricSample.h"

#include "engine/base/Exception.h"
#include "engine/base/Runtime.h"
#include "engine/json/Json.h"

#include <deque>
#include <limits>

namespace kestrel::core {

namespace {

struct MetricNames {
    struct Entry {
        std::string Name;
        std::string JsonString;
    };

    // Takes id 0, the default ID of a MetricKey, so a default key reads as this name.
    MetricNames() { Add("invalid"); }

    void Add(std::string_view name) { Entries.push_back({std::string(name), Json(name).Text()}); }

    [[nodiscard]] const Entry& Of(MetricKey key) const {
        return key.ID >= 0 && key.ID < std::ssize(Entries) ? Entries[key.ID] : Entries.front();
    }

    // A deque keeps references to its elements valid while it grows at the end, which AsName and
    // AsJsonString rely on when they return references.
    std::deque<Entry> Entries; ///< By id.
};

} // namespace

float MetricConversionExtensions::Convert(MetricConversion conversion, float value) {
    switch (conversion) {
    case MetricConversion::NanosecondsToMilliseconds:
        return value * 1e-6f;
    case MetricConversion::NanosecondsToSeconds:
        return value * 1e-9f;
    case MetricConversion::NanosecondsToFPS:
        return value == 0 ? 0 : 1e9f / value;
    case MetricConversion::MillisecondsToFPS:
        return value == 0 ? 0 : 1000 / value;
    case MetricConversion::BytesToKilobytes:
        return value / 1024;
    case MetricConversion::BytesToMegabytes:
        return value / 1048576;
    default:
        return value;
    }
}

MetricConversion MetricConversionExtensions::GetConversion(MetricUnit input, MetricUnit output) {
    if (input == output) {
        return MetricConversion::Unchanged;
    }
    // Other pairs are Undefined, which Convert treats like Unchanged: the value passes through as
    // it is.
    return input == MetricUnit::Milliseconds && output == MetricUnit::FPS ? MetricConversion::MillisecondsToFPS
                                                                          : MetricConversion::Undefined;
}

MetricKey MetricKey::Make(std::string_view name) {
    MetricNames& names = PerGame<MetricNames>();
    const auto id = std::ranges::find(names.Entries, name, &MetricNames::Entry::Name) - names.Entries.begin();
    // Runs before the name is added, so a failed call leaves the table as it was. The highest
    // usable id is 32767.
    if (id > std::numeric_limits<std::int16_t>::max()) {
        throw InvalidOperationException("Too many metric names");
    }
    if (id == std::ssize(names.Entries)) {
        names.Add(name);
    }
    return {static_cast<std::int16_t>(id)};
}

const std::string& MetricKey::AsName(MetricKey key) {
    return PerGame<MetricNames>().Of(key).Name;
}

const std::string& MetricKey::AsJsonString(MetricKey key) {
    return PerGame<MetricNames>().Of(key).JsonString;
}

} // namespace kestrel::core
