/*
 * Defines the boundary between the adapter and a concrete mediation SDK: plain records for what
 * the SDK reports, signals for when it reports, and an abstract agent for the calls. Settings go
 * in first, then Initialize, then loads and shows, whose results come back through the signals and
 * not as return values. Payloads passed by pointer can be null and listeners must check them,
 * while those passed by reference are there in each notification.
 */
#pragma once

#include "ads/library/AdRecords.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Signal.h"

// What the adapter needs of an ad-mediation SDK. An implementation raises its notifications on the main thread, and
// never inside the call that caused them.

namespace kestrel::ads {

// Every field is optional: an absent one adds nothing when the record is merged into an AdInfo.
struct SdkAdInfo {
    AdText AuctionId, Ab, AdNetwork, AdUnit, Country, EncryptedCPM, InstanceId, InstanceName, Precision, SegmentName;
    std::optional<double> LifetimeRevenue, Revenue;

    [[nodiscard]] std::string ToString() const;
};

// Being an SdkAdInfo, it can be handed to MergeWithTracking, which reads the base fields only;
// Placement, ConversionValue and AllData don't reach the AdInfo that way.
struct SdkImpression : SdkAdInfo {
    AdText Placement;
    std::optional<int> ConversionValue;
    AdText AllData;
};

struct SdkError {
    int Code = 0;
    std::string Description;

    [[nodiscard]] std::string ToString() const;
};

struct SdkBannerSize {
    std::string Name; ///< Empty when the width and height count.
    int Width = 0;
    int Height = 0;
    bool Adaptive = false;
};

enum class SdkBannerPosition { Top = 1, Bottom = 2 };

struct SdkSegment {
    int Level = 0;
    std::int64_t UserCreationDate = 0;
    int PurchaseCount = 0;
    int Age = 0;
    bool IsPaying = false;
    OrderedMap<std::string, std::string> Customs;

    [[nodiscard]] OrderedMap<std::string, std::string> AsDictionary() const;
};

// Rewarded videos and interstitials each have a set of their own, so one piece of listening code
// can serve both. No payload here names the placement; a listener has to know by itself which ad
// is on screen.
struct SdkFullScreenEvents {
    Signal<const SdkAdInfo&> Ready;
    Signal<const SdkError&> LoadFailed;
    Signal<const SdkAdInfo*> Opened;
    Signal<const SdkAdInfo*> Closed;
    // The two pointers are independent, so each needs its own check.
    Signal<const SdkError*, const SdkAdInfo*> ShowFailed;
};

struct SdkBannerEvents {
    // The one banner notification whose info may be null.
    Signal<const SdkAdInfo*> Loaded;
    Signal<const SdkError&> LoadFailed;
    Signal<const SdkAdInfo&> Clicked;
    Signal<const SdkAdInfo&> ScreenPresented;
    Signal<const SdkAdInfo&> ScreenDismissed;
    Signal<const SdkAdInfo&> LeftApplication;
};

class IMediationAgent {
public:
    virtual ~IMediationAgent() = default;

    Signal<> InitializationCompleted;
    Signal<const std::string&> SegmentReceived;
    Signal<const SdkImpression*> ImpressionDataReady;
    SdkFullScreenEvents RewardedVideo;
    Signal<> RewardedVideoUnavailable;
    // Comes apart from RewardedVideo.Closed, before or after it; IronSourceRewardedAd copes with
    // both orders.
    Signal<const Placement&, const SdkAdInfo*> Rewarded;
    SdkFullScreenEvents Interstitial;
    SdkBannerEvents Banner;

    /// These precede `Initialize`.
    virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetConsent(bool consent) = 0;
    virtual void SetSegment(const SdkSegment& segment) = 0;
    // The request service calls LoadRewardedVideo only for requests with ManualAdLoadEnabled set,
    // so that flag and this setting have to agree.
    virtual void SetManualLoadRewardedVideo(bool manual) = 0;
    virtual void SetTrackNetworkState(bool track) = 0;

    virtual void Initialize(const std::string& appKey, const std::vector<std::string>& adUnits) = 0;
    virtual void SetAdaptersDebug(bool debug) = 0;
    virtual void OnApplicationPause(bool paused) = 0;
    virtual void ValidateIntegration() = 0;
    virtual void LaunchTestSuite() = 0;

    // Answers for the unit as a whole, while capping is asked per placement, so an available video
    // can still be capped for the placement that wants it.
    [[nodiscard]] virtual bool IsRewardedVideoAvailable() const = 0;
    [[nodiscard]] virtual bool IsRewardedVideoPlacementCapped(const std::string& placement) const = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;

    [[nodiscard]] virtual bool IsInterstitialReady() const = 0;
    [[nodiscard]] virtual bool IsInterstitialPlacementCapped(const std::string& placement) const = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;

    [[nodiscard]] virtual bool IsBannerPlacementCapped(const std::string& placement) const = 0;
    // The outcome arrives later, as Banner.Loaded or Banner.LoadFailed.
    virtual void LoadBanner(const SdkBannerSize& size, SdkBannerPosition position, const std::string& placement) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
};

/// The game's one agent: `PerGame<MediationSdk>()`. Start-up installs it.
struct MediationSdk {
    // Null until it is set. Agent() looks here at each call and hands out a plain reference, which
    // is valid only while this agent stays alive.
    std::shared_ptr<IMediationAgent> Installed;

    /// Throws AdManagerInitException when none is installed.
    [[nodiscard]] static IMediationAgent& Agent();
};

namespace AdsDataExtensions {

[[nodiscard]] SdkBannerPosition ToIronSourceBannerPosition(BannerPosition position);
[[nodiscard]] SdkBannerSize ToIronSourceBannerSize(const BannerSize& size);
[[nodiscard]] AdError ToVornError(const SdkError& error);
[[nodiscard]] AdInfo ToVornAdInfo(const SdkAdInfo& info);
/// Fills what `info` lacks from `newInfo`, when there is one, and notes the event.
void MergeWithTracking(AdInfo& info, const SdkAdInfo* newInfo, std::string_view trackEvent);

} // namespace AdsDataExtensions

} // namespace kestrel::ads
