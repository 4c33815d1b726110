/*
 * Declares the single object through which game code starts the ad system, asks for ads, plays
 * them and handles the banner. Calls go down to a mediation provider, or to the backfill provider
 * for placements that it filled, and what the providers raise is linked to the signals declared
 * here. Finished ads wait in maps by name until they are played, so requesting and playing are
 * separate steps. `Initialize` has to come first, and readiness is reported later through a
 * signal, not by its return.
 */
#pragma once

#include "ads/library/AdManagerProvider.h"

#include <map>
#include <set>

namespace kestrel::ads {

class AdAnalytics;

/// The facade of the ad library, for the main thread. One mediation provider, found among the registered classes,
/// stands behind it, and optionally a backfill provider that is asked when the first one times out.
///
/// It counts as initialized only once the provider's SDK has reported ready. Until then everything is capped, and
/// what needs the provider throws `AdManagerNotInitialized`.
class AdManager {
public:
    // The map holds one ad per key and shares its ownership, so an ad handed to a caller stays
    // valid after its entry is gone.
    template <class Ad>
    using ReadyAds = std::map<std::string, std::shared_ptr<Ad>>;

    AdManager();
    // Constructor and destructor are only declared here because `AdAnalytics` is an incomplete
    // type in this header. Destroying the `unique_ptr` to it inline would not compile.
    ~AdManager();

    // The default request methods of `BaseAdManagerProvider` and `LogAdServiceError` reach the
    // manager through this accessor, not through a pointer of their own.
    [[nodiscard]] static AdManager& Instance();
    /// A separate manager, without discovery and without analytics.
    [[nodiscard]] static std::unique_ptr<AdManager> ForTesting(std::shared_ptr<BaseAdManagerProvider> provider,
                                                               std::shared_ptr<IAdRequestManager> requestManager,
                                                               bool setAsInitialized,
                                                               std::shared_ptr<BaseAdManagerProvider> backfillProvider);

    Signal<> OnProviderInitialized;
    Signal<> OnAnyAdOpened;
    Signal<> OnAnyAdClosed;
    Signal<const AdInfo&, const std::string&> OnAdWillPlay; ///< With the placement's name.
    Signal<const ImpressionData&> OnAdImpressionSuccess;
    AdUnitEvents RewardedAd;
    AdUnitEvents Interstitial;
    AdUnitEvents Banner;

    /// May be tried once; throws `AdManagerInitException` when it is refused or fails.
    void Initialize(Log logger, std::optional<AdUserData> user, bool disableAutoAdLoading = false,
                    std::shared_ptr<BaseAdManagerProvider> backfillAdProvider = nullptr);

    [[nodiscard]] bool IsInitialized() const { return _isInitialized; }
    [[nodiscard]] bool IsInitializationStarted() const { return _isInitializationStarted; }
    [[nodiscard]] bool IsAdPlaying() const { return _isAdPlaying; }
    // `_provider` is null until one has been set. Testing the flag first makes this answer false
    // before initialization instead of dereferencing the pointer.
    [[nodiscard]] bool IsRewardedAdPlaying() const { return _isInitialized && _provider->IsAnyRewardedAdPlaying(); }
    [[nodiscard]] const Log& Logger() const { return _logger; }
    [[nodiscard]] IAdRequestManager& RequestManager() const;
    // The pointer does not own the configuration and can be null, since a provider has none until
    // it has loaded one.
    [[nodiscard]] const AdConfiguration* ActiveConfiguration() const;
    // Refers to the live map, not to a snapshot, so a caller that keeps the reference sees later
    // additions and removals.
    [[nodiscard]] const ReadyAds<AbstractInterstitial>& ReadyInterstitials() const { return _readyInterstitials; }
    [[nodiscard]] const ReadyAds<AbstractRewardedAd>& ReadyRewardedVideos() const { return _readyRewardedVideos; }

    [[nodiscard]] bool HasRewardedVideoReady(const std::string& placementName) const;
    [[nodiscard]] bool HasInterstitialReady(const std::string& placementName) const;
    [[nodiscard]] bool HasAdAvailable(AdSystemConstants::AdUnitTypes adUnit) const;
    [[nodiscard]] bool IsRewardedAdCapped(const std::string& placementName) const;
    [[nodiscard]] bool IsInterstitialCapped(const std::string& placementName) const;
    [[nodiscard]] bool IsBannerAdCapped(const std::string& placement) const;

