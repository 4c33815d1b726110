/*
 * Holds what the ad code knows about a player and works out consent, child and payer status on
 * each call, so those answers cannot drift from the stored values. The user values have no
 * setters, while the client's parameters and the COPPA switch stay open to change. Test users are
 * kept as plain fields and turned into such an object only when first read.
 */
#pragma once

#include "core/logging/Log.h"
#include "engine/base/DateTime.h"
#include "engine/base/Fields.h"
#include "engine/base/OrderedMap.h"

#include <variant>

namespace kestrel::ads {

using AdCustomValue = std::variant<std::monostate, std::string, bool, int, float, double>;
using AdCustomParameters = OrderedMap<std::string, AdCustomValue>;

/// Who the ads are for.
class AdUserData {
public:
    static constexpr int SafeAgeForAdvertisingNonCoppa = 16;
    static constexpr int MinimumConsentingAge = 13;
    static constexpr int MinimumAge = 0;
    static constexpr int MaximumAge = 99;
    static constexpr std::string_view CustomParamKeyConsent = "consentGiven";

    AdUserData(std::string userId, int level, int age, int numberOfIAPs, bool explicitConsentGiven,
               DateTime userCreationDate, AdCustomParameters customParameters = {});
    AdUserData(const AdUserData& other, AdCustomParameters customParams);

    AdCustomParameters ClientCustomParameters;
    bool ForceCOPPAOnlyConfiguration = false;

    [[nodiscard]] const std::string& UserId() const { return _userId; }
    [[nodiscard]] int Level() const { return _level; }
    [[nodiscard]] int Age() const { return _age; }
    [[nodiscard]] int NumberOfIAPs() const { return _numberOfIAPs; }
    [[nodiscard]] DateTime UserCreationDate() const { return _userCreationDate; }

    /// A child's consent does not count.
    [[nodiscard]] bool ConsentGiven() const { return _age >= MinimumConsentingAge && _explicitConsent; }
    [[nodiscard]] bool IsPaying() const { return _numberOfIAPs > 0; }
    // Wider than the consent limit: a player of 14 who agreed passes `ConsentGiven`, as 14 is at
    // least 13, yet is still a COPPA user here because 14 is below 16.
    [[nodiscard]] bool IsCoppaUser() const { return _age < SafeAgeForAdvertisingNonCoppa; }
    [[nodiscard]] std::int64_t UserCreationDateUnixTimestamp() const;
    /// The client's parameters and the consent entry.
    [[nodiscard]] AdCustomParameters AllCustomParameters() const;

    /// Logs every reason why the user cannot be used.
    [[nodiscard]] bool Validate(const Log& logger) const;
    [[nodiscard]] std::string ToString() const;

private:
    bool _explicitConsent;
    std::string _userId;
    int _level;
    int _age;
    int _numberOfIAPs;
    DateTime _userCreationDate;
};

// Values are text only, unlike `AdCustomValue`, which can also hold numbers and flags.
struct CustomUserDataProperty {
    std::string Key;
    std::string Value;
    KESTREL_FIELDS(Key, Value)
};

/// A named test user kept in a provider's configuration.
class UserDataSet {
public:
    [[nodiscard]] const std::string& Name() const { return _name; }
    /// Made on the first read, with a random id.
    [[nodiscard]] const AdUserData& Data();

    KESTREL_FIELDS(_name, _level, _age, _consent, _numberOfIAPs, _customProperties)

private:
    [[nodiscard]] AdCustomParameters GenerateCustomPropertiesDict() const;
    [[nodiscard]] static std::string RandomUserId();

    std::string _name;
    int _level = 0;
    int _age = 1;
    bool _consent = false;
    int _numberOfIAPs = 0;
    std::vector<CustomUserDataProperty> _customProperties;
    // Empty until `Data` first runs and left out of the field list above, which names only the
    // plain values that the user is made from.
    std::optional<AdUserData> _data;
};

} // namespace kestrel::ads
