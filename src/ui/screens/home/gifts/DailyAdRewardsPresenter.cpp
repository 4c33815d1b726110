/*
 * Decides what the daily gifts screen shows and when a video may start. The service holds the
 * gifts: the code reads them, turns them into slot contexts and hands these to the view. A tap
 * passes a row of checks, then ShowRewardedVideoAd locks out further taps through _adRunning, and
 * the success handler checks the service again before it claims or refreshes. Claims and refreshes
 * do not depend on the view, which is null after DetachView, so calls to it stand behind a null
 * check.
 */
#include "ui/screens/home/gifts/DailyAdRewardsPresenter.h"

#include "ads/service/IAdService.h"
#include "core/logging/Logs.h"
#include "economy/rewards/RewardConfigs.h"
#include "gamedata/Currencies.h"
#include "gamedata/DataTags.h"
#include "net/connection/INetworkService.h"
#include "ui/screens/home/gifts/DailyAdRewardsStrings.h"

#include <fmt/format.h>

namespace kestrel::ui {

namespace Currencies = DataTags::Currencies;

std::string DailyAdRewardsPresenter::SlotPlacement(std::string_view prefix, int index) {
    // The width of three is a minimum: index 0 ends in 001, index 11 in 012 and index 999 in 1000.
    return fmt::format("{}{:03}", prefix, index + 1);
}

void DailyAdRewardsPresenter::Present() {
    ads::DailyAdRewardRefreshData refreshData = _dailyAdRewardService.GetRefreshData();
    // The reset makes the first reading stale, so the data is read again; the countdown would
    // otherwise be set from what was true before the reset.
    if (refreshData.ShouldResetTimer) {
        _dailyAdRewardService.ResetDailyAdRewards();
        refreshData = _dailyAdRewardService.GetRefreshData();
    }
    const ads::DailyAdRewards rewards = _dailyAdRewardService.GetDailyAdRewards();
    SetTimerText(refreshData);
    SetupSlots(rewards);
    UpdateRefreshWithAdPanel(rewards);
    _dailyAdRewardService.MarkRewardsAsSeen();
}

// An ordinary tick changes only the countdown. The slots are set up again just when a reset is
// due, since SetupAdSlots throws the widgets away and makes new ones.
void DailyAdRewardsPresenter::RefreshEventText() {
    ads::DailyAdRewardRefreshData refreshData = _dailyAdRewardService.GetRefreshData();
    if (!refreshData.ShouldResetTimer) {
        SetTimerText(refreshData);
        return;
    }
    const ads::DailyAdRewards rewards = _dailyAdRewardService.ResetDailyAdRewards();
    refreshData = _dailyAdRewardService.GetRefreshData();
    SetTimerText(refreshData);
    SetupSlots(rewards);
    UpdateRefreshWithAdPanel(rewards);
}

void DailyAdRewardsPresenter::OnCloseScreen() {
    if (_view) {
        _view->Close();
    }
}

void DailyAdRewardsPresenter::SetTimerText(const ads::DailyAdRewardRefreshData& refreshData) {
    if (!_view) {
        return;
    }
    // A countdown needs all three: a connection, a known server time and a timer. A remainder
    // below zero is shown as zero, so -2 seconds becomes 0.
    if (_networkService.IsOnline() && _networkService.HasServerTime() && refreshData.RefreshTimer) {
        _view->SetTimer(std::max(refreshData.RefreshTimer->RemainingTime(), TimeSpan::Zero()));
    } else {
        _view->SetTimerOffline();
    }
}

AdSlotWidgetContext DailyAdRewardsPresenter::GetAdSlotWidgetContextFromReward(const profile::DailyAdReward& reward,
                                                                              int index) const {
    AdSlotWidgetContext context;
    context.RewardIcon = _riderLadderRewardConfig.GetRewardConfig(reward.RewardType).Icon;
    // The base currency chooses the counter and the token icon, while the picture above comes from
    // the reward type itself. A type whose base is RiderToken gets ShowTokens and the icon of
    // RiderToken; a base that is neither token leaves TokenIcon empty and shows the amount as
    // currency.
    const DataTag base = gamedata::Currencies::GetBaseCurrencyOrDefault(reward.RewardType);
    context.ShowTokens = base == Currencies::RiderToken || base == Currencies::BoardToken;
    if (context.ShowTokens) {
        context.TokenIcon = _currencyConfig.GetCurrencyConfig(base).Icon;
    }
    context.Claimed = reward.Claimed;
    context.IsOnline = _networkService.IsOnline();
    context.RewardAmount = reward.RewardValue;
    context.AdSlotIndex = index;
    return context;
}

std::vector<AdSlotWidgetContext> DailyAdRewardsPresenter::Contexts(const ads::DailyAdRewards& rewards) const {
    std::vector<AdSlotWidgetContext> contexts;
    for (int i = 0; i < std::ssize(rewards); ++i) {
        contexts.push_back(GetAdSlotWidgetContextFromReward(rewards[i], i));
    }
    return contexts;
}

void DailyAdRewardsPresenter::SetupSlots(const ads::DailyAdRewards& rewards) {
    if (_view) {
        _view->SetupAdSlots(Contexts(rewards));
    }
}

void DailyAdRewardsPresenter::UpdateSlots(const ads::DailyAdRewards& rewards) {
    if (_view) {
        _view->UpdateAdSlots(Contexts(rewards));
    }
}

void DailyAdRewardsPresenter::UpdateRefreshWithAdPanel(const ads::DailyAdRewards& rewards) {
    if (!_view) {
        return;
    }
    // One unclaimed gift is enough to hide the panel: claimed, claimed, unclaimed ends here. An
    // empty list has nothing unclaimed, so it goes on to the IsAllowedToRefresh test just as a
    // fully claimed one does.
    if (std::ranges::any_of(rewards, [](const profile::DailyAdReward& reward) { return !reward.Claimed; })) {
        _view->HideRefreshWithAdPanel();
    } else if (_dailyAdRewardService.GetRefreshData().IsAllowedToRefresh) {
        _view->ShowRefreshWithAdPanel();
    } else {
        _view->ShowNotAllowedToRefreshWithAd();
    }
}

void DailyAdRewardsPresenter::ClickedOnAdSlotAtIndex(int index) {
    // The spinner covers the screen only a little after the request: a second tap must not pay twice.
    if (_adRunning) {
        return;
    }
    if (!_networkService.IsOnline()) {
        ShowOfflinePopup();
        // Building the contexts reads the connection afresh, so this redraw turns unclaimed slots
        // to their offline face.
        UpdateSlots(_dailyAdRewardService.GetDailyAdRewards());
        return;
    }
    const ads::DailyAdRewards rewards = _dailyAdRewardService.GetDailyAdRewards();
    // The range is tested before the element is read, so an index that no longer fits the
    // service's list is ignored rather than read out of bounds.
    if (index < 0 || index >= std::ssize(rewards) || rewards[index].Claimed) {
        return;
    }
    const std::string placement = SlotPlacement(_adService.Placements().DailyAdGiftSlot, index);
    if (!_adService.CanRequestAd(placement)) {
        ShowNoAdsPopup();
        return;
    }
    ShowRewardedVideoAd(placement, &DailyAdRewardsPresenter::ShowRewardScreenForAdSlotAtIndex, index);
}

void DailyAdRewardsPresenter::OnRefreshDailyAdRewards() {
    if (_adRunning) {
        return;
    }
    if (!_networkService.IsOnline()) {
        ShowOfflinePopup();
        return;
    }
    // Tested before the video, so that none is watched for a refresh that would be turned down,
    // and once more in RefreshAdSlotsWithNewRewards when it has ended.
    if (!_dailyAdRewardService.GetRefreshData().IsAllowedToRefresh) {
        return;
    }
    const std::string placement = _adService.Placements().DailyAdGiftRefresh;
    if (!_adService.CanRequestAd(placement)) {
        ShowNoAdsPopup();
        return;
    }
    ShowRewardedVideoAd(placement, &DailyAdRewardsPresenter::RefreshAdSlotsWithNewRewards, 0);
}

void DailyAdRewardsPresenter::ShowRewardedVideoAd(std::string placement,
                                                  void (DailyAdRewardsPresenter::*onSuccess)(int), int argument) {
    // Set before the request: if it were set after, a callback run inside the call would clear the
    // flag too early and leave every later tap ignored. For the same reason each of the three
    // endings must clear it. The presenter has to be owned by a shared_ptr, or shared_from_this
    // throws.
    _adRunning = true;
    // The presenter outlives its screen until the video has ended, so that a watched video is always paid.
    const std::shared_ptr<DailyAdRewardsPresenter> self = shared_from_this();
    _adService.RequestRewardedVideoAd({
        .RequestedFromScreen = std::string(RequestAdFromDailyAdRewardsScreen),
        .Placement = std::move(placement),
        .OnSuccess =
            [self, onSuccess, argument] {
                self->_adRunning = false;
                (*self.*onSuccess)(argument);
            },
        .OnFailure =
            [self] {
                self->_adRunning = false;
                self->ShowNoAdsPopup();
            },
        .OnCancel = [self] { self->_adRunning = false; },
        .LoadingLayout = DataTags::Layouts::MainMenu,
        .LoadingScreen = DataTags::Screens::Spinner,
    });
}

void DailyAdRewardsPresenter::ShowRewardScreenForAdSlotAtIndex(int index) {
    // Read again: the day may have turned while the video ran, and a slot is paid once.
    const ads::DailyAdRewards rewards = _dailyAdRewardService.GetDailyAdRewards();
    if (index < 0 || index >= std::ssize(rewards) || rewards[index].Claimed) {
        Logs::UI().WarningFormat("The gift slot {0} is no longer there to be claimed", index);
        UpdateSlots(rewards);
        UpdateRefreshWithAdPanel(rewards);
        return;
    }
    // The claim is made with or without a view; only the display is skipped. Slots and panel are
    // redrawn from the list the claim returns, before the rewards are presented.
    auto [results, updated] = _dailyAdRewardService.ClaimRewardOnAdSlotIndex(index);
    UpdateSlots(updated);
    UpdateRefreshWithAdPanel(updated);
    if (_view) {
        _view->PresentRewards(std::move(results));
    }
}

void DailyAdRewardsPresenter::RefreshAdSlotsWithNewRewards(int) {
    // Read again: the refreshes may have been used up, or the day turned, while the video ran.
    if (!_dailyAdRewardService.GetRefreshData().IsAllowedToRefresh) {
        UpdateRefreshWithAdPanel(_dailyAdRewardService.GetDailyAdRewards());
        return;
    }
    if (_view) {
        _view->HideRefreshWithAdPanel();
    }
    const ads::DailyAdRewards rewards = _dailyAdRewardService.RefreshDailyAdRewards();
    // New draws may have a different number of slots only through new game data; set them up whole.
    SetupSlots(rewards);
    UpdateRefreshWithAdPanel(rewards);
}

void DailyAdRewardsPresenter::ShowOfflinePopup() {
    if (_view) {
        _view->ShowDialogue(DailyAdRewardsStrings::OfflineTitle, DailyAdRewardsStrings::OfflineMessage);
    }
}

// Also reached from OnFailure, when the screen may have detached during the video; the message is
// then dropped.
void DailyAdRewardsPresenter::ShowNoAdsPopup() {
    if (_view) {
        _view->ShowDialogue(DailyAdRewardsStrings::NoAdsTitle, DailyAdRewardsStrings::NoAdsMessage);
    }
}

} // namespace kestrel::ui
