/*
 * Implements the user profile handed to the ad SDK and a set of test-style values from which such
 * a profile can be generated. Constructing a profile checks nothing; `Validate` does that
 * separately and reports through the log. Consent is kept as a field and merged into the custom
 * parameters whenever they are read.
 */
#include "ads/library/AdUserData.h"

#include "engine/base/Random.h"

#include <random>

namespace kestrel::ads {

AdUserData::AdUserData(std::string userId, int level, int age, int numberOfIAPs, bool explicitConsentGiven,
                       DateTime userCreationDate, AdCustomParameters customParameters)
    : ClientCustomParameters(std::move(customParameters)),
      _explicitConsent(explicitConsentGiven),
      _userId(std::move(userId)),
      _level(level),
      _age(age),
      _numberOfIAPs(numberOfIAPs),
      _userCreationDate(userCreationDate) {}

// Copies the profile, then replaces its custom parameters as a whole: a key found only in `other`
// is lost. Consent is taken from what `ConsentGiven()` reports, not from the raw field.
AdUserData::AdUserData(const AdUserData& other, AdCustomParameters customParams) : AdUserData(other) {
    _explicitConsent = other.ConsentGiven();
    ClientCustomParameters = std::move(customParams);
}

std::int64_t AdUserData::UserCreationDateUnixTimestamp() const {
    // Converted to UTC before subtracting, as the epoch is in UTC. The division drops fractions:
    // 90.9 seconds after the epoch gives 90.
    return (_userCreationDate.ToUniversalTime() - DateTime::UnixEpoch()).Ticks() / TimeSpan::TicksPerSecond;
}

AdCustomParameters AdUserData::AllCustomParameters() const {
    AdCustomParameters all = ClientCustomParameters;
    // Written last into a copy, so it replaces a client parameter of the same key and leaves the
    // stored ones unchanged. The value is text, not a boolean.
    all[std::string(CustomParamKeyConsent)] = std::string(ConsentGiven() ? "true" : "false");
    return all;
}

bool AdUserData::Validate(const Log& logger) const {
    bool valid = true;
    // Logs a failure and carries on, so one call reports every broken rule instead of just the
    // first.
    const auto require = [&](bool holds, std::string_view error) {
        if (!holds) {
            logger.Error(error);
            valid = false;
        }
    };
    require(!_userId.empty(), "UserId cannot be empty or null");
    require(_level >= 0, "Level cannot be less than 0");
    // Both age limits are themselves allowed.
    require(_age >= MinimumAge && _age <= MaximumAge,
            Format("Age must be between {0} and {1}", MinimumAge, MaximumAge));
    require(_numberOfIAPs >= 0, "NumberOfIAPs cannot be less than 0");
    return valid;
}

std::string AdUserData::ToString() const {
    const auto text = []<class T>(const T& value) {
        // An empty variant prints as empty text. `if constexpr` keeps `ToText` from being compiled
        // for `monostate`.
        if constexpr (std::same_as<T, std::monostate>) {
            return std::string();
        } else {
            return ToText(value);
        }
    };
    std::string parameters;
    for (const auto& [key, value] : AllCustomParameters()) {
        // The comma is left out only before the first entry, giving for example "a : 1,b : 2".
        parameters += Format("{0}{1} : {2}", parameters.empty() ? "" : ",", key, std::visit(text, value));
    }
    return Format("[ Ad User Id (Profile Id): {0}, Level: {1}, ConsentGiven: {2}, Age: {3}, NumberofIAPS: {4}, "
                  "UserCreationDate: {5}, CustomParameters: [{6}] ]",
                  _userId, _level, ConsentGiven(), _age, _numberOfIAPs, _userCreationDate, parameters);
}

const AdUserData& UserDataSet::Data() {
    // Built on the first call and then kept, so the random id and creation date stay the same for
    // this set. The returned reference belongs to the set.
    if (!_data) {
        _data.emplace(RandomUserId(), _level, _age, _numberOfIAPs, _consent, DateTime::Now(),
                      GenerateCustomPropertiesDict());
    }
    return *_data;
}

AdCustomParameters UserDataSet::GenerateCustomPropertiesDict() const {
    AdCustomParameters parameters;
    for (const CustomUserDataProperty& property : _customProperties) {
        // When a key occurs twice, the later property wins.
        parameters[property.Key] = property.Value;
    }
    return parameters;
}

// Draws eight characters from 62 letters and digits with a freshly seeded generator. Uniqueness is
// not checked.
std::string UserDataSet::RandomUserId() {
    constexpr std::string_view Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    Random random(std::random_device{}());
    std::string id(8, ' ');
    for (char& letter : id) {
        letter = Letters[random.Range(0, static_cast<int>(Letters.size()))];
    }
    return id;
}

} // namespace kestrel::ads
