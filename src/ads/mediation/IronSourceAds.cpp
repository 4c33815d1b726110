/*
 * Presents rewarded and interstitial ads through the installed mediation agent, and starts loads
 * for requests that need one. Presenting subscribes the ad to the agent's signals and then asks
 * the SDK to show the placement; from there the signals drive the ad until a close or a failure
 * ends it. The signals belong to the agent, not to one ad, so two ads of one kind presented
 * together would both hear each event.
 */
#include "ads/mediation/IronSourceAds.h"

namespace kestrel::ads {

using AdsDataExtensions::MergeWithTracking;

void IronSourceRewardedAd::PresentAd() {
    IMediationAgent& sdk = MediationSdk::Agent();
    const auto alive = shared_from_this();
    _handlers.push_back(sdk.RewardedVideo.Opened.Subscribe([this, alive](const SdkAdInfo* info) {
        MergeWithTracking(AdInfo, info, MediationConstants::TrackingAdOpened);
        OnRewardedAdShown();
    }));
    _handlers.push_back(sdk.Rewarded.Subscribe([this, alive](const Placement& reward, const SdkAdInfo* info) {
        MergeWithTracking(AdInfo, info, MediationConstants::TrackingAdRewarded);
        // With the reward in, a later close has nothing to wait for and is reported at once.
        _delayCloseRewardedVideoAd = false;
        OnRewardedAdSuccess(reward);
    }));
    _handlers.push_back(sdk.RewardedVideo.Closed.Subscribe(
        [this, alive](const SdkAdInfo* info) { OnClosed(info ? std::optional(*info) : std::nullopt).Forget(); }));
    _handlers.push_back(sdk.RewardedVideo.ShowFailed.Subscribe(
        [this, alive](const SdkError* error, const SdkAdInfo* info) { OnShowFailed(error, info); }));
    _handlers.push_back(sdk.ImpressionDataReady.Subscribe([this, alive](const SdkImpression* data) {
        MergeWithTracking(AdInfo, data, MediationConstants::TrackingAdImpression);
    }));
    sdk.ShowRewardedVideo(PlacementName());
}

// Waits only when no reward has come yet. With a close at 0 ms, a reward at 1500 ms is reported
// first and the close follows at 2000 ms; a reward at 2500 ms finds its handler gone. The info is
// taken by value because the wait outlasts the notification that carried it.
Task<> IronSourceRewardedAd::OnClosed(std::optional<SdkAdInfo> info) {
    // Shared with OnShowFailed: whichever ends the ad first wins, and later endings are ignored.
    if (std::exchange(_adIsClosing, true)) {
        co_return;
    }
    if (_delayCloseRewardedVideoAd) {
        co_await Delay(TimeSpan::FromMilliseconds(CloseDelayTimeInMills));
    }
    MergeWithTracking(AdInfo, info ? &*info : nullptr, MediationConstants::TrackingAdClosed);
    OnRewardedAdClosed();
    Dispose();
    _onClose();
}

void IronSourceRewardedAd::OnShowFailed(const SdkError* error, const SdkAdInfo* info) {
    if (std::exchange(_adIsClosing, true)) {
        return;
    }
    // Dispose drops the subscriptions that hold the ad, so this reference keeps `_onClose` valid
    // for the last line.
    const auto alive = shared_from_this();
    if (error) {
        _logger.ErrorFormat("rewarded video ad show failed with error {0}, {1}", error->Code, error->Description);
    }
    MergeWithTracking(AdInfo, info, MediationConstants::TrackingAdClosed);
    OnRewardedAdFailure();
    Dispose();
    _onClose();
}

void IronSourceInterstitial::PresentAd() {
    IMediationAgent& sdk = MediationSdk::Agent();
    const auto alive = shared_from_this();
    _handlers.push_back(sdk.Interstitial.Opened.Subscribe([this, alive](const SdkAdInfo* info) {
        MergeWithTracking(AdInfo, info, MediationConstants::TrackingAdOpened);
        OnInterstitialShown();
    }));
    _handlers.push_back(sdk.Interstitial.Closed.Subscribe([this, alive](const SdkAdInfo* info) {
        MergeWithTracking(AdInfo, info, MediationConstants::TrackingAdClosed);
        _onClose();
        OnInterstitialClosed();
        // Comes last, since it drops the subscriptions and with them the references that keep this
        // ad alive.
        Dispose();
    }));
    _handlers.push_back(
        sdk.Interstitial.LoadFailed.Subscribe([this, alive](const SdkError& error) { OnFailed(&error); }));
    _handlers.push_back(
        sdk.Interstitial.ShowFailed.Subscribe([this, alive](const SdkError* error, const SdkAdInfo* info) {
            MergeWithTracking(AdInfo, info, MediationConstants::TrackingAdShowFailed);
            OnFailed(error);
        }));
    _handlers.push_back(sdk.ImpressionDataReady.Subscribe([this, alive](const SdkImpression* data) {
        MergeWithTracking(AdInfo, data, MediationConstants::TrackingAdImpression);
    }));
    sdk.ShowInterstitial(PlacementName());
}

// A null error is logged with an empty description and otherwise handled alike.
void IronSourceInterstitial::OnFailed(const SdkError* error) {
    _logger.ErrorFormat("Interstitial error: {0}", error ? error->Description : "");
    _onClose();
    OnInterstitialFailure();
    Dispose();
}

void IronSourceRewardedAdService::OnStartRequest(AdRequest& request) {
    IMediationAgent& sdk = MediationSdk::Agent();
    const auto* own = dynamic_cast<ISRewardedAdRequest*>(&request);
    // Without manual loading nothing is started here; the request then depends on the SDK getting
    // a video by itself.
    if (own && own->ManualAdLoadEnabled && !sdk.IsRewardedVideoAvailable()) {
        own->OnManualLoadTriggered.Raise();
        sdk.LoadRewardedVideo();
    }
}

void IronSourceInterstitialAdService::OnStartRequest(AdRequest& request) {
    IMediationAgent& sdk = MediationSdk::Agent();
    // A ready interstitial already completes the request, so no second load is started and
    // OnLoadTriggered stays silent.
    if (sdk.IsInterstitialReady()) {
        return;
    }
    if (const auto* own = dynamic_cast<MobileInterstitialRequest*>(&request)) {
        own->OnLoadTriggered.Raise();
    }
    sdk.LoadInterstitial();
}

} // namespace kestrel::ads
