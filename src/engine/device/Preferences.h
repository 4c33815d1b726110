#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "engine/json/Json.h"

namespace kestrel::engine {

/// Small named values that outlive the game: `PerGame<Preferences>()`, for the main thread. Every change is written
/// through at once to "preferences.json" in the data folder; a failed write is logged and the value stays in memory.
class Preferences {
public:
    Preferences();

    [[nodiscard]] bool HasKey(std::string_view key) const { return _values.Find(key) != nullptr; }
    /// A value of another kind counts as missing, and is told of in one warning that names the key.
    [[nodiscard]] std::optional<std::string> FindString(std::string_view key) const {
        return FindString(key, "counts as missing");
    }
    [[nodiscard]] std::optional<int> FindInt(std::string_view key) const { return FindInt(key, "counts as missing"); }
    [[nodiscard]] std::string GetString(std::string_view key, std::string fallback = {}) const;
    [[nodiscard]] int GetInt(std::string_view key, int fallback = 0) const;

    void SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }
    void SetInt(std::string_view key, int value) { Set(key, value); }
    void DeleteKey(std::string_view key);

private:
    void Set(std::string_view key, Json value);
    void Save() const;
    [[nodiscard]] std::optional<std::string> FindString(std::string_view key, std::string_view readAs) const;
    [[nodiscard]] std::optional<int> FindInt(std::string_view key, std::string_view readAs) const;
    /// Once for each key until it is set again.
    void Mistyped(std::string_view key, std::string_view fault, std::string_view readAs) const;

    std::filesystem::path _path;
    Json _values = Json::Object();
    mutable std::set<std::string, std::less<>> _mistypedToldOf;
};

} // namespace kestrel::engine
