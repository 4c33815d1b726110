/*
 * Implements the bookkeeping that providers share: playing and closing update the rewarded-ad flag
 * and raise the game-wide signals, while requests are built by the derived provider and queued at
 * the manager.
 */
#include "ads/library/AdManagerProvider.h"

#include "ads/library/AdManager.h"
#include "engine/base/Runtime.h"

namespace kestrel::ads {

bool BaseAdManagerProvider::Play(AbstractRewardedAd& ad) {
    // Set before the signal is raised, so a listener that asks `IsAnyRewardedAdPlaying` already
    // gets true.
    _isAnyRewardedAdPlaying = true;
    PerGame<SharedAdEvents>().OnAnyAdPlayedAction.Raise();
    return ad.Play();
}

bool BaseAdManagerProvider::Play(AbstractInterstitial& interstitial) {
    PerGame<SharedAdEvents>().OnAnyInterstitialOpened.Raise();
    interstitial.Play();
    // Says only that the ad was told to play; the interstitial's own outcome is not passed on.
    return true;
}

void BaseAdManagerProvider::RequestRewardedAd(const std::string& placementName, AdResponseCallback onResponse,
                                              CancellationSource tokenSource, RequestType requestType) {
    // The queue is that of the global manager, whichever manager owns this provider.
    AdManager::Instance().RequestManager().EnqueueRewardedAd(
        CreateRewardedAdRequest(placementName, std::move(onResponse), std::move(tokenSource), requestType));
}

void BaseAdManagerProvider::RequestInterstitial(const std::string& placement, CancellationSource tokenSource,
                                                AdResponseCallback onResponse, RequestType requestType) {
    AdManager::Instance().RequestManager().EnqueueInterstitial(
        CreateInterstitialAdRequest(placement, std::move(onResponse), std::move(tokenSource), requestType));
}

void BaseAdManagerProvider::OnRewardedAdClosed() {
    // Cleared before the signal, so listeners find no rewarded ad playing.
    _isAnyRewardedAdPlaying = false;
    PerGame<SharedAdEvents>().OnAnyAdClosedAction.Raise();
}

void BaseAdManagerProvider::OnInterstitialClosed() {
    PerGame<SharedAdEvents>().OnAnyInterstitialClosed.Raise();
}

} // namespace kestrel::ads