    /// The caller hears the first provider's answer; a later success of the backfill only marks the placement.
    void RequestRewardedAd(const std::string& placementName, RequestType type, CancellationSource tokenSource,
                           AdResponseCallback onResponse);
    void RequestInterstitial(const std::string& placement, RequestType type, CancellationSource tokenSource,
                             AdResponseCallback onResponse);
    std::shared_ptr<AbstractRewardedAd> CreateRewardedAd(const std::string& placementName,
                                                         std::shared_ptr<IRewardedAdListener> listener);
    std::shared_ptr<AbstractInterstitial> CreateInterstitial(const std::string& placementName,
                                                             std::shared_ptr<IInterstitialListener> listener);
    [[nodiscard]] std::shared_ptr<AbstractRewardedAd> GetLoadedRewardedAd(const std::string& placement) const;
    [[nodiscard]] std::shared_ptr<AbstractInterstitial> GetLoadedInterstitial(const std::string& placement) const;
    bool Play(std::shared_ptr<AbstractRewardedAd> ad);
    bool Play(std::shared_ptr<AbstractInterstitial> ad);
    bool PlayLoadedRewardedVideo(const std::string& placementName);
    bool PlayLoadedInterstitial(const std::string& placementName);

    // Placement, size and position are taken by value because the task can outlive the caller's
    // arguments. The wait is given in seconds and is 30 unless the caller passes another.
    Task<BannerData> LoadBanner(std::string placement, BannerSize size, BannerPosition position,
                                int timeoutInSeconds = AdSystemConstants::BannerLoadTimeoutInSeconds);
    // Empty while no banner is loaded, so test it before reading the placement or size.
    [[nodiscard]] const std::optional<BannerData>& GetLoadedBanner() const { return _loadedBanner; }
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();

    // This and the next two calls go through `Provider()` rather than the raw pointer, so they are
    // subject to the initialization rule above.
    void SetUserConsent(bool consentGiven) { Provider().SetUserConsent(consentGiven); }
    void ValidateIntegration() { Provider().ValidateIntegration(); }
    void LaunchTestSuite() { Provider().LaunchTestSuite(); }

private:
    using SendRequest = std::function<void(BaseAdManagerProvider&, AdResponseCallback)>;

    void RequireInitialized() const;
    [[nodiscard]] BaseAdManagerProvider& Provider() const;
    /// The backfill provider for a placement that it filled, else the first.
    [[nodiscard]] BaseAdManagerProvider& ProviderOf(const std::string& placement) const;
    // A capping check of the client's own, judged by ad unit and placement, besides the provider's
    // `IsRewardedAdCapped`, `IsInterstitialCapped` and `IsBannerCapped`.
    [[nodiscard]] bool IsCappedByClient(ClientCappingConditionalList::AdUnit unit, const std::string& placement) const;
    // `send` receives the provider and the callback as arguments, so one request can be addressed
    // first to the main provider and then to the backfill provider, each with its own handling of
    // the answer.
    void RequestWithBackfill(const std::string& placement, SendRequest send, AdResponseCallback onResponse);
    template <class Ad>
    bool PlayAd(std::shared_ptr<Ad> ad, ReadyAds<Ad>& ready, const std::optional<AdInfo>& info,
                AdSystemConstants::AdUnitTypes unit);
    void LinkProviderEvents();
    void Link(AdUnitEvents& from, AdUnitEvents& to, std::optional<AdInfo>& loadedInfo);

    std::shared_ptr<BaseAdManagerProvider> _provider;
    std::shared_ptr<BaseAdManagerProvider> _backfillProvider;
    std::shared_ptr<IAdRequestManager> _requestManager;
    std::optional<AdUserData> _userData;
    Log _logger;
    bool _isInitialized = false;
    bool _isInitializationStarted = false;
    bool _isAdPlaying = false;
    bool _isLoadingBanner = false;
    ReadyAds<AbstractInterstitial> _readyInterstitials;
    ReadyAds<AbstractRewardedAd> _readyRewardedVideos;
    // Names of placements whose ad came from the backfill provider. `ProviderOf` depends on it to
    // send later calls to the provider that holds the ad.
    std::set<std::string> _backfilledPlacements;
    std::optional<BannerData> _loadedBanner;
    std::optional<AdInfo> _loadedBannerInfo;
    std::optional<AdInfo> _loadedRVInfo;
    std::optional<AdInfo> _loadedInterstitialInfo;
    std::unique_ptr<AdAnalytics> _analytics;
    // Declared last and therefore destroyed first: the subscriptions go before the analytics, the
    // ad maps and the providers that their callbacks may reach.
    std::vector<Subscription> _links;
};

} // namespace kestrel::ads
