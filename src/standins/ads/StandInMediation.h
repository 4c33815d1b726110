#pragma once

#include "ads/mediation/MediationSdk.h"
#include "ads/simulated/EditorAd.h"

namespace kestrel::standins {

/// Takes the place of the ad-mediation SDK. It sends nothing anywhere and shows the simulated overlay, which a tap
/// closes once it has run its time. The asset at `ConfigurationAddress` decides whether and how soon ads come, and
/// whether they fail.
class StandInMediation final : public ads::IMediationAgent, public std::enable_shared_from_this<StandInMediation> {
public:
    static constexpr std::string_view ConfigurationAddress = "AdSystem/SimulatedAds";
    /// What each simulated advert claims to have earned, in US dollars.
    static constexpr double RevenuePerAd = 0.002;

    /// What the game has told the SDK.
    struct Received {
        std::string AppKey;
        std::vector<std::string> AdUnits;
        std::string UserId;
        bool Consent = false;
        OrderedMap<std::string, std::string> MetaData;
        ads::SdkSegment Segment;
    };

    /// Makes it the game's SDK, with the adapter over it.
    static StandInMediation& Install();

    [[nodiscard]] const Received& Told() const { return _told; }

    void SetMetaData(const std::string& key, const std::string& value) override { _told.MetaData[key] = value; }
    void SetUserId(const std::string& userId) override { _told.UserId = userId; }
    void SetConsent(bool consent) override { _told.Consent = consent; }
    void SetSegment(const ads::SdkSegment& segment) override { _told.Segment = segment; }
    void SetManualLoadRewardedVideo(bool manual) override { _manualLoading = manual; }
    void Initialize(const std::string& appKey, const std::vector<std::string>& adUnits) override;

    // There are no networks to watch, debug, check or tell of a pause.
    void SetTrackNetworkState(bool) override {}
    void SetAdaptersDebug(bool) override {}
    void OnApplicationPause(bool) override {}
    void ValidateIntegration() override {}
    void LaunchTestSuite() override {}

    [[nodiscard]] bool IsRewardedVideoAvailable() const override { return _videoAvailable; }
    [[nodiscard]] bool IsRewardedVideoPlacementCapped(const std::string& placement) const override;
    void LoadRewardedVideo() override { FetchVideo().Forget(); }
    void ShowRewardedVideo(const std::string& placement) override { PlayVideo(placement).Forget(); }

    [[nodiscard]] bool IsInterstitialReady() const override { return _interstitialReady; }
    [[nodiscard]] bool IsInterstitialPlacementCapped(const std::string& placement) const override;
    void LoadInterstitial() override { FetchInterstitial().Forget(); }
    void ShowInterstitial(const std::string& placement) override { PlayInterstitial(placement).Forget(); }

    [[nodiscard]] bool IsBannerPlacementCapped(const std::string&) const override { return false; }
    void LoadBanner(const ads::SdkBannerSize& size, ads::SdkBannerPosition position, const std::string&) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;

private:
    Task<> Start();
    Task<> FetchVideo();
    Task<> FetchInterstitial();
    Task<> FetchBanner(ads::BannerSize size, ads::BannerPosition position);
    Task<> PlayVideo(std::string placement);
    Task<> PlayInterstitial(std::string placement);
    /// Shows the overlay, and reports its opening, its impression and its closing.
    std::shared_ptr<ads::EditorAd> Present(ads::EditorAd::Options options, ads::SdkFullScreenEvents& events,
                                           const ads::SdkAdInfo& info, const std::string& placement);
    [[nodiscard]] ads::SdkAdInfo InfoOf(std::string_view adUnit) const;
    [[nodiscard]] bool Roll(float chance);

    Received _told;
    std::shared_ptr<ads::EditorAdConfiguration> _configuration;
    bool _manualLoading = false;
    bool _videoAvailable = false;
    bool _interstitialReady = false;
    int _auction = 0;
    std::optional<std::pair<ads::BannerSize, ads::BannerPosition>> _loadedBanner;
    std::shared_ptr<ads::EditorAd> _shownBanner;
};

} // namespace kestrel::standins
