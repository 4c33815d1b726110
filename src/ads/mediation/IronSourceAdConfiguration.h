/*
 * Chooses the app key and the ad units with which the mediation SDK is started, and keeps named
 * test users. A key getter takes the child key if the caller forces it or the age lies below the
 * threshold, and the adult key otherwise. The private values have no setters and are named in the
 * field list.
 */
#pragma once

#include "ads/library/AdConfiguration.h"
#include "ads/library/AdUserData.h"

namespace kestrel::ads {

/// The mediation account's keys, one for adults and one for children in each store, and what to ask of the SDK.
class IronSourceAdConfiguration : public AdConfiguration {
public:
    /// Times are seconds.
    struct RewardedAdRequestConfiguration {
        int RequestTimeout = 20;
        int AvailabilityCheckFrequency = 3;
        KESTREL_FIELDS(RequestTimeout, AvailabilityCheckFrequency)
    };
    struct InterstitialRequestConfiguration {
        int RequestTimeout = 20;
        int RequestRestartDelay = 20;
        int AvailabilityCheckFrequency = 3;
        KESTREL_FIELDS(RequestTimeout, RequestRestartDelay, AvailabilityCheckFrequency)
    };

    bool Debug = false;
    bool ValidateOnInitialize = false; ///< Only together with `Debug`.
    RewardedAdRequestConfiguration RewardedAdRequestConfig;
    InterstitialRequestConfiguration InterstitialRequestConfig;
    bool ShouldTrackNetworkState = false;

    /// The SDK's names of the units that are switched on.
    [[nodiscard]] std::vector<std::string> AdUnits() const {
        std::vector<std::string> units;
        // Each pair decays to a bool and a `const char*`, which gives the list one element type.
        // With the defaults the result is "rewardedvideo", "interstitial"; with everything off it
        // is empty.
        for (const auto& [on, name] :
             {std::pair(_rewardedVideo, "rewardedvideo"), std::pair(_interstitials, "interstitial"),
              std::pair(_offerwall, "offerwall"), std::pair(_banner, "banner")}) {
            if (on) {
                units.emplace_back(name);
            }
        }
        return units;
    }

    // With the default threshold of 16, an age of 15 is a child's and 16 an adult's.
    [[nodiscard]] bool IsChildDirected(int age) const { return age < _adultAppAgeThreshold; }
    [[nodiscard]] const std::string& GetAppId(int age, bool forceChild) const {
        return GetAndroidGooglePlayStoreAppId(age, forceChild);
    }
    [[nodiscard]] const std::string& GetAndroidGooglePlayStoreAppId(int age, bool forceChild) const {
        // `||` binds tighter than `?:`, so either condition alone selects the child key. The
        // reference points into this object, and an unset key comes back empty.
        return forceChild || IsChildDirected(age) ? _childAndroidAppKey : _adultAndroidAppKey;
    }
    [[nodiscard]] const std::string& GetIOSAppId(int age, bool forceChild) const {
        return forceChild || IsChildDirected(age) ? _childIOSAppKey : _adultIOSAppKey;
    }
    [[nodiscard]] const std::string& GetAndroidAmazonStoreAppId(int age, bool forceChild) const {
        return forceChild || IsChildDirected(age) ? _childAmazonAppKey : _adultAmazonAppKey;
    }

    /// Null when there is none.
    [[nodiscard]] UserDataSet* UserDataSetWithName(std::string_view name) {
        // The first match wins when two sets share a name. The pointer leads into the vector, so
        // it is good only until the list changes; it is not const because reading a set's data may
        // create it.
        const auto found = std::ranges::find(_userDataSets, name, &UserDataSet::Name);
        return found == _userDataSets.end() ? nullptr : &*found;
    }
    [[nodiscard]] bool HasUserDataSetWithName(std::string_view name) { return UserDataSetWithName(name) != nullptr; }

    KESTREL_FIELDS_AFTER(AdConfiguration, Debug, ValidateOnInitialize, _rewardedVideo, _interstitials, _offerwall,
                         _banner, RewardedAdRequestConfig, InterstitialRequestConfig, _adultAppAgeThreshold,
                         ShouldTrackNetworkState, _adultIOSAppKey, _childIOSAppKey, _adultAndroidAppKey,
                         _childAndroidAppKey, _adultAmazonAppKey, _childAmazonAppKey, _userDataSets)

private:
    bool _rewardedVideo = true;
    bool _interstitials = true;
    bool _offerwall = false;
    bool _banner = false;
    // Separate from the fixed ages 13 and 16 in `AdUserData`, which do not follow a change made
    // here.
    int _adultAppAgeThreshold = 16;
    std::string _adultIOSAppKey;
    std::string _childIOSAppKey;
    std::string _adultAndroidAppKey;
    std::string _childAndroidAppKey;
    std::string _adultAmazonAppKey;
    std::string _childAmazonAppKey;
    std::vector<UserDataSet> _userDataSets;
};

} // namespace kestrel::ads
