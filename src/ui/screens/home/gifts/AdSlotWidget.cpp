/*
 * Shows one context at a time and turns a tap into a signal. ApplyContext picks a state, sets the
 * picture and fills one of two counters; the state setters all go through SetState, which switches
 * backgrounds and panels together so that one face shows. The button sends the stored slot index.
 */
#include "ui/screens/home/gifts/AdSlotWidget.h"

#include "engine/base/Format.h"
#include "engine/scene/SceneObject.h"
#include "ui/sprites/UISpritesProvider.h"

namespace kestrel::ui {

void AdSlotWidget::ApplyContext(const AdSlotWidgetContext& context) {
    // Claimed is tested before the connection, so a claimed slot keeps its claimed face offline.
    if (context.Claimed) {
        SetClaimedState();
    } else if (context.IsOnline) {
        SetReadyToClaimState();
    } else {
        SetOfflineState();
    }
    _rewardImage->Sprite = _spritesProvider->GetSprite(context.RewardIcon);
    // Both counters go off first because each setup only turns its own on; a slot updated from
    // tokens to currency would otherwise show both.
    _tokenCounterPanel->SetActive(false);
    _currencyCounterPanel->SetActive(false);
    if (context.ShowTokens) {
        SetupToken(_spritesProvider->GetSprite(context.TokenIcon), context.RewardAmount);
    } else {
        SetupCurrency(context.RewardAmount);
    }
    _adSlotIndex = context.AdSlotIndex;
}

void AdSlotWidget::SetState(State state) {
    _state = state;
    _claimableBackground->SetActive(state == State::ReadyToClaim);
    _claimedBackground->SetActive(state == State::Claimed);
    _offlineBackground->SetActive(state == State::Offline);
    _watchAdPanel->SetActive(state == State::ReadyToClaim);
    _claimedPanel->SetActive(state == State::Claimed);
    _offlinePanel->SetActive(state == State::Offline);
    _rewardImage->Tint = state == State::Claimed ? _claimedColor : _readyToClaimColor;
}

void AdSlotWidget::SetReadyToClaimState() {
    SetState(State::ReadyToClaim);
}

void AdSlotWidget::SetClaimedState() {
    SetState(State::Claimed);
}

void AdSlotWidget::SetOfflineState() {
    SetState(State::Offline);
}

void AdSlotWidget::SetupToken(std::shared_ptr<Sprite> sprite, int amount) {
    _tokenIcon->Sprite = std::move(sprite);
    _tokenAmount->SetText(Format("{0}", amount));
    _tokenCounterPanel->SetActive(true);
}

void AdSlotWidget::SetupCurrency(int amount) {
    _currencyAmount->SetText(Format("{0}", amount));
    _currencyCounterPanel->SetActive(true);
}

void AdSlotWidget::OnEnable() {
    // The index is read at the tap, so a later ApplyContext takes effect without subscribing
    // again.
    _click = _claimRewardButton->Clicked.Subscribe([this] { ClaimAdSlot.Raise(_adSlotIndex); });
}

void AdSlotWidget::OnDisable() {
    // Listeners are dropped along with the click, so they must be added anew if the widget is
    // enabled again.
    _click.Reset();
    ClaimAdSlot.Clear();
}

} // namespace kestrel::ui
