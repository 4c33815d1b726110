/*
 * Finds the installed agent and translates between the SDK's records and the library's. Ad info
 * passes through the Merge overloads, which only fill gaps: what is already known stays, so
 * several notifications about one ad add up in one AdInfo and the first usable value wins.
 */
#include "ads/mediation/MediationSdk.h"

#include "engine/base/Format.h"
#include "engine/base/Runtime.h"

namespace kestrel::ads {
namespace {

// An empty string counts as unknown, just like an absent one.
void Merge(AdText& known, const AdText& reported) {
    known = known && !known->empty() ? known : reported;
}

// Zero stands for unknown: 0 with a report of 0.02 becomes 0.02, 0.01 with the same report stays
// 0.01, and 0 without a report stays 0.
void Merge(double& known, std::optional<double> reported) {
    known = known != 0 ? known : reported.value_or(0);
}

void Merge(AdInfo& info, const SdkAdInfo& reported) {
    Merge(info.AuctionId, reported.AuctionId);
    Merge(info.AB, reported.Ab);
    Merge(info.AdNetwork, reported.AdNetwork);
    Merge(info.AdUnit, reported.AdUnit);
    Merge(info.Country, reported.Country);
    Merge(info.EncryptedCPM, reported.EncryptedCPM);
    Merge(info.InstanceId, reported.InstanceId);
    Merge(info.InstanceName, reported.InstanceName);
    Merge(info.Precision, reported.Precision);
    Merge(info.SegmentName, reported.SegmentName);
    Merge(info.LifetimeRevenue, reported.LifetimeRevenue);
    Merge(info.Revenue, reported.Revenue);
}

} // namespace

std::string SdkAdInfo::ToString() const {
    return Format("{0} from {1} (auction {2})", AdUnit, AdNetwork, AuctionId);
}

std::string SdkError::ToString() const {
    return Format("{0} : {1}", Code, Description);
}

OrderedMap<std::string, std::string> SdkSegment::AsDictionary() const {
    OrderedMap<std::string, std::string> entries;
    entries["level"] = ToText(Level);
    entries["userCreationDate"] = ToText(UserCreationDate);
    entries["purchases"] = ToText(PurchaseCount);
    entries["age"] = ToText(Age);
    entries["isPaying"] = IsPaying ? "true" : "false";
    // Customs are written last, so a custom entry named "level" replaces the built-in one.
    for (const auto& [key, value] : Customs) {
        entries[key] = value;
    }
    return entries;
}

IMediationAgent& MediationSdk::Agent() {
    const auto& agent = PerGame<MediationSdk>().Installed;
    if (!agent) {
        throw AdManagerInitException("No mediation SDK is installed");
    }
    return *agent;
}

// Any position other than Bottom becomes Top.
SdkBannerPosition AdsDataExtensions::ToIronSourceBannerPosition(BannerPosition position) {
    return position == BannerPosition::Bottom ? SdkBannerPosition::Bottom : SdkBannerPosition::Top;
}

// A name takes precedence, and the width and height are then sent as 0. Without a name, 320 by 50
// goes out as given.
SdkBannerSize AdsDataExtensions::ToIronSourceBannerSize(const BannerSize& size) {
    return size.Name.empty() ? SdkBannerSize{"", size.Width, size.Height, true} : SdkBannerSize{size.Name, 0, 0, true};
}

AdError AdsDataExtensions::ToVornError(const SdkError& error) {
    return {error.Code, error.Description};
}

AdInfo AdsDataExtensions::ToVornAdInfo(const SdkAdInfo& info) {
    AdInfo converted;
    Merge(converted, info);
    return converted;
}

void AdsDataExtensions::MergeWithTracking(AdInfo& info, const SdkAdInfo* newInfo, std::string_view trackEvent) {
    if (newInfo) {
        Merge(info, *newInfo);
    }
    // Noted even when there is no new info, so a null report still leaves its event.
    info.AddTracking(trackEvent);
}

} // namespace kestrel::ads
