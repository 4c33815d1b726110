/*
 * Keeps one product's cost, timer and click handler from its context, so that the card can be
 * redrawn later without asking for them again. The online and offline calls and the timer's answer
 * work from these kept values, and the look itself comes from a table of layouts searched by
 * state.
 */
#include "ui/screens/shopv2/ShopProductWidget.h"

#include "core/logging/Logs.h"

namespace kestrel::ui::shopv2 {

void ShopProductWidget::ApplyContext(const ShopProductWidgetContext& context) {
    // Kept even when the offline sprite is shown in its place, since SetOnlineState puts the cost
    // back from here.
    _displayedCost = context.DisplayedCost;
    _costText->SetText(context.IsOnline ? std::string_view(_displayedCost) : OfflineCost);
    // An amount of zero or less leaves the label's text as it is.
    if (context.Amount > 0) {
        _amountText->SetText(std::to_string(context.Amount));
    }
    _itemImage->Sprite = context.Icon;
    _productInfoId = context.ProductInfoId;
    _onClick = context.OnShopProductClicked;
    _timerHashId = context.TimerId;
    _currentTimeSpan = context.CurrentTimeSpan;
    _hasActiveTimer = context.HasActiveTimer;
    _timerWidget->SetTimer(context.CurrentTimeSpan);
    _timerWidget->SetActive(context.HasActiveTimer);
    UpdateVisualState(context.HasActiveTimer ? State::Claimed : State::Available);
}

void ShopProductWidget::SetOfflineState() {
    Logs::Meta().Warning("setofflineState for " + _amountText->Object().Name());
    _costText->SetText(OfflineCost);
    _timerWidget->SetActive(false);
}

void ShopProductWidget::SetOnlineState() {
    // A product with a running timer goes back to its countdown and claimed look; the cost and the
    // available look are for the others.
    if (_hasActiveTimer) {
        UpdateTimerWidget(_currentTimeSpan);
        return;
    }
    UpdateCostText(_displayedCost);
    UpdateVisualState(State::Available);
}

void ShopProductWidget::UpdateTimerWidget(TimeSpan span) {
    // Marked here, and not only when the widget is set up, so that going offline and back after a purchase keeps the
    // product claimed until its refresh.
    _hasActiveTimer = true;
    _currentTimeSpan = span;
    _timerWidget->SetActive(true);
    _timerWidget->SetTimer(span);
    UpdateVisualState(State::Claimed);
}

void ShopProductWidget::RefreshProductTimer() {
    OnRefreshTimer.Raise(_timerHashId, Ref<ShopProductWidget>(this));
}

void ShopProductWidget::UpdateVisualState(State state) {
    _currentState = state;
    const StateLayoutAssets layout = LayoutOf(state);
    _backgroundImage->Sprite = layout.Background;
    _costBackground->Sprite = layout.CostBackground;
    _itemImage->Tint.A = layout.IconOpacity;
    _button->Interactable = layout.IsButtonEnabled;
    _costText->Object().SetActive(layout.IsCostVisible);
}

void ShopProductWidget::UpdateCostText(std::string_view cost) {
    _costText->SetText(cost);
}

// The first entry for the state wins. A state without an entry gets no sprites, a disabled button,
// a hidden cost and an icon of opacity 0, so it can't be tapped.
ShopProductWidget::StateLayoutAssets ShopProductWidget::LayoutOf(State state) const {
    const auto found = std::ranges::find(_stateLayouts, state, &StateLayoutAssets::State);
    if (found != _stateLayouts.end()) {
        return *found;
    }
    return {.State = state,
            .Background = nullptr,
            .CostBackground = nullptr,
            .HasBreadcrumbs = false,
            .IsButtonEnabled = false,
            .IsCostVisible = false,
            .IconOpacity = 0};
}

void ShopProductWidget::OnEnable() {
    _refresh = _timerWidget->RefreshEvent.Subscribe([this] { RefreshProductTimer(); });
    _click = _button->Clicked.Subscribe([this] {
        // Read at the tap, not at subscription, so a context applied while the widget is enabled
        // takes effect at once; an empty handler ignores the tap.
        if (_onClick) {
            _onClick(_productInfoId, Ref<ShopProductWidget>(this));
        }
    });
}

void ShopProductWidget::OnDisable() {
    _refresh.Reset();
    _click.Reset();
}

} // namespace kestrel::ui::shopv2
