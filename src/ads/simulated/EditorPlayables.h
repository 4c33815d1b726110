/*
 * Declares the rewarded and interstitial ads that are played by a simulated overlay, and the
 * request type that carries their settings. Both ads keep overlay options and callbacks from
 * construction until they are presented. The request is one template over the configuration type,
 * with an alias for each kind.
 */
#pragma once

#include "ads/library/AdRequests.h"
#include "ads/library/PlayableAds.h"
#include "ads/simulated/EditorAd.h"

// Playable ads and requests for a provider that needs no SDK at all.

namespace kestrel::ads {

// The result is played out by the overlay: its success signal grants a fixed reward, and its
// failure reaches the listener only as a close without one.
class EditorRewardedAd final : public AbstractRewardedAd {
public:
    /// How the overlay of a rewarded video names itself, and its see-through blue.
    static constexpr std::string_view OverlayName = "RewardedVideo";
    static constexpr Color OverlayColor{0, 0, 1, 0.8f};

    EditorRewardedAd(Log logger, std::shared_ptr<IRewardedAdListener> listener, std::string placementName,
                     float duration, float openDelay, float closeDelay, float failureRate, WatchFailureType failureType,
                     int adCanvasSortOrder, std::function<void()> onAdShown, std::function<void()> onAdClosed);
    // Nothing to release: the overlay is created in PresentAd and not kept as a member.
    void Dispose() override {}

private:
    void PresentAd() override;

    // A template for overlays, copied into a new one at each presentation.
    EditorAd::Options _overlay;
    std::function<void()> _onShown;
    std::function<void()> _onClose;
};

// Unlike the rewarded ad it takes no opening delay or failure type; the constructor fixes them at
// 0 and ManualClose.
class EditorInterstitial final : public AbstractInterstitial {
public:
    /// How the overlay of an interstitial names itself, and its see-through magenta.
    static constexpr std::string_view OverlayName = "Interstitial";
    static constexpr Color OverlayColor{1, 0, 1, 0.8f};

    EditorInterstitial(Log logger, std::shared_ptr<IInterstitialListener> listener, std::string placementName,
                       float duration, float closeDelay, float failureRate, int adCanvasSortOrder,
                       std::function<void()> onAdShown, std::function<void()> onAdClosed);
    void Dispose() override {}

private:
    void PresentAd() override;

    EditorAd::Options _overlay;
    std::function<void()> _onShown;
    std::function<void()> _onClose;
};

// Config must have a RequestTimeout, which the constructor hands to the base class.
template <class Config>
class EditorAdRequest final : public AdRequest {
public:
    EditorAdRequest(std::string placementName, AdResponseCallback onResponse, CancellationSource tokenSource,
                    RequestType type, int retries, const Config& config)
        : AdRequest(std::move(placementName), std::move(onResponse), std::move(tokenSource), retries,
                    config.RequestTimeout, type),
          Configuration(config) {}

    Signal<> OnLoadTriggered;
    // A copy, so later edits to the configuration passed in do not reach a request already made.
    Config Configuration;
};

using EditorRewardedAdRequest = EditorAdRequest<RewardedAdRequestConfiguration>;
using EditorInterstitialRequest = EditorAdRequest<InterstitialRequestConfiguration>;

} // namespace kestrel::ads
