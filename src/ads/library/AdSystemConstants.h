/*
 * Gathers the fixed names, paths and limits of the ad library and the exceptions that it throws.
 * The exceptions share the base `Exception`, so a caller can catch one case by type or all of them
 * together. Most carry a fixed message, and only the initialization error adds a reason given by
 * the thrower.
 */
#pragma once

#include "engine/base/Enum.h"
#include "engine/base/Exception.h"

namespace kestrel::ads {

struct AdSystemConstants {
    /// The names are the ad-unit texts of the analytics reports.
    enum class AdUnitTypes { rewarded_video, interstitial, banner };
    // Boost.Describe knows only the names repeated here, so a new unit must be added to both
    // lists.
    BOOST_DESCRIBE_NESTED_ENUM(AdUnitTypes, rewarded_video, interstitial, banner)

    static constexpr std::string_view AdConfigurationName = "AdConfiguration";
    static constexpr std::string_view AdConfigurationAssetName = "AdConfiguration.asset";
    static constexpr std::string_view AdAdapterListName = "AdAdapterList";
    static constexpr std::string_view AdAdapterListAssetName = "AdAdapterList.asset";
    // Names the same asset as the next constant, but relative to `Assets/Resources` and without
    // the extension. Change the two together.
    static constexpr std::string_view AdConfigurationResourcesPath = "GeneratedBuildResources/AdConfiguration";
    static constexpr std::string_view AdConfigurationAssetsPath =
        "Assets/Resources/GeneratedBuildResources/AdConfiguration.asset";
    static constexpr std::string_view AdAdapterListResourcesPath = "AdSystem/AdAdapterList";
    static constexpr std::string_view AdAdapterListAssetsPath = "Assets/Resources/AdSystem/AdAdapterList.asset";
    static constexpr std::string_view AdSystemAssemblyPrefix = "Vorn.Ads";
    static constexpr std::string_view DefaultAdvertisingId = "00000000-0000-0000-0000-000000000000";
    // Also the starting value of `AdInfo::TrackingString`, which `AddTracking` compares against to
    // detect an untouched record.
    static constexpr std::string_view NoAdLoadedAnalyticsError = "NO_AD_LOAD_EVENT";
    // The default wait of `AdManager::LoadBanner`.
    static constexpr int BannerLoadTimeoutInSeconds = 30;
};

// The prefix is put before the reason: "Unable to get active configuration" becomes "There was an
// error in the Init API call: Unable to get active configuration".
struct AdManagerInitException : Exception {
    explicit AdManagerInitException(const std::string& message)
        : Exception("There was an error in the Init API call: " + message) {}
};

struct AdManagerNotInitialized : Exception {
    AdManagerNotInitialized() : Exception("AdManager is not initialized.") {}
};

// A second load is refused with this while the first is still running, rather than queued.
struct BannerLoadOperationInProgressException : Exception {
    BannerLoadOperationInProgressException()
        : Exception("Can't trigger LoadBanner while previous call is not completed") {}
};

struct BannerLoadTimeoutException : Exception {
    BannerLoadTimeoutException() : Exception("Banner Load call timed out. Giving up on waiting for callback") {}
};

struct NoBannerLoadedException : Exception {
    NoBannerLoadedException() : Exception("The is no banner loaded. Please call LoadBanner API.") {}
};

KESTREL_EXCEPTION(BannerLoadErrorException, Exception);

} // namespace kestrel::ads
