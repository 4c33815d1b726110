/*
 * Puts one interface over a main ad provider and an optional backfill provider. Initialize picks
 * the main one, and most calls throw until that provider reports that it is ready. An ad then goes
 * through request, creation and play: a request that times out may be passed to the backfill
 * provider, creation uses whichever provider answered and stores the ad as ready for its
 * placement, and playing removes it again. Banners take their own path, through the main provider
 * alone. Provider events are relayed to the manager's events, which AdAnalytics listens to.
 */
#include "ads/library/AdManager.h"

#include "ads/library/AdAnalytics.h"
#include "engine/base/Runtime.h"
#include "engine/base/ScopeExit.h"

namespace kestrel::ads {
namespace {

using AdUnit = AdSystemConstants::AdUnitTypes;

void CheckName(const std::string& placementName) {
    if (placementName.empty()) {
        throw ArgumentException(Format("Invalid placement '{0}'", placementName));
    }
}

// Fills the gaps for the will-play event: with nothing loaded, the network and auction id become
// the "no ad loaded" text, while the unit is set from the enum in either case.
AdInfo ValidateAdInfo(const std::optional<AdInfo>& loaded, AdUnit unit) {
    const std::string none(AdSystemConstants::NoAdLoadedAnalyticsError);
    AdInfo info = loaded.value_or(AdInfo());
    info.AdUnit = EnumName(unit);
    info.AdNetwork = info.AdNetwork.value_or(none);
    info.AuctionId = info.AuctionId.value_or(none);
    info.TrackingString = none;
    return info;
}

// Gives null when no ad is held for the placement, which PlayAd refuses.
template <class Ad>
std::shared_ptr<Ad> ReadyAd(const AdManager::ReadyAds<Ad>& ready, const std::string& placement) {
    const auto found = ready.find(placement);
    return found == ready.end() ? nullptr : found->second;
}

} // namespace

// Defined here because destroying the unique_ptr to AdAnalytics needs the complete type, and
// AdAnalytics.h itself includes the manager's header.
AdManager::AdManager() = default;
AdManager::~AdManager() = default;

AdManager& AdManager::Instance() {
    return PerGame<AdManager>();
}

// Skips provider discovery, adapter hooks, analytics and the providers' own initialization. The
// provider must not be null, since linking its events dereferences it. The manager is returned by
// pointer because the linked handlers capture its address.
std::unique_ptr<AdManager> AdManager::ForTesting(std::shared_ptr<BaseAdManagerProvider> provider,
                                                 std::shared_ptr<IAdRequestManager> requestManager,
                                                 bool setAsInitialized,
                                                 std::shared_ptr<BaseAdManagerProvider> backfillProvider) {
    auto manager = std::make_unique<AdManager>();
    manager->_provider = std::move(provider);
    manager->_requestManager = std::move(requestManager);
    manager->_backfillProvider = std::move(backfillProvider);
    manager->_isInitialized = setAsInitialized;
    manager->LinkProviderEvents();
    return manager;
}

void AdManager::Initialize(Log logger, std::optional<AdUserData> user, bool disableAutoAdLoading,
                           std::shared_ptr<BaseAdManagerProvider> backfillAdProvider) {
    _logger = logger;
    _userData = user;
    if (_isInitialized) {
        throw AdManagerInitException("Manager is already initialized");
    }
    // Set before the user data is checked, so a call that fails further down still uses up the one
    // attempt.
    if (std::exchange(_isInitializationStarted, true)) {
        throw AdManagerInitException("AdManager initialization started, Initialize() should not be called again.");
    }
    if (!user) {
        logger.Error("You must pass user data when initializing the ad manager.");
        throw AdManagerInitException("You must pass user data when initializing the ad manager");
    }
    if (!user->Validate(logger)) {
        logger.Error("Invalid user data given. Check logs for more info.");
        throw AdManagerInitException("Invalid user data given. Check logs for more info");
    }
    // Created before a provider is chosen, which is why RequestManager checks this pointer and not
    // _isInitialized.
    _requestManager = std::make_shared<AdRequestManager>();
    _requestManager->Init(logger);
    logger.Info("Initializing Ad Manager");

    const auto& classes = PerGame<AdClassRegistry>();
    // Null both when no provider is valid and when several are; the registry logs which case it
    // was.
    _provider = classes.FindValidInstance<BaseAdManagerProvider>(logger);
    if (!_provider) {
        logger.Error("No provider found. Abort!");
        throw AdManagerInitException("No provider found. Abort!");
    }
    _backfillProvider = std::move(backfillAdProvider);
    for (const auto& [name, create] : classes.ClassesOf<IAdapterOnPreInit>()) {
        logger.InfoFormat("Calling OnPreInit for class: {0}", name);
        // The hook object is made for this one call, and the manager keeps no reference to it. The
        // post-init hooks below work the same way.
        create(logger)->OnPreInit(*user);
    }
    // Subscribed before the provider is initialized, so one that finishes inside its Initialize
    // call is noticed. One that finishes later leaves the manager uninitialized after this method
    // returns, and callers should wait for OnProviderInitialized.
    _links.push_back(_provider->OnInitialized.Subscribe([this] {
        _isInitialized = true;
        OnProviderInitialized.Raise();
    }));
    _analytics = std::make_unique<AdAnalytics>(*this, disableAutoAdLoading);
    _provider->Initialize(*user, disableAutoAdLoading);
    // Nothing subscribes to the backfill provider's OnInitialized, so the main provider alone
    // decides when the manager counts as initialized.
    if (_backfillProvider) {
        _backfillProvider->Initialize(*user, disableAutoAdLoading);
    }
    for (const auto& [name, create] : classes.ClassesOf<IAdapterOnPostInit>()) {
        logger.InfoFormat("Calling OnPostInit for class: {0}", name);
        create(logger)->OnPostInit(*user);
    }
    LinkProviderEvents();
}

void AdManager::LinkProviderEvents() {
    auto& shared = PerGame<SharedAdEvents>();
    for (Signal<>* opened :
         {&shared.OnAnyInterstitialOpened, &shared.OnAnyAdPlayedAction, &shared.OnAnyBannerOpenedAction}) {
        _links.push_back(opened->Subscribe([this] {
            _isAdPlaying = true;
            OnAnyAdOpened.Raise();
        }));
    }
    for (Signal<>* closed :
         {&shared.OnAnyInterstitialClosed, &shared.OnAnyAdClosedAction, &shared.OnAnyBannerClosedAction}) {
        _links.push_back(closed->Subscribe([this] {
            _isAdPlaying = false;
            OnAnyAdClosed.Raise();
        }));
    }
    _links.push_back(shared.OnImpressionDataSuccess.Subscribe(
        [this](const ImpressionData& data) { OnAdImpressionSuccess.Raise(data); }));
    // Only the main provider's unit events are relayed, so the loaded infos describe its ads and
    // not those of the backfill provider.
    Link(_provider->RewardedAd, RewardedAd, _loadedRVInfo);
    Link(_provider->Interstitial, Interstitial, _loadedInterstitialInfo);
    Link(_provider->Banner, Banner, _loadedBannerInfo);
}

// The handlers hold references to the target events and to the loaded info, so both must live as
// long as the subscriptions in _links; the callers pass members of this manager.
void AdManager::Link(AdUnitEvents& from, AdUnitEvents& to, std::optional<AdInfo>& loadedInfo) {
    _links.push_back(from.Requested.Subscribe([&to] { to.Requested.Raise(); }));
    _links.push_back(from.Error.Subscribe([&to](const std::string& type, int code) { to.Error.Raise(type, code); }));
    _links.push_back(from.Loaded.Subscribe([&to, &loadedInfo](const AdInfo& info) {
        // Stored before the event is raised, so a listener that reads the manager's state already
        // finds the new info.
        loadedInfo = info;
        to.Loaded.Raise(info);
    }));
}

void AdManager::RequireInitialized() const {
    if (!_isInitialized) {
        throw AdManagerNotInitialized();
    }
}

BaseAdManagerProvider& AdManager::Provider() const {
    RequireInitialized();
    return *_provider;
}

// A placement is marked only after the backfill provider has answered, so the dereference relies
// on that provider staying set. Unmarked placements go through Provider, which throws before
// initialization.
BaseAdManagerProvider& AdManager::ProviderOf(const std::string& placement) const {
    return _backfilledPlacements.contains(placement) ? *_backfillProvider : Provider();
}

IAdRequestManager& AdManager::RequestManager() const {
    if (!_requestManager) {
        throw AdManagerNotInitialized();
    }
    return *_requestManager;
}

// Null until Initialize has found a provider. Callers such as IsCappedByClient and AdAnalytics
// test for that instead of requiring an initialized manager.
const AdConfiguration* AdManager::ActiveConfiguration() const {
    return _provider ? _provider->ActiveConfiguration() : nullptr;
}

bool AdManager::HasRewardedVideoReady(const std::string& placementName) const {
    return _readyRewardedVideos.contains(placementName);
}

bool AdManager::HasInterstitialReady(const std::string& placementName) const {
    return _readyInterstitials.contains(placementName);
}

bool AdManager::HasAdAvailable(AdUnit adUnit) const {
    RequireInitialized();
    // For a banner the manager's own record decides, so it counts as available only after
    // LoadBanner has succeeded and until DestroyBanner.
    return adUnit == AdUnit::banner ? _loadedBanner.has_value() : _provider->HasAdAvailable(adUnit);
}

bool AdManager::IsCappedByClient(ClientCappingConditionalList::AdUnit unit, const std::string& placement) const {
    const AdConfiguration* configuration = ActiveConfiguration();
    return configuration && configuration->ClientCappingConditionalList &&
           configuration->ClientCappingConditionalList->IsPlacementCapped(unit, placement);
}

bool AdManager::IsRewardedAdCapped(const std::string& placementName) const {
    // Before initialization everything counts as capped. That test must come first, because
    // ProviderOf would throw; the game's own rules come next, so a placement they cap never
    // reaches the provider.
    return !_isInitialized || IsCappedByClient(ClientCappingConditionalList::AdUnit::RewardedAd, placementName) ||
           ProviderOf(placementName).IsRewardedAdCapped(placementName);
}

bool AdManager::IsInterstitialCapped(const std::string& placementName) const {
    return !_isInitialized || IsCappedByClient(ClientCappingConditionalList::AdUnit::Interstitial, placementName) ||
           ProviderOf(placementName).IsInterstitialCapped(placementName);
}

bool AdManager::IsBannerAdCapped(const std::string& placement) const {
    // The client rules have no banner unit, so only the main provider is asked.
    return !_isInitialized || _provider->IsBannerCapped(placement);
}

// Sends to the main provider and turns to the backfill provider only on a timeout; other failures
// go straight to the caller. For example, a main answer of Timeout followed at once by a backfill
// Success marks the placement and hands Success to onResponse, after which creating the ad goes to
// the backfill provider.
void AdManager::RequestWithBackfill(const std::string& placement, SendRequest send, AdResponseCallback onResponse) {
    // A mark left by an earlier request would send the creation to the backfill provider even when
    // the main one answers this time.
    _backfilledPlacements.erase(placement);
    // Everything is captured by value because the answer may come after this method has returned.
    send(*_provider, [this, placement, send, onResponse](const AdResponse& primary) {
        // A backfill provider that answers inside its own call replaces the answer.
        const auto answer = std::make_shared<AdResponse>(primary);
        if (primary.Status == ResponseStatus::Timeout && _backfillProvider) {
            send(*_backfillProvider, [this, placement, answer](const AdResponse& backfill) {
                *answer = backfill;
                if (backfill.Status == ResponseStatus::Success) {
                    _backfilledPlacements.insert(placement);
                }
            });
        }
        if (onResponse) {
            onResponse(*answer);
        }
    });
}

void AdManager::RequestRewardedAd(const std::string& placementName, RequestType type, CancellationSource tokenSource,
                                  AdResponseCallback onResponse) {
    RequireInitialized();
    CheckName(placementName);
    // The ad held so far is dropped at once, so the placement is not ready again until a new ad is
    // created, even if this request fails.
    _readyRewardedVideos.erase(placementName);
    const auto send = [=](BaseAdManagerProvider& provider, AdResponseCallback callback) {
        provider.RequestRewardedAd(placementName, std::move(callback), tokenSource, type);
    };
    RequestWithBackfill(placementName, send, std::move(onResponse));
}

void AdManager::RequestInterstitial(const std::string& placement, RequestType type, CancellationSource tokenSource,
                                    AdResponseCallback onResponse) {
    RequireInitialized();
    CheckName(placement);
    _readyInterstitials.erase(placement);
    const auto send = [=](BaseAdManagerProvider& provider, AdResponseCallback callback) {
        // The provider takes the token before the callback here, but after it for rewarded ads;
        // this lambda gives both kinds the one shape that RequestWithBackfill expects.
        provider.RequestInterstitial(placement, tokenSource, std::move(callback), type);
    };
    RequestWithBackfill(placement, send, std::move(onResponse));
}

std::shared_ptr<AbstractRewardedAd> AdManager::CreateRewardedAd(const std::string& placementName,
                                                                std::shared_ptr<IRewardedAdListener> listener) {
    RequireInitialized();
    CheckName(placementName);
    // Call this after the request has been answered, since the answer settles which provider
    // ProviderOf returns.
    auto ad = ProviderOf(placementName).CreateRewardedAd(placementName, std::move(listener));
    if (ad) {
        _readyRewardedVideos[placementName] = ad;
    }
    return ad;
}

std::shared_ptr<AbstractInterstitial> AdManager::CreateInterstitial(const std::string& placementName,
                                                                    std::shared_ptr<IInterstitialListener> listener) {
    RequireInitialized();
    CheckName(placementName);
    auto ad = ProviderOf(placementName).CreateInterstitial(placementName, std::move(listener));
    // A null ad is returned but not stored, because HasInterstitialReady looks only for the key
    // and would report it as ready.
    if (ad) {
        _readyInterstitials[placementName] = ad;
    }
    return ad;
}

std::shared_ptr<AbstractRewardedAd> AdManager::GetLoadedRewardedAd(const std::string& placement) const {
    return ReadyAd(_readyRewardedVideos, placement);
}

std::shared_ptr<AbstractInterstitial> AdManager::GetLoadedInterstitial(const std::string& placement) const {
    return ReadyAd(_readyInterstitials, placement);
}

// Taking the pointer by value keeps the ad alive after it is erased from the ready map, which may
// have held the last other reference. The ad is erased before it plays, so it can't be fetched
// from the map and played twice.
template <class Ad>
bool AdManager::PlayAd(std::shared_ptr<Ad> held, ReadyAds<Ad>& ready, const std::optional<AdInfo>& info, AdUnit unit) {
    RequireInitialized();
    if (!held) {
        throw ArgumentException("Value cannot be null. (Parameter 'ad')");
    }
    Ad& ad = *held;
    ready.erase(ad.PlacementName());
    _backfilledPlacements.erase(ad.PlacementName());
    // The placement's mark is gone by now, so the ad's class name decides the route: it must
    // contain "Backfill", or the ad goes to the main provider. Backfill ads raise no OnAdWillPlay.
    if (_backfillProvider && TypeName(typeid(ad)).find("Backfill") != std::string::npos) {
        return _backfillProvider->Play(ad);
    }
    OnAdWillPlay.Raise(ValidateAdInfo(info, unit), ad.PlacementName());
    return _provider->Play(ad);
}

bool AdManager::Play(std::shared_ptr<AbstractRewardedAd> ad) {
    return PlayAd(std::move(ad), _readyRewardedVideos, _loadedRVInfo, AdUnit::rewarded_video);
}

bool AdManager::Play(std::shared_ptr<AbstractInterstitial> ad) {
    return PlayAd(std::move(ad), _readyInterstitials, _loadedInterstitialInfo, AdUnit::interstitial);
}

bool AdManager::PlayLoadedRewardedVideo(const std::string& placementName) {
    RequireInitialized();
    CheckName(placementName);
    // The readiness test comes first so that a placement without an ad gives false, where Play
    // would throw on null.
    return HasRewardedVideoReady(placementName) && Play(GetLoadedRewardedAd(placementName));
}

bool AdManager::PlayLoadedInterstitial(const std::string& placementName) {
    RequireInitialized();
    return HasInterstitialReady(placementName) && Play(GetLoadedInterstitial(placementName));
}

// The placement is taken by value because the coroutine suspends, and a reference could dangle by
// the time it is read again.
Task<BannerData> AdManager::LoadBanner(std::string placement, BannerSize size, BannerPosition position,
                                       int timeoutInSeconds) {
    RequireInitialized();
    if (_loadedBanner) {
        DestroyBanner();
        // This pause comes before the timeout starts: with a banner already loaded and a timeout
        // of 10 seconds, the caller may wait about 11.
        co_await Delay(TimeSpan::FromSeconds(1));
    }
    // A refused call throws before the scope guard exists, so it doesn't clear the flag of the
    // load still running. Past this point the guard clears it on success and on every exception.
    if (std::exchange(_isLoadingBanner, true)) {
        throw BannerLoadOperationInProgressException();
    }
    const ScopeExit done([this] { _isLoadingBanner = false; });
    const Task<> timeout = Delay(TimeSpan::FromSeconds(timeoutInSeconds));
    const auto load = _provider->LoadBanner(placement, size, position);
    co_await WhenAny(timeout, load);
    // The timeout is tested first, so a load that finishes together with it still counts as timed
    // out.
    if (timeout.IsDone() || !load.IsDone()) {
        // Raised on the manager's own event, which lets analytics report a timeout that the
        // provider didn't raise itself.
        Banner.Error.Raise("Timeout loading banner", 0);
        throw BannerLoadTimeoutException();
    }
    if (const std::optional<AdError> error = load.Result()) {
        throw BannerLoadErrorException(error->ToString());
    }
    // Recorded only after success, so a failed load leaves no banner to show. The loading time
    // comes from the latest Loaded event, or is 0 if there was none.
    _loadedBanner = BannerData{placement, size, position, _loadedBannerInfo ? _loadedBannerInfo->LoadingTimeMS : 0};
    co_return *_loadedBanner;
}

void AdManager::ShowBanner() {
    RequireInitialized();
    if (!_loadedBanner) {
        throw NoBannerLoadedException();
    }
    // Raised on each call, so showing a banner again after HideBanner announces it again.
    OnAdWillPlay.Raise(ValidateAdInfo(_loadedBannerInfo, AdUnit::banner), _loadedBanner->Placement);
    _provider->ShowBanner();
}

void AdManager::HideBanner() {
    RequireInitialized();
    // The record is kept while hidden, so ShowBanner can bring the banner back without a new load.
    if (_loadedBanner) {
        _provider->HideBanner();
    }
}

void AdManager::DestroyBanner() {
    RequireInitialized();
    // Without a loaded banner the provider isn't called, so destroying twice is harmless.
    if (_loadedBanner) {
        _provider->DestroyBanner();
    }
    _loadedBanner.reset();
}

} // namespace kestrel::ads
