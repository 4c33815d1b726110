/*
 * Gathers the settings of simulated rewarded videos, interstitials and banners into one
 * configuration that extends AdConfiguration. The two full-screen kinds inherit a shared choice of
 * which placement counts as capped; banners have none. Each kind names its settings in a field
 * list beside the members.
 */
#pragma once

#include "ads/library/AdConfiguration.h"
#include "engine/base/Enum.h"

// How simulated ads behave. Times are seconds; rates and probabilities run from 0 to 1.

namespace kestrel::ads {

/// Whether a failed showing closes at once or stays until it is closed by hand.
enum class WatchFailureType { ForceClose, ManualClose };
// The macro describes just the enumerators listed here, so a new one must be added to both lines.
BOOST_DESCRIBE_ENUM(WatchFailureType, ForceClose, ManualClose)

enum class AdAvailability { Always, Never, Sometimes };
BOOST_DESCRIBE_ENUM(AdAvailability, Always, Never, Sometimes)

struct SimulatedCapping {
    // Both words are reserved: a placement with either name could not be capped by itself.
    static constexpr std::string_view AllAdPlacementsCappedOption = "All";
    static constexpr std::string_view NoneAdPlacementsCappedOption = "None";

    std::string CappedAdPlacement{NoneAdPlacementsCappedOption};

    // "None" caps nothing, "All" caps every placement, and any other value caps the one placement
    // that matches it exactly, case included. With "CoinBox", CoinBox is capped and FreeLootBox is
    // not.
    [[nodiscard]] bool IsAdPlacementCapped(std::string_view placement) const {
        return CappedAdPlacement != NoneAdPlacementsCappedOption &&
               (CappedAdPlacement == AllAdPlacementsCappedOption || CappedAdPlacement == placement);
    }
};

struct RewardedAdRequestConfiguration : SimulatedCapping {
    int RequestTimeout = 20;
    // The type is qualified because the member has the same name and would otherwise change its
    // meaning within the struct.
    ads::AdAvailability AdAvailability = AdAvailability::Always;
    int WatchDuration = 5;
    float RequestTimeoutProbability = 0.5f;
    float WatchFailureRate = 0;
    int RequestWaitTime = 3;
    int AvailabilityChangeDelay = 0;
    ads::WatchFailureType WatchFailureType = WatchFailureType::ManualClose;
    float AdOpenDelay = 0;
    int AdClosedDelay = 0;
    // The inherited CappedAdPlacement is listed here because SimulatedCapping has no field list of
    // its own.
    KESTREL_FIELDS(RequestTimeout, AdAvailability, WatchDuration, RequestTimeoutProbability, WatchFailureRate,
                   RequestWaitTime, AvailabilityChangeDelay, WatchFailureType, CappedAdPlacement, AdOpenDelay,
                   AdClosedDelay)
};

struct InterstitialRequestConfiguration : SimulatedCapping {
    int RequestTimeout = 5;
    int WatchDuration = 5;
    float RequestFailureRate = 0;
    float WatchFailureRate = 0;
    int RequestWaitTime = 3;
    float RequestRestartDelay = 5;
    float AdClosedDelay = 0;
    KESTREL_FIELDS(RequestTimeout, WatchDuration, RequestFailureRate, WatchFailureRate, RequestWaitTime,
                   RequestRestartDelay, CappedAdPlacement, AdClosedDelay)
};

// Has no watch or closing time, as the banner overlay's constructor takes neither.
struct BannerAdConfiguration {
    float AdOpenDelay = 3;
    float FailureRate = 0;
    KESTREL_FIELDS(AdOpenDelay, FailureRate)
};

struct EditorAdConfiguration : AdConfiguration {
    RewardedAdRequestConfiguration RewardedAdRequestConfig;
    InterstitialRequestConfiguration InterstitialRequestConfig;
    BannerAdConfiguration BannerAdConfig;
    int EditorAdCanvasSortOrder = 0;
    KESTREL_FIELDS_AFTER(AdConfiguration, RewardedAdRequestConfig, InterstitialRequestConfig, BannerAdConfig,
                         EditorAdCanvasSortOrder)
};

} // namespace kestrel::ads
