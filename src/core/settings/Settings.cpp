/*
 * Holds the part of settings loading that needs no template: the sources, their merge order and
 * the cache. Fetch looks in the cache, has ReadAll pass each source's JSON to its merge callback,
 * and caches the result. Write drops the cached object and hands the JSON to the writer. The mutex
 * guards the cache alone, not the reading or writing of files.
 */
#include "core/settings/Settings.h"

#include "engine/base/EngineLog.h"
#include "engine/base/Runtime.h"

#include <ranges>

namespace kestrel::core {

namespace {

struct GameSettingsManager : SettingsManager {
    GameSettingsManager()
        : SettingsManager(Settings::GetWriterForEnvironment(), Settings::GetReadersForEnvironment()) {}
};

} // namespace

// Strips the top level alone; nulls deeper down stay. {"A": 1, "B": null} becomes {"A": 1}, so
// MergeDefault treats B as missing.
Json SettingsSerializerJson::WithoutNulls(const Json& json) {
    Json given = Json::Object();
    for (const auto& [key, member] : json.AsObject()) {
        if (!member.IsNull()) {
            given[key] = member;
        }
    }
    return given;
}

SettingsManager::SettingsManager(std::shared_ptr<ISettingsReadWriter> writer,
                                 std::vector<std::shared_ptr<ISettingsReader>> readers)
    : _readers(std::move(readers)), _writer(std::move(writer)) {}

std::shared_ptr<void> SettingsManager::FindCached(std::type_index type) {
    const std::scoped_lock lock(_mutex);
    // For a type not seen before, the index operator inserts a null pointer, which Fetch takes as
    // a miss.
    return _cache[type];
}

void SettingsManager::Cache(std::type_index type, std::shared_ptr<void> settings) {
    const std::scoped_lock lock(_mutex);
    _cache[type] = std::move(settings);
}

void SettingsManager::ReadAll(const std::string& id, const ISettingsReader::Deserializer& merge) const {
    for (const auto& reader : _readers | std::views::reverse) {
        // Each reader has its own guard, so a malformed packaged file does not keep the device's
        // file from being merged.
        LogFailure([&] {
            if (reader->HasContainer(id)) {
                reader->ReadSafe(id, [&](const Json& json, std::string_view stored) {
                    return json.IsNull() ? std::vector<std::string>() : merge(json, stored);
                });
            }
        });
    }
}

void SettingsManager::Write(std::type_index type, const std::string& id, const Json& settings) {
    if (!_writer) {
        throw Exception("Saving requires a writer");
    }
    Cache(type, nullptr);
    _writer->Write(id, settings);
}

SettingsManager& Settings::Manager() {
    return PerGame<GameSettingsManager>();
}

std::vector<std::shared_ptr<ISettingsReader>> Settings::GetReadersForEnvironment() {
    // ReadAll goes from last to first, so the device's file is laid over the package's.
    return {SettingsWriterFiles::Personal(),
            std::make_shared<SettingsReaderPackaged>(AssetReader::MakeScoped("settings"))};
}

std::shared_ptr<ISettingsReadWriter> Settings::GetWriterForEnvironment() {
    return SettingsWriterFiles::Personal();
}

} // namespace kestrel::core
