/*
 * Keeps named values in one JSON object, read from disk at construction and written back whole
 * after each real change. Lookups use only memory and report values of the wrong kind through
 * `Mistyped`.
 */
#include "engine/device/Preferences.h"

#include "engine/base/Application.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Files.h"
#include "engine/base/Runtime.h"
#include "engine/json/JsonCodec.h"

namespace kestrel::engine {

Preferences::Preferences() : _path(PerGame<Application>().DataFolder / "preferences.json") {
    // A failure to read or parse leaves `_values` an empty object, so a damaged file does not stop
    // the start.
    try {
        if (StoredFile stored = ReadStoredFile(_path, StoredFileBound::Preferences); !stored.IsMissing()) {
            _values = Json::Parse(std::move(stored).TakeBytes()).AsObject();
        }
    } catch (const std::exception& error) {
        EngineLog::Warning("preferences",
                           std::string("Starting without the stored preferences (preferences.json): ") + error.what());
    }
}

std::optional<std::string> Preferences::FindString(std::string_view key, std::string_view readAs) const {
    const Json* value = _values.Find(key);
    if (!value || value->IsString()) {
        return value ? std::optional(value->AsString()) : std::nullopt;
    }
    constexpr std::size_t LongestQuoted = 40;
    const std::string text = value->Text();
    // Text of up to 40 bytes is quoted in the warning; 41 bytes appear as "a value of 41 bytes".
    Mistyped(key,
             (text.size() <= LongestQuoted ? text : fmt::format("a value of {} bytes", text.size())) + " is not a text",
             readAs);
    return std::nullopt;
}

std::optional<int> Preferences::FindInt(std::string_view key, std::string_view readAs) const {
    const Json* value = _values.Find(key);
    if (!value) {
        return std::nullopt;
    }
    try {
        JsonReader reader;
        int number = 0;
        // The reader decides what fits an `int`; its type error becomes a warning and a missing
        // value.
        reader.Read(*value, number);
        return number;
    } catch (const JsonTypeException& error) {
        Mistyped(key, error.what(), readAs);
        return std::nullopt;
    }
}

std::string Preferences::GetString(std::string_view key, std::string fallback) const {
    // The lookup, with its message quoting the fallback, is complete before `value_or` may move
    // the fallback away.
    return FindString(key, "read as " + Json(fallback).Text()).value_or(std::move(fallback));
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    return FindInt(key, "read as " + std::to_string(fallback)).value_or(fallback);
}

void Preferences::Mistyped(std::string_view key, std::string_view fault, std::string_view readAs) const {
    // `second` is true only for a key not yet in the set, which limits the warnings to one. The
    // set is mutable because const lookups end here.
    if (_mistypedToldOf.emplace(key).second) {
        EngineLog::Warning("preferences", fmt::format("Stored preferences: {}: {}, {}", key, fault, readAs));
    }
}

void Preferences::DeleteKey(std::string_view key) {
    _mistypedToldOf.erase(std::string(key));
    // Deleting an absent key erases nothing and so writes nothing.
    if (_values.AsObject().erase(key)) {
        Save();
    }
}

void Preferences::Set(std::string_view key, Json value) {
    // An equal value is skipped to spare the write. A changed one also clears the key's warning
    // mark, so a later mismatch is reported again.
    if (const Json* old = _values.Find(key); !old || *old != value) {
        _values[key] = std::move(value);
        _mistypedToldOf.erase(std::string(key));
        Save();
    }
}

void Preferences::Save() const {
    LogFailure([this] { WriteStoredFile(_path, _values.PrettyText(), false); });
}

} // namespace kestrel::engine
