#pragma once

#include "ads/library/AdManagerProvider.h"
#include "ads/mediation/IronSourceAdConfiguration.h"
#include "ads/mediation/MediationSdk.h"

namespace kestrel::ads {

class IronsourceUserData : public AdUserData {
public:
    using AdUserData::AdUserData;
    explicit IronsourceUserData(const AdUserData& other) : AdUserData(other, other.ClientCustomParameters) {}

    /// Custom values that are absent, or are doubles, are left out.
    [[nodiscard]] SdkSegment GenerateSegment() const;
};

/// The provider that the game runs with: it starts the mediation SDK with the privacy settings that the player's age
/// and consent call for, and turns the SDK's notifications into the library's events.
class IronSourceAdManagerProvider final : public AdManagerProvider<IronSourceAdConfiguration> {
public:
    using AdManagerProvider::AdManagerProvider;

    [[nodiscard]] bool IsValidInstance() const override { return true; }
    void SetupSegmentReceivedListener(std::function<void(const std::string&)> listener) override;
    [[nodiscard]] bool IsRewardedAdCapped(const std::string& placementName) const override;
    [[nodiscard]] bool IsInterstitialCapped(const std::string& placementName) const override;
    [[nodiscard]] bool IsBannerCapped(const std::string& placement) const override;
    [[nodiscard]] bool HasAdAvailable(AdSystemConstants::AdUnitTypes adUnit) const override;
    std::shared_ptr<AbstractRewardedAd> CreateRewardedAd(const std::string& placementName,
                                                         std::shared_ptr<IRewardedAdListener> listener) override;
    std::shared_ptr<AbstractInterstitial> CreateInterstitial(const std::string& placementName,
                                                             std::shared_ptr<IInterstitialListener> listener) override;
    /// Cancels a load that is still pending. The banner stays hidden until it is shown.
    Task<std::optional<AdError>> LoadBanner(const std::string& placement, const BannerSize& size,
                                            BannerPosition position) override;
    void HideBanner() override { MediationSdk::Agent().HideBanner(); }
    void ShowBanner() override { MediationSdk::Agent().DisplayBanner(); }
    void DestroyBanner() override { MediationSdk::Agent().DestroyBanner(); }
    void SetUserConsent(bool consentGiven) override { MediationSdk::Agent().SetConsent(consentGiven); }
    void ValidateIntegration() override { MediationSdk::Agent().ValidateIntegration(); }
    void LaunchTestSuite() override { MediationSdk::Agent().LaunchTestSuite(); }

private:
    /// The ad of one unit that the SDK last reported ready, and how long it has been awaited.
    struct Loading {
        Stopwatch Timer;
        std::optional<AdInfo> Info;
    };

    std::shared_ptr<IronSourceAdConfiguration> LoadConfiguration() override;
    void InitializeInternal(const AdUserData& adUserData, bool disableAutoAdLoading) override;
    std::shared_ptr<AdRequest> CreateRewardedAdRequest(const std::string& placementName, AdResponseCallback onResponse,
                                                       CancellationSource tokenSource, RequestType type) override;
    std::shared_ptr<AdRequest> CreateInterstitialAdRequest(const std::string& placementName,
                                                           AdResponseCallback onResponse,
                                                           CancellationSource tokenSource, RequestType type) override;
    [[nodiscard]] int RetriesFor(RequestType type) const;
    void DescribeUser(const IronsourceUserData& user);
    void SetChildFlags(const IronsourceUserData& user);
    void ListenToFullScreen(SdkFullScreenEvents& from, Loading& loading, AdUnitEvents& to);
    void ListenToImpressions();
    void ListenToBanners();
    void OnImpression(const SdkImpression* data);
    void FinishBannerLoad(std::optional<AdError> error);
    template <class... Args>
    void Listen(Signal<Args...>& signal, std::type_identity_t<std::function<void(Args...)>> listener) {
        _listeners.push_back(signal.Subscribe(std::move(listener)));
    }

    Stopwatch _rewardedVideoAdOpenedTimer;
    Stopwatch _interstitialAdOpenedTimer;
    Loading _rewardedVideo;
    Loading _interstitial;
    Loading _banner;
    bool _manualAdLoadEnabled = false;
    std::optional<TaskCompletionSource<std::optional<AdError>>> _bannerLoadTcs;
    std::vector<Subscription> _listeners;
};

/// That network needs nothing before the SDK starts.
class AppLovinAdapterOnPreInit final : public IAdapterOnPreInit {
public:
    void OnPreInit(const AdUserData&) override {}
};

/// Lets the ad manager find the adapter's provider, request services and hook.
void RegisterMediationClasses(AdClassRegistry& classes);

} // namespace kestrel::ads
