#include "engine/device/Preferences.h"

#include "engine/base/Application.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Files.h"
#include "engine/base/Runtime.h"

namespace kestrel::engine {

Preferences::Preferences() : _path(PerGame<Application>().DataFolder / "preferences.json") {
    try {
        if (std::filesystem::exists(_path)) {
            _values = Json::Parse(ReadFile(_path)).AsObject();
        }
    } catch (const std::exception& error) {
        EngineLog::Warning("preferences", std::string("Starting without the stored preferences: ") + error.what());
    }
}

std::string Preferences::GetString(std::string_view key, std::string fallback) const {
    return _values[key].IsString() ? _values[key].AsString() : std::move(fallback);
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    const Json& value = _values[key];
    const bool fits = value.IsInteger() && value.AsDouble() >= std::numeric_limits<int>::min() &&
                      value.AsDouble() <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(value.AsInt64()) : fallback;
}

void Preferences::DeleteKey(std::string_view key) {
    if (_values.AsObject().erase(key)) {
        Save();
    }
}

void Preferences::Set(std::string_view key, Json value) {
    if (const Json* old = _values.Find(key); !old || *old != value) {
        _values[key] = std::move(value);
        Save();
    }
}

void Preferences::Save() const {
    LogFailure([this] {
        const std::filesystem::path aside = _path.string() + ".new";
        try {
            WriteFile(aside, _values.PrettyText());
            std::filesystem::rename(aside, _path);
        } catch (...) {
            // What a full disk cut short is of no use to anyone, and would stay beside the preferences.
            std::error_code ignored;
            std::filesystem::remove(aside, ignored);
            throw;
        }
    });
}

} // namespace kestrel::engine
