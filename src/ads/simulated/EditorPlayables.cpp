/*
 * Turns the signals of a simulated overlay into the notifications of the rewarded and interstitial
 * base classes. The constructors only store overlay options and two optional callbacks. Each
 * presentation then makes a fresh overlay from those options, connects its signals and shows it.
 * The base class is told first, the callback after it.
 */
#include "ads/simulated/EditorPlayables.h"

namespace kestrel::ads {
namespace {

// Calling an empty std::function throws, and both callbacks may be left out.
void CallIfSet(const std::function<void()>& action) {
    if (action) {
        action();
    }
}

} // namespace

// The options are filled by position, in the order of EditorAd::Options and not of these
// parameters. Neighbouring floats would swap without a compile error.
EditorRewardedAd::EditorRewardedAd(Log logger, std::shared_ptr<IRewardedAdListener> listener, std::string placementName,
                                   float duration, float openDelay, float closeDelay, float failureRate,
                                   WatchFailureType failureType, int adCanvasSortOrder, std::function<void()> onAdShown,
                                   std::function<void()> onAdClosed)
    : AbstractRewardedAd(std::move(logger), std::move(placementName), std::move(listener), std::nullopt),
      _overlay{
          duration,         failureRate, openDelay, closeDelay, failureType, OverlayColor, std::string(OverlayName),
          adCanvasSortOrder},
      _onShown(std::move(onAdShown)),
      _onClose(std::move(onAdClosed)) {}

void EditorRewardedAd::PresentAd() {
    // The overlay lives while it shows, and keeps this ad alive through its listeners.
    const auto overlay = std::make_shared<EditorAd>(_overlay);
    // This one shared pointer keeps the ad alive for the other listeners too, which capture a bare
    // this. The ad must itself be owned by a shared_ptr, or shared_from_this throws.
    overlay->OnShow.Add([this, alive = shared_from_this()] {
        OnRewardedAdShown();
        CallIfSet(_onShown);
    });
    // Comes when the countdown succeeds, before the close. A failed or early closed video reports
    // the close alone.
    overlay->OnSuccess.Add([this] { OnRewardedAdSuccess({"editor_rewarded_ad", "editor_reward", 1}); });
    overlay->OnClosed.Add([this] {
        OnRewardedAdClosed();
        CallIfSet(_onClose);
    });
    overlay->Show();
}

// Opens without delay, and a failure stays on screen until closed by hand.
EditorInterstitial::EditorInterstitial(Log logger, std::shared_ptr<IInterstitialListener> listener,
                                       std::string placementName, float duration, float closeDelay, float failureRate,
                                       int adCanvasSortOrder, std::function<void()> onAdShown,
                                       std::function<void()> onAdClosed)
    : AbstractInterstitial(std::move(logger), std::move(placementName), std::move(listener), std::nullopt),
      _overlay{duration,
               failureRate,
               0,
               closeDelay,
               WatchFailureType::ManualClose,
               OverlayColor,
               std::string(OverlayName),
               adCanvasSortOrder},
      _onShown(std::move(onAdShown)),
      _onClose(std::move(onAdClosed)) {}

void EditorInterstitial::PresentAd() {
    const auto overlay = std::make_shared<EditorAd>(_overlay);
    overlay->OnShow.Add([this, alive = shared_from_this()] {
        OnInterstitialShown();
        CallIfSet(_onShown);
    });
    // OnSuccess is left unconnected, so the countdown's outcome changes only the overlay's text.
    overlay->OnClosed.Add([this] {
        OnInterstitialClosed();
        CallIfSet(_onClose);
    });
    overlay->Show();
}

} // namespace kestrel::ads
