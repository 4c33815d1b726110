#include "analytics/session/DataStorage.h"

#include <random>

#include "engine/base/Guid.h"
#include "engine/base/Namespaces.h"
#include "engine/base/Runtime.h"
#include "engine/device/Preferences.h"

namespace kestrel::analytics {
namespace {

constexpr std::string_view UserIDKey = "AnalyticsPackage_UserID";
constexpr std::string_view SessionNoKey = "AnalyticsPackage_SessionNo";

} // namespace

int ReadOrDrawSampleValue(std::string_view key) {
    Preferences& preferences = PerGame<Preferences>();
    // One of another kind is drawn again, as on a first launch.
    if (const std::optional<int> stored = preferences.FindInt(key)) {
        return *stored;
    }
    // Not the game's random source: a first launch would then play differently from a later one with its seed.
    std::random_device entropy;
    const int drawn = std::uniform_int_distribution(0, 99)(entropy);
    preferences.SetInt(key, drawn);
    return drawn;
}

PlayerPreferencesStorage::PlayerPreferencesStorage()
    : _userID(PerGame<Preferences>().GetString(UserIDKey, NewGuidText())),
      _sampleValue(ReadOrDrawSampleValue("AnalyticsPackage_UserSampleVal")) {
    PerGame<Preferences>().SetString(UserIDKey, _userID);
}

int PlayerPreferencesStorage::SessionNo() const {
    return PerGame<Preferences>().GetInt(SessionNoKey);
}

void PlayerPreferencesStorage::SetSessionNo(int value) {
    PerGame<Preferences>().SetInt(SessionNoKey, value);
}

} // namespace kestrel::analytics
