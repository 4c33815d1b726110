/*
 * Connects the game's ad layer to the mediation SDK. Initialising picks the app key, describes the
 * user, subscribes to the SDK's events and only then starts the SDK, so the configuration must be
 * set beforehand. Events then flow in through the listeners, which keep the latest info and
 * loading clock of an ad unit and raise the provider's own signals, while the factory methods
 * build requests and ads that restart or read that state. Banners go another way: one load at a
 * time, finished through a task.
 */
#include "ads/mediation/IronSourceAdManagerProvider.h"

#include "ads/library/AdManager.h"
#include "ads/mediation/IronSourceAds.h"
#include "analytics/attribution/UserAttributionManager.h"
#include "engine/assets/Assets.h"

namespace kestrel::ads {
namespace {

// The spelling matched against impression data; the unit list given to the SDK at the start writes
// it "rewardedvideo".
constexpr std::string_view AdImpressionRewardedVideoAdUnit = "rewarded_video";

std::string Flag(bool value) {
    return value ? "true" : "false";
}

} // namespace

void RegisterMediationClasses(AdClassRegistry& classes) {
    const std::string adapter = "Vorn.Ads.Mediation.Ironsource.";
    classes.Add<BaseAdManagerProvider, IronSourceAdManagerProvider>(adapter + "Provider.IronSourceAdManagerProvider");
    classes.Add<BaseRewardedAdService, IronSourceRewardedAdService>(adapter +
                                                                    "RewardedAd.Services.IronSourceRewardedAdService");
    classes.Add<BaseInterstitialAdService, IronSourceInterstitialAdService>(
        adapter + "Interstitial.Services.IronSourceInterstitialAdService");
    classes.Add<IAdapterOnPreInit, AppLovinAdapterOnPreInit>("Vorn.Ads.AppLovin.AppLovinAdapterOnPreInit");
}

// The user fields go in by position, so their order has to match `SdkSegment`. A custom parameter
// is then turned into text by the type it holds: a bool becomes "true" or "false", a number goes
// through `ToText`. A monostate or a double adds no entry.
SdkSegment IronsourceUserData::GenerateSegment() const {
    SdkSegment segment{Level(), UserCreationDateUnixTimestamp(), NumberOfIAPs(), Age(), IsPaying()};
    for (const auto& [key, value] : AllCustomParameters()) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            segment.Customs[key] = *text;
        } else if (const auto* flag = std::get_if<bool>(&value)) {
            segment.Customs[key] = Flag(*flag);
        } else if (const auto* whole = std::get_if<int>(&value)) {
            segment.Customs[key] = ToText(*whole);
        } else if (const auto* number = std::get_if<float>(&value)) {
            segment.Customs[key] = ToText(*number);
        }
    }
    return segment;
}

std::shared_ptr<IronSourceAdConfiguration> IronSourceAdManagerProvider::LoadConfiguration() {
    constexpr std::string_view Address = AdSystemConstants::AdConfigurationResourcesPath;
    return PerGame<Assets>().Exists(Address) ? PerGame<Assets>().Load<IronSourceAdConfiguration>(Address) : nullptr;
}

void IronSourceAdManagerProvider::InitializeInternal(const AdUserData& adUserData, bool disableAutoAdLoading) {
    const IronsourceUserData user(adUserData);
    const std::string& appKey = _configuration->GetAppId(user.Age(), user.ForceCOPPAOnlyConfiguration);
    // Tested before anything is subscribed or sent, so a start refused here has changed nothing in
    // the SDK.
    if (appKey.empty()) {
        _logger.Error("App Key for IronSource cannot be empty.");
        throw Exception("App Key for IronSource cannot be empty");
    }
    IMediationAgent& sdk = MediationSdk::Agent();
    Listen(AdManager::Instance().RequestManager().OnPauseChangedEvent,
           [](bool paused) { MediationSdk::Agent().OnApplicationPause(paused); });
    DescribeUser(user);
    _manualAdLoadEnabled = disableAutoAdLoading;
    if (_manualAdLoadEnabled) {
        sdk.SetManualLoadRewardedVideo(true);
    } else {
        // With automatic loading no request marks the start of a load, so the clock starts here;
        // in manual mode the request's load signal starts it.
        _rewardedVideo.Timer.Restart();
    }

    ListenToFullScreen(sdk.Interstitial, _interstitial, Interstitial);
    ListenToImpressions();
    ListenToFullScreen(sdk.RewardedVideo, _rewardedVideo, RewardedAd);
    Listen(sdk.RewardedVideoUnavailable, [this] {
        _rewardedVideo.Info.reset();
        // With automatic loading a new wait begins when the video is gone, so the clock restarts.
        // If it already runs it is left alone, and repeated reports do not shorten the measured
        // time.
        if (!_manualAdLoadEnabled && !_rewardedVideo.Timer.IsRunning()) {
            _rewardedVideo.Timer.Restart();
        }
    });
    Listen(sdk.InitializationCompleted, [this] { OnInitCompleted(); });
    ListenToBanners();

    // The flags go in before `Initialize`, so that the SDK has them from its start. The listeners
    // above come first for a like reason: an event raised during the start would otherwise find
    // nobody.
    SetChildFlags(user);
    if (_configuration->Debug) {
        sdk.SetMetaData("is_test_suite", "enable");
    }
    sdk.SetTrackNetworkState(_configuration->ShouldTrackNetworkState);
    sdk.Initialize(appKey, _configuration->AdUnits());
    sdk.SetAdaptersDebug(_configuration->Debug);
    if (_configuration->Debug && _configuration->ValidateOnInitialize) {
        ValidateIntegration();
    }
}

