/*
 * Defines two kinds of ad as abstract classes that own the status, the loading clock and the
 * listener, and leave presenting and releasing to a subclass. Outside code calls `Play` and reads
 * the status; the subclass calls the protected steps as the showing goes on. Closing queues an
 * action that shares ownership of the ad, so ads must be held by `shared_ptr`.
 */
#pragma once

#include "ads/library/AdRecords.h"
#include "core/logging/Log.h"
#include "engine/base/Clock.h"

#include <memory>

// One ad object serves one showing. Its listener is always called on the main thread, through the dispatcher.

namespace kestrel::ads {

enum class RewardedAdStatus { Ready, Loading, Playing, Success, Failure };
// Names the enumerators for Boost's reflection, so a value added to the enum has to be added here
// as well.
BOOST_DESCRIBE_ENUM(RewardedAdStatus, Ready, Loading, Playing, Success, Failure)

enum class InterstitialStatus { Ready, Loading, Playing, Success, Failure };
BOOST_DESCRIBE_ENUM(InterstitialStatus, Ready, Loading, Playing, Success, Failure)

class IRewardedAdListener {
public:
    virtual ~IRewardedAdListener() = default;
    // `placement` is filled by a success, so it is empty when the ad was closed without one.
    virtual void OnRewardedAdClosed(RewardedAdStatus status, const std::optional<Placement>& placement) = 0;
    virtual void OnRewardedAdWatchFailure() = 0;
};

class IInterstitialListener {
public:
    virtual ~IInterstitialListener() = default;
    virtual void OnInterstitialClosed(InterstitialStatus status) = 0;
    virtual void OnInterstitialWatchFailure() = 0;
};

class AbstractRewardedAd : public std::enable_shared_from_this<AbstractRewardedAd> {
public:
    AbstractRewardedAd(Log logger, std::string placementName, std::shared_ptr<IRewardedAdListener> listener,
                       std::optional<ads::AdInfo> info);
    virtual ~AbstractRewardedAd() = default;

    // `Play` accepts Ready only and no step sets it back, so a second `Play` on the same ad is
    // refused.
    RewardedAdStatus Status = RewardedAdStatus::Ready;
    std::int64_t LoadingTimeMS = 0; ///< From `Play` until the ad was shown.
    // Written as `ads::AdInfo` because the member hides the type of the same name inside the
    // class.
    ads::AdInfo AdInfo;

    [[nodiscard]] const std::string& PlacementName() const { return _placementName; }
    [[nodiscard]] bool IsAdPlaying() const { return Status == RewardedAdStatus::Playing; }
    // Stays true after a rewarded showing is closed, since the close does not change Success.
    [[nodiscard]] bool IsActive() const { return IsAdPlaying() || Status == RewardedAdStatus::Success; }

    /// False, with an error logged, unless the ad is ready.
    bool Play();
    void RemoveListener() { _listener.reset(); }
    /// Lets go of the SDK.
    virtual void Dispose() = 0;

protected:
    virtual void PresentAd() = 0;
    void OnRewardedAdShown();
    void OnRewardedAdSuccess(Placement placement);
    void OnRewardedAdClosed();
    void OnRewardedAdFailure();

    Log _logger;

private:
    std::shared_ptr<IRewardedAdListener> _listener;
    Stopwatch _watch;
    std::optional<Placement> _placement;
    std::string _placementName;
};

class AbstractInterstitial : public std::enable_shared_from_this<AbstractInterstitial> {
public:
    AbstractInterstitial(Log logger, std::string placementName, std::shared_ptr<IInterstitialListener> listener,
                         std::optional<ads::AdInfo> info);
    virtual ~AbstractInterstitial() = default;

    InterstitialStatus Status = InterstitialStatus::Ready;
    std::int64_t LoadingTimeMS = 0;
    ads::AdInfo AdInfo;

    [[nodiscard]] const std::string& PlacementName() const { return _placementName; }
    void SetPlacementName(std::string name) { _placementName = std::move(name); }
    [[nodiscard]] bool IsActive() const { return Status == InterstitialStatus::Playing; }

    void Play();
    void RemoveListener() { _listener.reset(); }
    virtual void Dispose() = 0;

protected:
    virtual void PresentAd() = 0;
    void OnInterstitialShown();
    void OnInterstitialClosed();
    void OnInterstitialFailure();

    Log _logger;

private:
    std::shared_ptr<IInterstitialListener> _listener;
    Stopwatch _watch;
    std::string _placementName;
    // Tells instances apart in log lines and has no other use.
    int _instanceID;
};

} // namespace kestrel::ads
