/*
 * Moves a rewarded ad or an interstitial through its states and reports the end to its listener.
 * `Play` starts the clock and asks the subclass to present; the subclass then calls the shown,
 * success, closed or failure step. The steps update the status on the calling thread, while the
 * listener call is queued on the dispatcher, so a listener may run some time after the step.
 */
#include "ads/library/PlayableAds.h"

#include "ads/library/AdManager.h"
#include "engine/base/Runtime.h"

namespace kestrel::ads {
namespace {

struct InstanceIDCounter {
    int Next = 0;
};

void Dispatch(std::function<void()> action) {
    AdManager::Instance().RequestManager().Dispatcher().Enqueue(std::move(action));
}

std::size_t ThreadId() {
    // A thread id has no number of its own, so its hash stands in for one in the log.
    return std::hash<std::thread::id>()(std::this_thread::get_id());
}

} // namespace

AbstractRewardedAd::AbstractRewardedAd(Log logger, std::string placementName,
                                       std::shared_ptr<IRewardedAdListener> listener, std::optional<ads::AdInfo> info)
    : AdInfo(info.value_or(ads::AdInfo())),
      _logger(std::move(logger)),
      _listener(std::move(listener)),
      _placementName(std::move(placementName)) {}

bool AbstractRewardedAd::Play() {
    if (Status != RewardedAdStatus::Ready) {
        _logger.Error("Cannot play rewarded ad when it isn't ready");
        return false;
    }
    _watch.Restart();
    // Set before `PresentAd`, which may report back at once; set afterwards, it would overwrite
    // Playing with Loading.
    Status = RewardedAdStatus::Loading;
    PresentAd();
    return true;
}

void AbstractRewardedAd::OnRewardedAdShown() {
    Status = RewardedAdStatus::Playing;
    _watch.Stop();
    LoadingTimeMS = _watch.ElapsedMilliseconds();
}

void AbstractRewardedAd::OnRewardedAdSuccess(Placement placement) {
    _placement = std::move(placement);
    Status = RewardedAdStatus::Success;
}

void AbstractRewardedAd::OnRewardedAdClosed() {
    // Closed while still Playing means that no success came, so the showing failed. A status of
    // Success is left alone.
    if (Status == RewardedAdStatus::Playing) {
        Status = RewardedAdStatus::Failure;
    }
    if (_listener) {
        // Keeps the ad alive and reads listener, status and placement when the action runs. So
        // `RemoveListener` still takes effect in between, and a success that arrives in that time
        // is reported.
        Dispatch([ad = shared_from_this()] {
            if (const auto listener = ad->_listener) {
                listener->OnRewardedAdClosed(ad->Status, ad->_placement);
            }
        });
    }
}

void AbstractRewardedAd::OnRewardedAdFailure() {
    Status = RewardedAdStatus::Failure;
    if (_listener) {
        // Holds the listener itself, so here a removal after this point does not stop the call.
        Dispatch([listener = _listener] { listener->OnRewardedAdWatchFailure(); });
    }
}

AbstractInterstitial::AbstractInterstitial(Log logger, std::string placementName,
                                           std::shared_ptr<IInterstitialListener> listener,
                                           std::optional<ads::AdInfo> info)
    : AdInfo(info.value_or(ads::AdInfo())),
      _logger(std::move(logger)),
      _listener(std::move(listener)),
      _placementName(std::move(placementName)),
      _instanceID(PerGame<InstanceIDCounter>().Next++) {}

void AbstractInterstitial::Play() {
    if (Status != InterstitialStatus::Ready) {
        _logger.ErrorFormat("Cannot play interstitial when it isn't ready ID:{0} ThreadID:{1}", _instanceID,
                            ThreadId());
        return;
    }
    _watch.Restart();
    Status = InterstitialStatus::Loading;
    PresentAd();
}

void AbstractInterstitial::OnInterstitialShown() {
    Status = InterstitialStatus::Playing;
    _watch.Stop();
    LoadingTimeMS = _watch.ElapsedMilliseconds();
}

void AbstractInterstitial::OnInterstitialClosed() {
    // No reward is involved, so a close counts as success whatever the status was.
    Status = InterstitialStatus::Success;
    if (_listener) {
        Dispatch([ad = shared_from_this()] {
            if (const auto listener = ad->_listener) {
                listener->OnInterstitialClosed(ad->Status);
            }
        });
    }
}

void AbstractInterstitial::OnInterstitialFailure() {
    _logger.ErrorFormat("Interstitial Failure ID:{0} ThreadID:{1}", _instanceID, ThreadId());
    Status = InterstitialStatus::Failure;
    if (_listener) {
        Dispatch([listener = _listener] { listener->OnInterstitialWatchFailure(); });
    }
}

} // namespace kestrel::ads