void IronSourceAdManagerProvider::DescribeUser(const IronsourceUserData& user) {
    IMediationAgent& sdk = MediationSdk::Agent();
    // The inverse of consent. A player of 12 who agreed does not count as consenting, so this
    // sends "true" and `SetConsent` gets false.
    sdk.SetMetaData("do_not_sell", Flag(!user.ConsentGiven()));
    sdk.SetMetaData("Facebook_IS_CacheFlag", "ALL");
    sdk.SetUserId(user.UserId());
    sdk.SetConsent(user.ConsentGiven());
    const SdkSegment segment = user.GenerateSegment();
    if (_configuration->Debug) {
        std::string line = "Setting user segment: ";
        for (const auto& [key, value] : segment.AsDictionary()) {
            line += key + ": " + value + ", ";
        }
        _logger.Info(line + ".");
    }
    sdk.SetSegment(segment);
}

void IronSourceAdManagerProvider::SetChildFlags(const IronsourceUserData& user) {
    IMediationAgent& sdk = MediationSdk::Agent();
    const bool child = _configuration->IsChildDirected(user.Age());
    for (const char* key : {"AdMob_TFCD", "AdMob_TFUA", "AppLovin_AgeRestrictedUser", "is_child_directed"}) {
        sdk.SetMetaData(key, Flag(child));
    }
    // Also set for adults without consent: at 30 and without consent, under a threshold of 16, the
    // child keys are "false" and this one is "true".
    sdk.SetMetaData("is_deviceid_optout", Flag(child || !user.ConsentGiven()));
    for (const char* key : {"VideoNetwork_coppa", "Vungle_coppa", "HyprMX_ageRestricted", "InMobi_AgeRestricted"}) {
        sdk.SetMetaData(key, Flag(child));
    }
}

// Wires up one full-screen unit. The listeners keep references to `loading` and `to`, so both must
// outlive the subscriptions; the callers pass members of the provider.
void IronSourceAdManagerProvider::ListenToFullScreen(SdkFullScreenEvents& from, Loading& loading, AdUnitEvents& to) {
    Listen(from.Ready, [&loading, &to](const SdkAdInfo& info) {
        loading.Info = AdsDataExtensions::ToVornAdInfo(info);
        // A running clock marks a load that has not been reported. The first Ready stops it and
        // raises Loaded; further ones only refresh the info.
        if (loading.Timer.IsRunning()) {
            loading.Timer.Stop();
            loading.Info->LoadingTimeMS = static_cast<int>(loading.Timer.ElapsedMilliseconds());
            to.Loaded.Raise(*loading.Info);
        }
    });
    Listen(from.LoadFailed, [&loading, &to](const SdkError& error) {
        // The clock keeps running after a failure. If a load starts at 0, fails at 4 seconds and
        // is Ready at 9 with no restart between, the time reported is 9000 ms.
        loading.Info.reset();
        to.Error.Raise("load_fail", error.Code);
    });
    Listen(from.ShowFailed,
           [&to](const SdkError* error, const SdkAdInfo*) { to.Error.Raise("show_fail", error ? error->Code : 0); });
}

// A clock runs from the opening of an ad to its impression data, and a close resets it, so that a
// showing without data does not add to the next one.
void IronSourceAdManagerProvider::ListenToImpressions() {
    auto& shared = PerGame<SharedAdEvents>();
    Listen(shared.OnAnyAdPlayedAction, [this] { _rewardedVideoAdOpenedTimer.Start(); });
    Listen(shared.OnAnyInterstitialOpened, [this] { _interstitialAdOpenedTimer.Start(); });
    Listen(shared.OnAnyAdClosedAction, [this] { _rewardedVideoAdOpenedTimer.Reset(); });
    Listen(shared.OnAnyInterstitialClosed, [this] { _interstitialAdOpenedTimer.Reset(); });
    Listen(MediationSdk::Agent().ImpressionDataReady, [this](const SdkImpression* data) { OnImpression(data); });
}

