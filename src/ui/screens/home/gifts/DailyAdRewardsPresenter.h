#pragma once

#include "ads/service/DailyAdRewardService.h"
#include "economy/rewards/ClaimResult.h"
#include "engine/assets/Asset.h"
#include "engine/base/TimeSpan.h"

#include <memory>
#include <string_view>
#include <vector>

namespace kestrel::ads {
class IAdService;
}
namespace kestrel::economy {
class ICurrencyConfig;
class IRiderLadderRewardConfig;
} // namespace kestrel::economy
namespace kestrel::net {
class INetworkService;
}

namespace kestrel::ui {

/// What one gift slot shows.
struct AdSlotWidgetContext {
    bool Claimed = false;
    bool IsOnline = false;
    AssetRef RewardIcon;
    bool ShowTokens = false;
    AssetRef TokenIcon; ///< Empty unless `ShowTokens`.
    int RewardAmount = 0;
    int AdSlotIndex = 0;
};

/// What the presenter asks of the daily gifts screen.
class IDailyAdRewardsView {
public:
    /// Throws the slots away and makes one for each context, in order.
    virtual void SetupAdSlots(const std::vector<AdSlotWidgetContext>& slots) = 0;
    /// Applies each context to the slot of its index; a context without a slot is passed by.
    virtual void UpdateAdSlots(const std::vector<AdSlotWidgetContext>& slots) = 0;
    virtual void ShowRefreshWithAdPanel() = 0;
    virtual void ShowNotAllowedToRefreshWithAd() = 0;
    virtual void HideRefreshWithAdPanel() = 0;
    virtual void SetTimer(TimeSpan remaining) = 0;
    virtual void SetTimerOffline() = 0;
    /// A dialogue with one button, over the screen.
    virtual void ShowDialogue(std::string_view titleKey, std::string_view bodyKey) = 0;
    /// Shows gifts that have just been granted.
    virtual void PresentRewards(std::vector<economy::ClaimResult> results) = 0;
    virtual void Close() = 0;

protected:
    ~IDailyAdRewardsView() = default;
};

/// The logic of the daily gifts: three slots, each paid for by a video, a countdown to the daily refresh, and a
/// refresh of every slot by one more video as often as the game data allows. While a video runs every tap is
/// ignored, and what the video pays for is read again from the service when it has been watched: the day may have
/// turned meanwhile, or the slot been paid already.
class DailyAdRewardsPresenter : public std::enable_shared_from_this<DailyAdRewardsPresenter> {
public:
    static constexpr std::string_view RequestAdFromDailyAdRewardsScreen = "screen_daily_ad_rewards";

    DailyAdRewardsPresenter(IDailyAdRewardsView& view, const net::INetworkService& networkService,
                            ads::IDailyAdRewardService& dailyAdRewardService,
                            const economy::IRiderLadderRewardConfig& riderLadderRewardConfig,
                            const economy::ICurrencyConfig& currencyConfig, ads::IAdService& adService)
        : _view(&view),
          _networkService(networkService),
          _dailyAdRewardService(dailyAdRewardService),
          _riderLadderRewardConfig(riderLadderRewardConfig),
          _currencyConfig(currencyConfig),
          _adService(adService) {}

    /// Whenever the screen is shown: begins a new day when it is due, then shows the slots, the countdown and the
    /// refresh panel, and marks the gifts as seen.
    void Present();
    /// On every refresh event of the countdown.
    void RefreshEventText();
    void OnCloseScreen();
    void OnRefreshDailyAdRewards();
    void ClickedOnAdSlotAtIndex(int index);
    /// The view is going away; a video that ends later still pays, but shows nothing here.
    void DetachView() { _view = nullptr; }

    [[nodiscard]] bool IsAdRunning() const { return _adRunning; }
    /// The placement of a slot's video: the configured prefix and the slot's number from 1, in three digits.
    [[nodiscard]] static std::string SlotPlacement(std::string_view prefix, int index);

private:
    [[nodiscard]] AdSlotWidgetContext GetAdSlotWidgetContextFromReward(const profile::DailyAdReward& reward,
                                                                       int index) const;
    [[nodiscard]] std::vector<AdSlotWidgetContext> Contexts(const ads::DailyAdRewards& rewards) const;
    void SetTimerText(const ads::DailyAdRewardRefreshData& refreshData);
    void SetupSlots(const ads::DailyAdRewards& rewards);
    void UpdateSlots(const ads::DailyAdRewards& rewards);
    void UpdateRefreshWithAdPanel(const ads::DailyAdRewards& rewards);
    void ShowRewardedVideoAd(std::string placement, void (DailyAdRewardsPresenter::*onSuccess)(int), int argument);
    void ShowRewardScreenForAdSlotAtIndex(int index);
    void RefreshAdSlotsWithNewRewards(int);
    void ShowOfflinePopup();
    void ShowNoAdsPopup();

    IDailyAdRewardsView* _view;
    const net::INetworkService& _networkService;
    ads::IDailyAdRewardService& _dailyAdRewardService;
    const economy::IRiderLadderRewardConfig& _riderLadderRewardConfig;
    const economy::ICurrencyConfig& _currencyConfig;
    ads::IAdService& _adService;
    bool _adRunning = false;
};

} // namespace kestrel::ui
