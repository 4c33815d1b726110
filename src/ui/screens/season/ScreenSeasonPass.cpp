/*
 * Acts as the view of a presenter, which fills it through the interface's calls and gets its
 * clicks back. OnEnable has the season presented; OnDisable drops the subscriptions and the tier
 * widgets. The widgets and their claim subscriptions sit in two maps keyed by tier index, which
 * are filled and cleared together. A tap on a reward blocks further taps until the claim turns out
 * to give nothing or a layout refresh finds the screen in view.
 */
#include "ui/screens/season/ScreenSeasonPass.h"

#include "core/container/SceneObjectContext.h"
#include "economy/rewards/CurrencyPresenter.h"
#include "engine/scene/SceneObject.h"
#include "ui/screens/rewards/RewardSequence.h"
#include "ui/screens/shop/ShopRewardPresenter.h"

namespace kestrel::ui {

// The presenter receives `*this` while the screen is still being built. The tier maps are declared
// after it and do not exist yet, so its constructor must not call back into the view.
ScreenSeasonPass::ScreenSeasonPass(economy::ISeasonPassService& seasonPassService,
                                   const IUISpritesProvider& spritesProvider, economy::IRewardService& rewardService,
                                   RewardSequence& rewardSequence, const net::INetworkService& networkService,
                                   const economy::IRiderService& riderService,
                                   const economy::IBoardService& boardService)
    : _rewardSequence(rewardSequence),
      _rewardService(rewardService),
      _presenter(std::make_unique<SeasonPassPresenter>(*this, seasonPassService, spritesProvider, rewardService,
                                                       networkService, riderService, boardService)) {}

void ScreenSeasonPass::OnEnable() {
    _presenter->Present();
    // The raw presenter pointer holds because the screen owns the presenter and OnDisable drops
    // both subscriptions.
    _timerRefresh = _timerWidget->RefreshEvent.Subscribe([presenter = _presenter.get()] { presenter->RefreshTimer(); });
    _backClick = _backButton->Clicked.Subscribe([presenter = _presenter.get()] { presenter->CloseScreen(); });
    _interactable = true;
}

void ScreenSeasonPass::OnDisable() {
    _backClick.Reset();
    _timerRefresh.Reset();
    // At the end of the frame: the tiers are being deactivated with the screen.
    DestroyTierWidgets(false);
}

void ScreenSeasonPass::SetTimer(TimeSpan remaining) {
    _timerWidget->SetActive(true);
    // Shown again explicitly, since SetOffline may have hidden it earlier.
    _timerCaption->SetActive(true);
    _timerWidget->SetTimer(remaining);
}

void ScreenSeasonPass::SetOffline() {
    _timerWidget->SetActive(true);
    _timerCaption->SetActive(false);
    _timerWidget->SetOffline();
}

void ScreenSeasonPass::Close() {
    _timerRefresh.Reset();
    OwnLayout().Hide(Tag);
}

void ScreenSeasonPass::CreateTierWidget(const SeasonTierWidget::Context& context, const Ref<SeasonTierWidget>& original,
                                        const Ref<SceneObject>& parent) {
    // Placed by its own anchors in the container, not where the pattern stands.
    const Ref<SeasonTierWidget> widget =
        core::InstantiateWithContext(Object().GetComponent<core::IContext>()->Container(), original->Object(), parent,
                                     false)
            ->GetComponent<SeasonTierWidget>();
    widget->Object().SetActive(true);
    widget->ApplyContext(context);
    // An index must be created only once between clears. A second widget for it would replace the
    // first in both maps, and DestroyTierWidgets could no longer reach the first.
    _claimSubscriptions[context.TierIndex] = widget->OnClaimRewardEvent.Subscribe(
        [this](int index, economy::SeasonTierRewardType type) { OnClaimRewardEvent(index, type); });
    _seasonTierWidgets[context.TierIndex] = widget;
}

void ScreenSeasonPass::UpdateSeasonTierWidget(const SeasonTierWidget::Context& context) {
    const auto found = _seasonTierWidgets.find(context.TierIndex);
    if (found != _seasonTierWidgets.end() && found->second) {
        found->second->ApplyContext(context);
    }
}

void ScreenSeasonPass::DestroyTierWidgets(bool now) {
    // Goes first, so that a widget awaiting destruction at the end of the frame can no longer
    // raise a claim.
    _claimSubscriptions.clear();
    for (const auto& [index, widget] : _seasonTierWidgets) {
        if (widget && now) {
            DestroyImmediate(widget->Object());
        } else if (widget) {
            Destroy(widget->Object());
        }
    }
    _seasonTierWidgets.clear();
}

void ScreenSeasonPass::Focus(int tierIndex) {
    // The rows may just have been created, so they are laid out now for the snap below to find
    // them in place.
    if (UIRect* container = _seasonTierWidgetContainer->GetComponent<UIRect>().Get()) {
        container->RebuildLayout();
    }
    // The highest tier stands apart, above the list.
    const int rows = _seasonTierWidgetContainer->ChildCount();
    // With 10 rows, index 10 snaps to row 9, the last. With no rows the inner max keeps the upper
    // bound at 0, because std::clamp is undefined when the upper bound lies below the lower.
    _scrollSnap->Snap(std::clamp(tierIndex, 0, std::max(rows - 1, 0)));
}

void ScreenSeasonPass::OnClaimRewardEvent(int index, economy::SeasonTierRewardType seasonTierRewardType) {
    if (!_interactable) {
        return;
    }
    // Until the reward screens have closed; a tap that claims nothing leaves no screen to wait for.
    _interactable = false;
    if (!_presenter->ClaimRewardOnTierIndex(index, seasonTierRewardType)) {
        _interactable = true;
    }
}

void ScreenSeasonPass::OnLayoutRefresh() {
    // A layout change that leaves this screen out of view is passed over, so taps stay blocked and
    // the tiers are not refreshed behind another screen.
    if (OwnLayout().IsShownAndVisible(Tag)) {
        _presenter->Refresh();
        _interactable = true;
    }
}

void ScreenSeasonPass::PresentRewards(std::vector<economy::ClaimResult> results) {
    // The bar waits for the coins and keys that the reward screens fly into it; the presenter takes back what no
    // screen will show.
    for (const economy::ClaimResult& result : results) {
        if (result.ClaimType == DataTags::Currencies::Coin || result.ClaimType == DataTags::Currencies::Key) {
            economy::CurrencyPresenter::AddUnclaimedCurrency(result);
        }
    }
    // Must follow the loop: the presenter can only take back amounts that have already been added.
    ShopRewardPresenter(*_rewardSequence, *_rewardService).Present(results);
}

} // namespace kestrel::ui
