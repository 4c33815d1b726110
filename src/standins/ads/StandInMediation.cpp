#include "standins/ads/StandInMediation.h"

#include "ads/mediation/IronSourceAdManagerProvider.h"
#include "ads/simulated/EditorPlayables.h"
#include "engine/assets/Assets.h"
#include "engine/base/Random.h"
#include "engine/canvas/controls/Controls.h"

namespace kestrel::standins {
namespace {

using namespace ads;

/// A banner's strip; the full-screen overlays take the colours of the simulated ads that they stand for.
constexpr Color BannerBackdrop{0.11f, 0.14f, 0.33f, 1};
const SdkError NoFill{1, "There is no ad to show"};
const SdkError PlaybackFailed{2, "The ad could not be played"};

/// The simulated overlay, with a way out for a player who has no keyboard.
class TappableAd final : public EditorAd {
public:
    using EditorAd::EditorAd;

private:
    void PlacePanel(UIRect& panel) override {
        EditorAd::PlacePanel(panel);
        Instantiate(LoadTemplate("AdSystem/SimulatedVideo"), panel.Object())->SetSiblingIndex(0);
    }

    void ShowAdSuccess() override {
        EditorAd::ShowAdSuccess();
        // The reward is earned: no more advice to watch to the end.
        if (const Ref<SceneObject> advice = _centerLabel->Object().Parent()->Find("Advice")) {
            advice->SetActive(false);
        }
        _centerLabel->SetText("Thanks for watching!\n\nTap anywhere\nto go on");
        _centerLabel->Object().AddComponent<TouchArea>()->Touched.Add([this] { CloseAd(); });
    }
};

BannerSize SizeOf(const SdkBannerSize& size) {
    for (const BannerSize& named : {BannerSize::Large(), BannerSize::Rectangle(), BannerSize::GetSmartBannerSize()}) {
        if (named.Name == size.Name) {
            return named;
        }
    }
    return size.Name.empty() ? BannerSize(size.Width, size.Height) : BannerSize::Standard();
}

} // namespace

StandInMediation& StandInMediation::Install() {
    const auto sdk = std::make_shared<StandInMediation>();
    PerGame<MediationSdk>().Installed = sdk;
    RegisterMediationClasses(PerGame<AdClassRegistry>());
    return *sdk;
}

bool StandInMediation::Roll(float chance) {
    return chance >= 1 || (chance > 0 && PerGame<Random>().Value() < chance);
}

SdkAdInfo StandInMediation::InfoOf(std::string_view adUnit) const {
    return {.AuctionId = fmt::format("simulated-{}", _auction),
            .AdNetwork = "simulated",
            .AdUnit = std::string(adUnit),
            .Precision = "estimated",
            .LifetimeRevenue = _auction * RevenuePerAd,
            .Revenue = RevenuePerAd};
}

void StandInMediation::Initialize(const std::string& appKey, const std::vector<std::string>& adUnits) {
    _told.AppKey = appKey;
    _told.AdUnits = adUnits;
    _configuration = PerGame<Assets>().Load<EditorAdConfiguration>(ConfigurationAddress);
    Start().Forget();
}

Task<> StandInMediation::Start() {
    co_await NextFrame();
    InitializationCompleted.Raise();
    if (!_manualLoading) {
        co_await FetchVideo();
    }
}

bool StandInMediation::IsRewardedVideoPlacementCapped(const std::string& placement) const {
    return _configuration->RewardedAdRequestConfig.IsAdPlacementCapped(placement);
}

bool StandInMediation::IsInterstitialPlacementCapped(const std::string& placement) const {
    return _configuration->InterstitialRequestConfig.IsAdPlacementCapped(placement);
}

Task<> StandInMediation::FetchVideo() {
    const RewardedAdRequestConfiguration& config = _configuration->RewardedAdRequestConfig;
    if (config.AdAvailability == AdAvailability::Never) {
        co_return;
    }
    co_await NextFrame();
    co_await Delay(TimeSpan::FromSeconds(config.RequestWaitTime));
    while (config.AdAvailability == AdAvailability::Sometimes && Roll(config.RequestTimeoutProbability)) {
        RewardedVideo.LoadFailed.Raise(NoFill);
        co_await Delay(TimeSpan::FromSeconds(std::max(1, config.RequestTimeout + config.AvailabilityChangeDelay)));
    }
    ++_auction;
    _videoAvailable = true;
    RewardedVideo.Ready.Raise(InfoOf("rewarded_video"));
}

Task<> StandInMediation::FetchInterstitial() {
    const InterstitialRequestConfiguration& config = _configuration->InterstitialRequestConfig;
    co_await NextFrame();
    co_await Delay(TimeSpan::FromSeconds(config.RequestWaitTime));
    _interstitialReady = !Roll(config.RequestFailureRate);
    ++_auction;
    if (_interstitialReady) {
        Interstitial.Ready.Raise(InfoOf("interstitial"));
    } else {
        Interstitial.LoadFailed.Raise(NoFill);
    }
}

std::shared_ptr<EditorAd> StandInMediation::Present(EditorAd::Options options, SdkFullScreenEvents& events,
                                                    const SdkAdInfo& info, const std::string& placement) {
    options.CanvasSortOrder = _configuration->EditorAdCanvasSortOrder;
    const auto overlay = std::make_shared<TappableAd>(std::move(options));
    overlay->OnShow.Add([this, &events, info, placement] {
        events.Opened.Raise(&info);
        const SdkImpression impression{info, placement};
        ImpressionDataReady.Raise(&impression);
    });
    overlay->OnClosed.Add([&events, info] { events.Closed.Raise(&info); });
    return overlay;
}

Task<> StandInMediation::PlayVideo(std::string placement) {
    const RewardedAdRequestConfiguration& config = _configuration->RewardedAdRequestConfig;
    const bool available = std::exchange(_videoAvailable, false);
    const SdkAdInfo info = InfoOf("rewarded_video");
    co_await NextFrame();
    RewardedVideoUnavailable.Raise();
    if (available && !_manualLoading) {
        LoadRewardedVideo();
    }
    if (!available || Roll(config.WatchFailureRate)) {
        RewardedVideo.ShowFailed.Raise(available ? &PlaybackFailed : &NoFill, &info);
        co_return;
    }
    const auto overlay = Present({.Duration = static_cast<float>(config.WatchDuration),
                                  .AdOpenDelay = config.AdOpenDelay,
                                  .AdCloseDelay = static_cast<float>(config.AdClosedDelay),
                                  .BackgroundColor = EditorRewardedAd::OverlayColor,
                                  .Name = std::string(EditorRewardedAd::OverlayName)},
                                 RewardedVideo, info, placement);
    overlay->OnSuccess.Add([this, info, placement] { Rewarded.Raise({placement, "reward", 1}, &info); });
    overlay->Show();
}

Task<> StandInMediation::PlayInterstitial(std::string placement) {
    const InterstitialRequestConfiguration& config = _configuration->InterstitialRequestConfig;
    const bool ready = std::exchange(_interstitialReady, false);
    const SdkAdInfo info = InfoOf("interstitial");
    co_await NextFrame();
    if (!ready || Roll(config.WatchFailureRate)) {
        Interstitial.ShowFailed.Raise(ready ? &PlaybackFailed : &NoFill, &info);
        co_return;
    }
    Present({.Duration = static_cast<float>(config.WatchDuration),
             .AdCloseDelay = config.AdClosedDelay,
             .BackgroundColor = EditorInterstitial::OverlayColor,
             .Name = std::string(EditorInterstitial::OverlayName)},
            Interstitial, info, placement)
        ->Show();
}

void StandInMediation::LoadBanner(const SdkBannerSize& size, SdkBannerPosition position, const std::string&) {
    FetchBanner(SizeOf(size), position == SdkBannerPosition::Top ? BannerPosition::Top : BannerPosition::Bottom)
        .Forget();
}

Task<> StandInMediation::FetchBanner(BannerSize size, BannerPosition position) {
    co_await NextFrame();
    co_await Delay(TimeSpan::FromSeconds(_configuration->BannerAdConfig.AdOpenDelay));
    if (Roll(_configuration->BannerAdConfig.FailureRate)) {
        Banner.LoadFailed.Raise(NoFill);
        co_return;
    }
    _loadedBanner.emplace(size, position);
    const SdkAdInfo info = InfoOf("banner");
    Banner.Loaded.Raise(&info);
}

void StandInMediation::DisplayBanner() {
    if (_loadedBanner && !_shownBanner) {
        _shownBanner =
            std::make_shared<EditorBannerAd>(0, 0, BannerBackdrop, "Banner", _configuration->EditorAdCanvasSortOrder,
                                             _loadedBanner->first, _loadedBanner->second);
        _shownBanner->Show();
    }
}

void StandInMediation::HideBanner() {
    if (const auto banner = std::exchange(_shownBanner, nullptr)) {
        banner->CloseAd();
    }
}

void StandInMediation::DestroyBanner() {
    HideBanner();
    _loadedBanner.reset();
}

} // namespace kestrel::standins
