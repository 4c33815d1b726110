/*
 * Builds the slot widgets and carries out what the presenter tells it, while button clicks, slot
 * taps and timer events go back to the presenter. Activation calls Present, which calls back into
 * SetupAdSlots, the timer and the refresh panel. Widgets are kept by slot index, so an update can
 * reach them without rebuilding. Disabling drops the subscriptions and the widgets, and
 * destruction detaches the presenter, which a running video may keep alive longer than the screen.
 */
#include "ui/screens/home/gifts/ScreenDailyAdRewards.h"

#include "core/container/SceneObjectContext.h"
#include "economy/rewards/CurrencyPresenter.h"
#include "ui/screens/ScreenDialogue.h"
#include "ui/screens/rewards/RewardSequence.h"

namespace kestrel::ui {

namespace Currencies = DataTags::Currencies;

// The presenter only stores the address of the view here, so passing *this during construction is
// enough. It is made with make_shared because it calls shared_from_this when a video starts.
ScreenDailyAdRewards::ScreenDailyAdRewards(const net::INetworkService& networkService,
                                           ads::IDailyAdRewardService& dailyAdRewardService,
                                           const economy::IRiderLadderRewardConfig& riderLadderRewardConfig,
                                           const economy::ICurrencyConfig& currencyConfig, ads::IAdService& adService,
                                           RewardSequence& rewardSequence)
    : _rewardSequence(rewardSequence),
      _presenter(std::make_shared<DailyAdRewardsPresenter>(*this, networkService, dailyAdRewardService,
                                                           riderLadderRewardConfig, currencyConfig, adService)) {}

void ScreenDailyAdRewards::ApplyContext(const UIActivationContext&) {
    _presenter->Present();
}

Ref<AdSlotWidget> ScreenDailyAdRewards::CreateAdSlotWidget(const AdSlotWidgetContext& context) {
    const Ref<AdSlotWidget> widget = core::DIHelpers::InstantiateWithContext(Object(), _adSlotWidget, _adSlotContainer);
    widget->Object().SetLocalScale(Vec3(1));
    // The copy is switched on explicitly, so it shows even if the pattern itself is inactive.
    widget->Object().SetActive(true);
    widget->ApplyContext(context);
    if (_adSlotWidgets.try_emplace(context.AdSlotIndex, widget).second) {
        // A plain pointer is enough, since the screen owns the presenter and the widget clears its
        // listeners when disabled. The index comes with the signal, so one handler shape serves
        // all slots.
        widget->ClaimAdSlot.Add(
            [presenter = _presenter.get()](int index) { presenter->ClickedOnAdSlotAtIndex(index); });
    }
    return widget;
}

void ScreenDailyAdRewards::SetupAdSlots(const std::vector<AdSlotWidgetContext>& slots) {
    CleanUpWidgets();
    for (const AdSlotWidgetContext& slot : slots) {
        CreateAdSlotWidget(slot);
    }
}

void ScreenDailyAdRewards::UpdateAdSlots(const std::vector<AdSlotWidgetContext>& slots) {
    for (const AdSlotWidgetContext& slot : slots) {
        const auto found = _adSlotWidgets.find(slot.AdSlotIndex);
        // Slots keep their widgets here, unlike in SetupAdSlots. After CleanUpWidgets the map is
        // empty and an update does nothing.
        if (found != _adSlotWidgets.end() && found->second) {
            found->second->ApplyContext(slot);
        }
    }
}

void ScreenDailyAdRewards::CleanUpWidgets() {
    for (const auto& [index, widget] : _adSlotWidgets) {
        if (widget) {
            Destroy(widget->Object());
        }
    }
    // Cleared after the loop, because erasing entries inside it would invalidate the iterator.
    _adSlotWidgets.clear();
}

void ScreenDailyAdRewards::SetTimer(TimeSpan remaining) {
    _timerCaption->SetActive(true);
    _timerWidget->SetTimer(remaining);
}

void ScreenDailyAdRewards::SetTimerOffline() {
    _timerCaption->SetActive(false);
    _timerWidget->SetOffline();
}

// Both contents are set each time, because hiding switches off only the outer panel and leaves
// them as they were last.
void ScreenDailyAdRewards::ShowRefreshWithAdPanel() {
    _refreshWithAdsPanel->SetActive(true);
    _refreshWithAdContent->SetActive(true);
    _comeBackLaterContent->SetActive(false);
}

void ScreenDailyAdRewards::ShowNotAllowedToRefreshWithAd() {
    _refreshWithAdsPanel->SetActive(true);
    _refreshWithAdContent->SetActive(false);
    _comeBackLaterContent->SetActive(true);
}

void ScreenDailyAdRewards::HideRefreshWithAdPanel() {
    _refreshWithAdsPanel->SetActive(false);
}

void ScreenDailyAdRewards::ShowDialogue(std::string_view titleKey, std::string_view bodyKey) {
    auto dialogue = std::make_shared<ScreenDialogue::Context>();
    dialogue->DialogueType = ScreenDialogue::DialogueType::Ok;
    dialogue->TitleLocalizedKey = titleKey;
    dialogue->BodyLocalizedKey = bodyKey;
    // The same popup screen serves the offline and the no-ads message; only the two keys differ.
    UILayouts::Get(DataTags::Layouts::MainMenu).Show(DataTags::Screens::OfflinePopup, std::move(dialogue));
}

void ScreenDailyAdRewards::PresentRewards(std::vector<economy::ClaimResult> results) {
    const UILayoutCommands home = UILayouts::Get(DataTags::Layouts::MainMenu);
    // The bar waits for what the rewards screen flies into it; without that screen nothing would ever arrive.
    if (home.Contains(DataTags::Screens::MysteryBoxRewards)) {
        for (const economy::ClaimResult& result : results) {
            // Only coins and keys are held back. With a coin result and a token result, just the
            // coin is added, and this happens before the sequence starts.
            if (result.ClaimType == Currencies::Coin || result.ClaimType == Currencies::Key) {
                economy::CurrencyPresenter::AddUnclaimedCurrency(result);
            }
        }
    }
    _rewardSequence->PresentReward(results, DataTags::Layouts::MainMenu);
}

void ScreenDailyAdRewards::OnEnable() {
    _closeClick = _closeButton->Clicked.Subscribe([presenter = _presenter.get()] { presenter->OnCloseScreen(); });
    _refreshClick = _refreshWithAdsButton->Clicked.Subscribe(
        [presenter = _presenter.get()] { presenter->OnRefreshDailyAdRewards(); });
    _timerRefresh =
        _timerWidget->RefreshEvent.Subscribe([presenter = _presenter.get()] { presenter->RefreshEventText(); });
}

void ScreenDailyAdRewards::OnDisable() {
    _closeClick.Reset();
    _refreshClick.Reset();
    _timerRefresh.Reset();
    CleanUpWidgets();
}

void ScreenDailyAdRewards::OnDestroy() {
    // A template made by the default constructor has no presenter. Otherwise the view pointer must
    // be cleared here, or a video that ends later would call into a destroyed screen.
    if (_presenter) {
        _presenter->DetachView();
    }
}

} // namespace kestrel::ui
