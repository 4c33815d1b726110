/*
 * Keeps a map of player properties in memory and writes it whole to a file at each change. The
 * static methods all go through one AudienceCache per game, which loads the file when it is made.
 */
#include "analytics/AudienceManager.h"

#include "core/logging/Logs.h"
#include "core/storage/FileStorage.h"
#include "engine/base/Application.h"
#include "engine/base/Runtime.h"
#include "engine/json/JsonCodec.h"

namespace kestrel::analytics {
namespace {

// Indexed by GenericProperties, so the order must match the enum: IsCoppa is 1 and gives "coppa".
// The names are also the keys in the stored file.
constexpr std::array GenericPropertyKeys{"age", "coppa", "payer", "country", "language", "platform", "gameVersion"};
constexpr const char* CacheKey = "cache";
constexpr int AdultAge = 16;

class AudienceCache {
public:
    AudienceCache() {
        try {
            const Json stored = Json::Parse(Convert::ToBytes(_storage.ReadStream(CacheKey)));
            for (const std::string& line : ReadStoredJson(stored, Parameters, {}, "Stored audience")) {
                Logs::Analytics().Warning(line);
            }
        } catch (const FileNotFoundException&) {
        } catch (const std::exception& error) {
            // Each property is set again as the game learns it.
            Parameters.clear();
            Logs::Analytics().Warning(
                fmt::format("Stored audience ({}) could not be read, and is made anew: {}", CacheKey, error.what()));
        }
        // Runs after the load, so it replaces a stored platform and also writes the file.
        Set(GenericProperties::Platform, "android");
    }

    void Set(GenericProperties key, const std::string& value) {
        // Memory is updated before the write, so a failed write loses nothing in this run.
        Parameters[GenericPropertyKeys.at(static_cast<std::size_t>(key))] = value;
        try {
            _storage.Write(CacheKey, Convert::ToStream(ToJson(Parameters).Text()));
        } catch (const std::exception&) {
            // The next change tries again.
        }
    }

    std::map<std::string, std::string> Parameters;

private:
    FileStorage _storage{(PerGame<Application>().DataFolder / "audience").string(), Log::Null, StoredFileBound::Record};
};

} // namespace

void AudienceManager::SetUserAge(int age) {
    SetGenericProperty(GenericProperties::Age, std::to_string(age));
    // Age 15 gives "true" and 16 gives "false". This overwrites a value set earlier through
    // SetUserIsCoppa.
    SetUserIsCoppa(age < AdultAge);
}

void AudienceManager::SetUserIsCoppa(bool isCoppa) {
    SetGenericProperty(GenericProperties::IsCoppa, isCoppa ? "true" : "false");
}

void AudienceManager::SetUserPlatform(const std::string& platform) {
    SetGenericProperty(GenericProperties::Platform, platform);
}

void AudienceManager::SetGenericProperty(GenericProperties key, const std::string& value) {
    PerGame<AudienceCache>().Set(key, value);
}

std::map<std::string, std::string> AudienceManager::GetAudienceParams() {
    // Returns a copy; changing it does not touch the cache.
    return PerGame<AudienceCache>().Parameters;
}

} // namespace kestrel::analytics
