/*
 * Declares the two kinds of ad that show through the mediation SDK, and the two services that
 * decide when a request for one is fulfilled. A service starts a load where one is needed and asks
 * the SDK whether an ad is ready. Showing is the work of a separate ad object, which reports its
 * end through the callback it was built with. Ads must be owned by a shared_ptr, since presenting
 * calls shared_from_this.
 */
#pragma once

#include "ads/library/AdRequests.h"
#include "ads/library/PlayableAds.h"
#include "ads/mediation/MediationSdk.h"

// The adapter's playable ads and request services. An ad that is showing is kept alive by its subscriptions to the SDK,
// until it is disposed.

namespace kestrel::ads {

struct MediationConstants {
    static constexpr std::string_view TrackingAdOpened = "ad_open";
    static constexpr std::string_view TrackingAdImpression = "ad_impression";
    static constexpr std::string_view TrackingAdShowFailed = "ad_show_fail";
    static constexpr std::string_view TrackingAdClosed = "ad_closed";
    static constexpr std::string_view TrackingAdRewarded = "ad_rewarded";
};

KESTREL_EXCEPTION(ImpressionEventException, Exception);

class IronSourceRewardedAd final : public AbstractRewardedAd {
public:
    /// A reward that arrives this long after the close still counts.
    static constexpr int CloseDelayTimeInMills = 2000;

    IronSourceRewardedAd(Log logger, std::string placementName, std::shared_ptr<IRewardedAdListener> listener,
                         std::optional<ads::AdInfo> info, std::function<void()> onAdClosed)
        : AbstractRewardedAd(std::move(logger), std::move(placementName), std::move(listener), std::move(info)),
          _onClose(std::move(onAdClosed)) {}

    // Clearing the handlers stops the SDK's notifications to this ad; a second call finds an empty
    // list and does nothing.
    void Dispose() override { _handlers.clear(); }

private:
    void PresentAd() override;
    Task<> OnClosed(std::optional<SdkAdInfo> info);
    void OnShowFailed(const SdkError* error, const SdkAdInfo* info);

    // Called without a check, so it must not be empty. It runs at most once, because
    // `_adIsClosing` lets a single ending through.
    std::function<void()> _onClose;
    std::vector<Subscription> _handlers;
    bool _adIsClosing = false;
    // True until a reward arrives; while it is true, a close is held back for
    // CloseDelayTimeInMills.
    bool _delayCloseRewardedVideoAd = true;
};

class IronSourceInterstitial final : public AbstractInterstitial {
public:
    IronSourceInterstitial(Log logger, std::string placementName, std::shared_ptr<IInterstitialListener> listener,
                           std::optional<ads::AdInfo> info, std::function<void()> onAdClosed)
        : AbstractInterstitial(std::move(logger), std::move(placementName), std::move(listener), std::move(info)),
          _onClose(std::move(onAdClosed)) {}

    void Dispose() override { _handlers.clear(); }

private:
    void PresentAd() override;
    void OnFailed(const SdkError* error);

    std::function<void()> _onClose;
    std::vector<Subscription> _handlers;
};

class ISRewardedAdRequest final : public MobileRewardedAdRequest {
public:
    using MobileRewardedAdRequest::MobileRewardedAdRequest;

    // While this is false, the service doesn't call LoadRewardedVideo for the request.
    bool ManualAdLoadEnabled = false;
    // Raised just before the service asks the SDK to load, and only when no video was available.
    Signal<> OnManualLoadTriggered;
};

/// A request succeeds as soon as the SDK has a video, whichever placement asked.
class IronSourceRewardedAdService final : public BaseRewardedAdService {
public:
    [[nodiscard]] bool IsValidInstance() const override { return true; }

private:
    void OnStartRequest(AdRequest& request) override;
    bool IsRequestCompleted(AdRequest&) override { return MediationSdk::Agent().IsRewardedVideoAvailable(); }
};

class IronSourceInterstitialAdService final : public BaseInterstitialAdService {
public:
    [[nodiscard]] bool IsValidInstance() const override { return true; }

private:
    void OnStartRequest(AdRequest& request) override;
    // Holds for any placement, since the SDK's readiness check takes none.
    bool IsRequestCompleted(AdRequest&) override { return MediationSdk::Agent().IsInterstitialReady(); }
};

} // namespace kestrel::ads