void IronSourceAdManagerProvider::OnImpression(const SdkImpression* data) {
    if (!data) {
        throw Exception("IronSource impression event received with null data. This should not happen!");
    }
    Stopwatch& timer =
        data->AdUnit == AdImpressionRewardedVideoAdUnit ? _rewardedVideoAdOpenedTimer : _interstitialAdOpenedTimer;
    // `exchange` gives the old clock to be read and puts a new one in its place, so the next
    // showing does not carry this time on. The values go in by position, and two swapped strings
    // would still compile, so keep the order of the target type.
    PerGame<SharedAdEvents>().OnImpressionDataSuccess.Raise(
        {std::exchange(timer, {}).ElapsedMilliseconds(), data->AuctionId, data->AdUnit, data->AdNetwork,
         data->InstanceName, data->InstanceId, data->Country, data->Placement, data->Revenue, data->Precision, data->Ab,
         data->SegmentName, data->LifetimeRevenue, data->EncryptedCPM, data->ConversionValue, data->AllData});
    PerGame<analytics::AttributionSources>().ImpressionDataReady.Raise({.AuctionId = data->AuctionId,
                                                                        .AdUnit = data->AdUnit,
                                                                        .AdNetwork = data->AdNetwork,
                                                                        .InstanceName = data->InstanceName,
                                                                        .InstanceId = data->InstanceId,
                                                                        .Placement = data->Placement,
                                                                        .Revenue = data->Revenue,
                                                                        .Precision = data->Precision});
}

void IronSourceAdManagerProvider::ListenToBanners() {
    SdkBannerEvents& from = MediationSdk::Agent().Banner;
    Listen(from.Loaded, [this](const SdkAdInfo* info) {
        // A null info still completes the load: subscribers get a record whose network name tells
        // of the error, and the waiting task ends as a success.
        _banner.Info = info ? AdsDataExtensions::ToVornAdInfo(*info)
                            : AdInfo{.AdNetwork = "error: IronSource load with null object"};
        _banner.Info->LoadingTimeMS = static_cast<int>(_banner.Timer.ElapsedMilliseconds());
        Banner.Loaded.Raise(*_banner.Info);
        _logger.InfoFormat("Banner Ad loaded {0}", info ? info->ToString() : "");
        // Comes last, so that whoever awaits the load finds the info stored and the event raised.
        FinishBannerLoad(std::nullopt);
    });
    Listen(from.LoadFailed, [this](const SdkError& error) {
        _banner.Info.reset();
        Banner.Error.Raise("load_fail", error.Code);
        _logger.Error("Banner Ad load fail: " + error.ToString());
        FinishBannerLoad(AdsDataExtensions::ToVornError(error));
    });
    Listen(from.Clicked, [this](const SdkAdInfo& info) { _logger.Info("Banner Ad clicked: " + info.ToString()); });
    Listen(from.ScreenPresented, [this](const SdkAdInfo& info) {
        _logger.Info("Banner Ad fullscreen: " + info.ToString());
        PerGame<SharedAdEvents>().OnAnyBannerOpenedAction.Raise();
    });
    Listen(from.ScreenDismissed, [this](const SdkAdInfo& info) {
        _logger.Info("Banner Ad fullscreen dismiss: " + info.ToString());
        PerGame<SharedAdEvents>().OnAnyBannerClosedAction.Raise();
    });
    Listen(from.LeftApplication,
           [this](const SdkAdInfo& info) { _logger.Info("Banner Ad leave app: " + info.ToString()); });
}

void IronSourceAdManagerProvider::FinishBannerLoad(std::optional<AdError> error) {
    // Emptied before the result is set, as the code that awaits may start another load at once,
    // and that load's source must not be lost. Later reports, when nothing waits, do nothing.
    if (const auto load = std::exchange(_bannerLoadTcs, std::nullopt)) {
        load->TrySetResult(std::move(error));
    }
}

// The task ends with no error value on success, with the error on failure, and cancelled when a
// newer load replaces it.
Task<std::optional<AdError>> IronSourceAdManagerProvider::LoadBanner(const std::string& placement,
                                                                     const BannerSize& size, BannerPosition position) {
    if (const auto pending = std::exchange(_bannerLoadTcs, std::nullopt)) {
        pending->TrySetCanceled();
    }
    // Taken before the SDK call, because a report raised inside that call would empty
    // `_bannerLoadTcs`.
    const auto task = _bannerLoadTcs.emplace().GetTask();
    _logger.Info("Banner Ad load started:" + placement);
    _banner = {Stopwatch::StartNew()};
    Banner.Requested.Raise();
    MediationSdk::Agent().LoadBanner(AdsDataExtensions::ToIronSourceBannerSize(size),
                                     AdsDataExtensions::ToIronSourceBannerPosition(position), placement);
    HideBanner();
    return task;
}

