#include "analytics/AudienceManager.h"

#include "core/storage/FileStorage.h"
#include "engine/base/Application.h"
#include "engine/base/Runtime.h"
#include "engine/json/JsonCodec.h"

namespace kestrel::analytics {
namespace {

constexpr std::array GenericPropertyKeys{"age", "coppa", "payer", "country", "language", "platform", "gameVersion"};
constexpr const char* CacheKey = "cache";
constexpr int AdultAge = 16;

class AudienceCache {
public:
    AudienceCache() {
        try {
            Parameters = FromJson<decltype(Parameters)>(Json::Parse(Convert::ToBytes(_storage.ReadStream(CacheKey))));
        } catch (const std::exception&) {
            Parameters.clear();
        }
        Set(GenericProperties::Platform, "android");
    }

    void Set(GenericProperties key, const std::string& value) {
        Parameters[GenericPropertyKeys.at(static_cast<std::size_t>(key))] = value;
        try {
            _storage.Write(CacheKey, Convert::ToStream(ToJson(Parameters).Text()));
        } catch (const std::exception&) {
            // The next change tries again.
        }
    }

    std::map<std::string, std::string> Parameters;

private:
    FileStorage _storage{(PerGame<Application>().DataFolder / "audience").string()};
};

} // namespace

void AudienceManager::SetUserAge(int age) {
    SetGenericProperty(GenericProperties::Age, std::to_string(age));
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
    return PerGame<AudienceCache>().Parameters;
}

} // namespace kestrel::analytics
