/*
 * Implements the ad records' text forms, the tracking trail that stands in for an unknown ad
 * network, and the checks on banner sizes. The banner constructors throw on bad input, so a
 * constructed size has a positive aspect ratio.
 */
#include "ads/library/AdRecords.h"

#include "engine/base/Application.h"
#include "engine/base/Format.h"

namespace kestrel::ads {

// A missing and an empty network name count alike. The reference points into this record, so it
// must not outlive it.
const std::string& AdInfo::GetAdNetworkOrTracking() const {
    return AdNetwork && !AdNetwork->empty() ? *AdNetwork : TrackingString;
}

void AdInfo::AddTracking(std::string_view event) {
    if (AdNetwork && !AdNetwork->empty()) {
        return;
    }
    // The placeholder gives way to the first step. Adding "a" and then "b" to a fresh record
    // yields ",a" and then ",a,b"; the leading comma stays.
    if (TrackingString == AdSystemConstants::NoAdLoadedAnalyticsError) {
        TrackingString.clear();
    }
    TrackingString += Format(",{0}", event);
}

std::string ImpressionData::ToString() const {
    // The outer braces are joined on outside `Format`, where braces mark placeholders. `AllData`
    // is not printed.
    return "ImpressionData{" +
           Format("auctionId='{0}', adUnit='{1}', country='{2}', ab='{3}', segmentName='{4}', placement='{5}', "
                  "adNetwork='{6}', instanceName='{7}', instanceId='{8}', revenue={9}, precision='{10}', "
                  "lifetimeRevenue={11}, encryptedCPM='{12}', conversionValue={13}, adDisplayTimeMS={14}",
                  AuctionId, AdUnit, Country, Ab, SegmentName, Placement, AdNetwork, InstanceName, InstanceId, Revenue,
                  Precision, LifetimeRevenue, EncryptedCPM, ConversionValue, AdDisplayTimeMS) +
           "}";
}

std::string Placement::ToString() const {
    return Format("{0} : {1} : {2}", PlacementName, RewardName, RewardAmount);
}

std::string AdError::ToString() const {
    return Format("{0} : {1}", ErrorCode, ErrorType);
}

BannerSize::BannerSize(int width, int height) : Width(width), Height(height) {
    if (width <= 0) {
        throw ArgumentException("width must be greater than zero");
    }
    if (height <= 0) {
        throw ArgumentException("height must be greater than zero");
    }
    // The casts avoid integer division: 320 by 50 gives 6.4, not 6.
    AspectRatio = static_cast<float>(width) / static_cast<float>(height);
}

BannerSize::BannerSize(std::string description, float aspectRatio)
    : Name(std::move(description)), AspectRatio(aspectRatio) {
    // Tests the member because `description` has already been moved from.
    if (Name.empty()) {
        throw ArgumentException("description cannot be null or empty");
    }
    // Written as a negation so that NaN is refused too.
    if (!(aspectRatio > 0)) {
        throw ArgumentException("aspect ratio must be greater than zero");
    }
}

BannerSize BannerSize::GetSmartBannerSize() {
    constexpr int WidestNarrowScreen = 720;
    // A width of 720 still gives 6.4, while 721 gives 8.088889. `Width` and `Height` stay 0 in
    // sizes made from a ratio.
    return {"SMART", PerGame<Application>().ScreenSize.x <= WidestNarrowScreen ? 6.4f : 8.088889f};
}

std::string BannerSize::ToString() const {
    return Format("{0} w:{1} h:{2}", Name, Width, Height);
}

} // namespace kestrel::ads
