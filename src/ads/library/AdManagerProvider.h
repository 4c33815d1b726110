/*
 * Defines the interface between the ad manager and a mediation SDK, together with the signals that
 * report on ads. The base class keeps the playing state and turns requests into queued objects,
 * leaving SDK calls to virtual methods. The template below it adds the loading of a typed
 * configuration ahead of the SDK start. A concrete provider reports back by calling the protected
 * `OnInitCompleted`, `OnRewardedAdClosed` and `OnInterstitialClosed`.
 */
#pragma once

#include "ads/library/AdConfiguration.h"
#include "ads/library/AdRequests.h"
#include "ads/library/AdUserData.h"
#include "ads/library/PlayableAds.h"

namespace kestrel::ads {

/// The notifications that all providers of a game share: `PerGame<SharedAdEvents>()`.
struct SharedAdEvents {
    // The first four signals are raised by `BaseAdManagerProvider` itself when ads are played or
    // closed. It does not raise the banner and impression signals, so those depend on other code.
    Signal<> OnAnyAdPlayedAction;
    Signal<> OnAnyAdClosedAction;
    Signal<> OnAnyInterstitialOpened;
    Signal<> OnAnyInterstitialClosed;
    Signal<> OnAnyBannerOpenedAction;
    Signal<> OnAnyBannerClosedAction;
    Signal<const ImpressionData&> OnImpressionDataSuccess;
};

/// What is reported about one ad unit.
struct AdUnitEvents {
    Signal<> Requested;
    Signal<const AdInfo&> Loaded;
    Signal<const std::string&, int> Error; ///< The error's type and code.
};

/// The bridge to one ad-mediation SDK. It raises its notifications on the main thread.
class BaseAdManagerProvider : public IInstanceValidator {
public:
    explicit BaseAdManagerProvider(Log logger) : _logger(std::move(logger)) {}

    Signal<> OnInitialized;
    AdUnitEvents RewardedAd;
    AdUnitEvents Interstitial;
    AdUnitEvents Banner;

    [[nodiscard]] const std::optional<AdUserData>& UserData() const { return _userData; }
    [[nodiscard]] bool IsAnyRewardedAdPlaying() const { return _isAnyRewardedAdPlaying; }

    // Both overloads are non-virtual, so the playing flag and shared signals are handled the same
    // way for every provider. What differs by SDK belongs in the ad object's own `Play`.
    bool Play(AbstractRewardedAd& ad);
    bool Play(AbstractInterstitial& interstitial);

    /// Null until it has been loaded.
    [[nodiscard]] virtual const AdConfiguration* ActiveConfiguration() const = 0;
    // Returning does not mean that the SDK is ready. Readiness is announced by `OnInitialized`,
    // which may follow later.
    virtual void Initialize(const AdUserData& user, bool disableAutoAdLoading) = 0;
    virtual void SetupSegmentReceivedListener(std::function<void(const std::string&)> listener) = 0;
    virtual void ForceUserDataSet(const std::string& dataSetName) = 0;
    [[nodiscard]] virtual bool IsRewardedAdCapped(const std::string& placementName) const = 0;
    [[nodiscard]] virtual bool IsInterstitialCapped(const std::string& placementName) const = 0;
    virtual void SetUserConsent(bool consentGiven) = 0;
    virtual std::shared_ptr<AbstractRewardedAd> CreateRewardedAd(const std::string& placementName,
                                                                 std::shared_ptr<IRewardedAdListener> listener) = 0;
    virtual std::shared_ptr<AbstractInterstitial>
    CreateInterstitial(const std::string& placementName, std::shared_ptr<IInterstitialListener> listener) = 0;
    // A provider that does not override this reports no ad for any unit.
    [[nodiscard]] virtual bool HasAdAvailable(AdSystemConstants::AdUnitTypes) const { return false; }
    // The default builds a request through `CreateRewardedAdRequest` and queues it; an override
    // may bypass the queue. Mind the argument order: here the callback comes before the token
    // source, in `RequestInterstitial` after it.
    virtual void RequestRewardedAd(const std::string& placementName, AdResponseCallback onResponse,
                                   CancellationSource tokenSource, RequestType requestType);
    virtual void RequestInterstitial(const std::string& placement, CancellationSource tokenSource,
                                     AdResponseCallback onResponse, RequestType requestType);
    /// Ends with nothing when the banner is loaded, else with the error.
    virtual Task<std::optional<AdError>> LoadBanner(const std::string& placement, const BannerSize& size,
                                                    BannerPosition position) = 0;
    virtual void HideBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void DestroyBanner() = 0;
    [[nodiscard]] virtual bool IsBannerCapped(const std::string& placement) const = 0;
    virtual void ValidateIntegration() = 0;
    virtual void LaunchTestSuite() = 0;

protected:
    // Called by the default `RequestRewardedAd`. The derived class chooses the concrete request
    // type and, with it, the retries and timeout.
    virtual std::shared_ptr<AdRequest> CreateRewardedAdRequest(const std::string& placementName,
                                                               AdResponseCallback onResponse,
                                                               CancellationSource tokenSource, RequestType type) = 0;
    virtual std::shared_ptr<AdRequest> CreateInterstitialAdRequest(const std::string& placementName,
                                                                   AdResponseCallback onResponse,
                                                                   CancellationSource tokenSource,
                                                                   RequestType type) = 0;
    // The derived provider calls this once its SDK has reported ready.
    void OnInitCompleted() { OnInitialized.Raise(); }
    // Must be called when a rewarded ad closes. Nothing else resets the flag, so without it
    // `IsAnyRewardedAdPlaying` would stay true.
    void OnRewardedAdClosed();
    void OnInterstitialClosed();

    Log _logger;
    std::optional<AdUserData> _userData;

private:
    // Private, so that derived providers can change it only through `Play` and
    // `OnRewardedAdClosed`.
    bool _isAnyRewardedAdPlaying = false;
};

/// A provider with a configuration asset of its own.
template <std::derived_from<AdConfiguration> Configuration>
class AdManagerProvider : public BaseAdManagerProvider {
public:
    using BaseAdManagerProvider::BaseAdManagerProvider;

    [[nodiscard]] const AdConfiguration* ActiveConfiguration() const override { return _configuration.get(); }

    void Initialize(const AdUserData& user, bool disableAutoAdLoading) override {
        // Stored before anything else, so `LoadConfiguration` and `InitializeInternal` can already
        // use `UserData()`. It stays stored when loading fails.
        _userData = user;
        _configuration = LoadConfiguration();
        // Throwing here lets `InitializeInternal` rely on a non-null `_configuration`.
        if (!_configuration) {
            _logger.Error("Unable to get active configuration");
            throw AdManagerInitException("Unable to get active configuration");
        }
        InitializeInternal(user, disableAutoAdLoading);
    }

    // A fallback for SDKs without segments: the listener is dropped and will not be called, and
    // only a warning tells of it.
    void SetupSegmentReceivedListener(std::function<void(const std::string&)>) override {
        _logger.Warning("Cannot setup listener");
    }
    void ForceUserDataSet(const std::string&) override { _logger.Warning("Cannot force user data"); }

protected:
    // The SDK's own start belongs here rather than in an override of `Initialize`, which would
    // lose the storing of the user and the configuration check.
    virtual void InitializeInternal(const AdUserData& user, bool disableAutoAdLoading) = 0;
    virtual std::shared_ptr<Configuration> LoadConfiguration() = 0;

    std::shared_ptr<Configuration> _configuration;
};

} // namespace kestrel::ads
