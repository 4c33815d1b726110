/*
 * Switches a coin's twin on and off, by animation or at once. Hide(false) only clears Doubled and
 * starts the animation; its end event calls HideInstant, which finishes with Hide(true) unless
 * Show has set Doubled again.
 */
#include "run/pickups/PowerUpComponents.h"

#include "engine/animation/Animator.h"
#include "run/effects/ArtComponents.h"

namespace kestrel::run {

void CoinDoublableComponent::Show(bool instantly) {
    if (!HideEnded) {
        HideEnded = std::make_shared<Subscription>(Receiver->OnAnimationReceiver.Subscribe([this] { HideInstant(); }));
    }
    Animator->SetEnabled(true);
    AdditionalCoin->SetActive(true);
    Doubled = true;
    Animator->SetTrigger(instantly ? ShowInstantTrigger : ShowUpTrigger);
}

void CoinDoublableComponent::Hide(bool instantly) {
    Doubled = false;
    if (!instantly) {
        Animator->SetTrigger(HideTrigger);
        return;
    }
    // Dropping the subscription lets the next Show subscribe afresh, with the component's address
    // at that time.
    HideEnded.reset();
    Coin->SetLocalPosition(CoinResetPosition);
    Coin->SetLocalRotation(Euler(CoinResetRotation));
    Coin->SetLocalScale(CoinResetScale);
    if (Glow) {
        Glow->SetLocalPosition(CoinResetPosition);
        Glow->SetLocalScale(CoinResetScale);
    }
    Animator->SetEnabled(false);
    AdditionalCoin->SetActive(false);
}

void CoinDoublableComponent::HideInstant() {
    if (!Doubled) {
        Hide(true);
    }
}

void CoinDoublableComponent::AutoReset() {
    if (Coin) {
        Hide(true);
    }
}

} // namespace kestrel::run