// Only a Multiple request is tried again: with a configured limit of 3 it gets 3 retries, and any
// other type gets 0.
int IronSourceAdManagerProvider::RetriesFor(RequestType type) const {
    return type == RequestType::Multiple ? _configuration->MaxAdRequestRetries : 0;
}

std::shared_ptr<AdRequest> IronSourceAdManagerProvider::CreateRewardedAdRequest(const std::string& placementName,
                                                                                AdResponseCallback onResponse,
                                                                                CancellationSource tokenSource,
                                                                                RequestType type) {
    const auto request = std::make_shared<ISRewardedAdRequest>(
        placementName, std::move(onResponse), std::move(tokenSource), RetriesFor(type),
        _configuration->RewardedAdRequestConfig.RequestTimeout, type);
    request->ManualAdLoadEnabled = _manualAdLoadEnabled;
    // The lambda captures `this`, so the provider must outlive the request's signal. The old info
    // is kept here until an event replaces or clears it.
    request->OnManualLoadTriggered.Add([this] {
        _rewardedVideo.Timer.Restart();
        RewardedAd.Requested.Raise();
    });
    return request;
}

std::shared_ptr<AdRequest> IronSourceAdManagerProvider::CreateInterstitialAdRequest(const std::string& placementName,
                                                                                    AdResponseCallback onResponse,
                                                                                    CancellationSource tokenSource,
                                                                                    RequestType type) {
    const auto request = std::make_shared<MobileInterstitialRequest>(
        placementName, std::move(onResponse), std::move(tokenSource), RetriesFor(type),
        _configuration->InterstitialRequestConfig.RequestTimeout, type);
    request->OnLoadTriggered.Add([this] {
        // Unlike the rewarded case this drops the old info too, so a new interstitial cannot carry
        // that of the last one. The assignment is in place, so the references held by the event
        // listeners stay good.
        _interstitial = {Stopwatch::StartNew()};
        Interstitial.Requested.Raise();
    });
    return request;
}

std::shared_ptr<AbstractRewardedAd>
IronSourceAdManagerProvider::CreateRewardedAd(const std::string& placementName,
                                              std::shared_ptr<IRewardedAdListener> listener) {
    // Made by `make_shared` because the ad calls `shared_from_this` when it closes. The info is
    // the latest one held, and empty after a failed load or once the video has gone.
    return std::make_shared<IronSourceRewardedAd>(_logger, placementName, std::move(listener), _rewardedVideo.Info,
                                                  [this] { OnRewardedAdClosed(); });
}

std::shared_ptr<AbstractInterstitial>
IronSourceAdManagerProvider::CreateInterstitial(const std::string& placementName,
                                                std::shared_ptr<IInterstitialListener> listener) {
    return std::make_shared<IronSourceInterstitial>(_logger, placementName, std::move(listener), _interstitial.Info,
                                                    [this] { OnInterstitialClosed(); });
}

void IronSourceAdManagerProvider::SetupSegmentReceivedListener(std::function<void(const std::string&)> listener) {
    Listen(MediationSdk::Agent().SegmentReceived, std::move(listener));
}

bool IronSourceAdManagerProvider::IsRewardedAdCapped(const std::string& placementName) const {
    return MediationSdk::Agent().IsRewardedVideoPlacementCapped(placementName);
}

bool IronSourceAdManagerProvider::IsInterstitialCapped(const std::string& placementName) const {
    return MediationSdk::Agent().IsInterstitialPlacementCapped(placementName);
}

bool IronSourceAdManagerProvider::IsBannerCapped(const std::string& placement) const {
    return MediationSdk::Agent().IsBannerPlacementCapped(placement);
}

bool IronSourceAdManagerProvider::HasAdAvailable(AdSystemConstants::AdUnitTypes adUnit) const {
    // There is no default label, so a compiler can warn of a unit without a case; the throw below
    // catches values outside the enum.
    switch (adUnit) {
    case AdSystemConstants::AdUnitTypes::rewarded_video:
        return MediationSdk::Agent().IsRewardedVideoAvailable();
    case AdSystemConstants::AdUnitTypes::interstitial:
        return MediationSdk::Agent().IsInterstitialReady();
    case AdSystemConstants::AdUnitTypes::banner:
        // False even when a banner is loaded; banners are asked for through `LoadBanner`.
        return false;
    }
    throw ArgumentException(Format("Unknown adUnit {0}", adUnit));
}

} // namespace kestrel::ads
