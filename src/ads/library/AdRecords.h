#pragma once

#include "ads/library/AdSystemConstants.h"

#include <optional>
#include <string>

namespace kestrel::ads {

/// A text that the SDK may leave out.
using AdText = std::optional<std::string>;

/// What the SDK reported about a loaded ad.
struct AdInfo {
    AdText AuctionId;
    AdText AdUnit;
    AdText Country;
    AdText AB;
    AdText SegmentName;
    AdText AdNetwork;
    AdText InstanceName;
    AdText InstanceId;
    double Revenue = 0;
    AdText Precision;
    double LifetimeRevenue = 0;
    AdText EncryptedCPM;
    int LoadingTimeMS = 0;
    std::string TrackingString{AdSystemConstants::NoAdLoadedAnalyticsError};

    [[nodiscard]] const std::string& GetAdNetworkOrTracking() const;
    /// Notes a step that the ad went through before any network was known.
    void AddTracking(std::string_view event);
};

/// One paid impression.
struct ImpressionData {
    std::int64_t AdDisplayTimeMS = 0;
    AdText AuctionId;
    AdText AdUnit;
    AdText AdNetwork;
    AdText InstanceName;
    AdText InstanceId;
    AdText Country;
    AdText Placement;
    std::optional<double> Revenue;
    AdText Precision;
    AdText Ab;
    AdText SegmentName;
    std::optional<double> LifetimeRevenue;
    AdText EncryptedCPM;
    std::optional<int> ConversionValue;
    AdText AllData;

    [[nodiscard]] std::string ToString() const;
};

/// The reward of a completed rewarded ad.
struct Placement {
    std::string PlacementName;
    std::string RewardName;
    int RewardAmount = 0;

    [[nodiscard]] std::string ToString() const;
};

struct AdError {
    int ErrorCode = 0;
    std::string ErrorType;

    [[nodiscard]] std::string ToString() const;
};

enum class BannerPosition { Top, Bottom };

struct BannerSize {
    std::string Name;
    int Width = 0;
    int Height = 0;
    float AspectRatio = 0;

    BannerSize(int width, int height);
    BannerSize(std::string description, float aspectRatio);

    [[nodiscard]] static BannerSize Standard() { return {"BANNER", 6.4f}; }
    [[nodiscard]] static BannerSize Large() { return {"LARGE", 3.5555556f}; }
    [[nodiscard]] static BannerSize Rectangle() { return {"RECTANGLE", 1.2f}; }
    /// Flatter on a wide screen.
    [[nodiscard]] static BannerSize GetSmartBannerSize();

    [[nodiscard]] std::string ToString() const;
};

/// The loaded banner.
struct BannerData {
    std::string Placement;
    BannerSize Size;
    BannerPosition Position = BannerPosition::Top;
    std::int64_t LoadTimeMS = 0;
};

} // namespace kestrel::ads
