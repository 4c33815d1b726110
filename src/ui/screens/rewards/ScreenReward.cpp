/*
 * Shows one reward for as long as the screen is enabled. The context has to be applied before the
 * screen is enabled, because enabling looks up the widget template for the reward's base currency,
 * builds the widget and hands it a copy of that context. Closing runs through a callback in the
 * copy: the widget finishes, the layout hides the screen, and disabling destroys the widget and
 * drops both subscriptions.
 */
#include "ui/screens/rewards/ScreenReward.h"

#include "core/container/SceneObjectContext.h"
#include "core/logging/Logs.h"
#include "economy/rewards/CurrencyPresenter.h"
#include "gamedata/Currencies.h"
#include "profile/ProfileService.h"

namespace kestrel::ui {

void ForgetUnshownCurrency(const economy::ClaimResult& result) {
    // Compares the claim type itself, whereas the widget is looked up by base currency.
    if (result.ClaimType == DataTags::Currencies::Coin || result.ClaimType == DataTags::Currencies::Key) {
        economy::CurrencyPresenter::RemoveUnclaimedCurrency(result);
    }
}

void ScreenReward::ApplyContext(const UIActivationContext& context) {
    if (const auto* reward = dynamic_cast<const RewardContext*>(&context)) {
        _context = *reward;
    }
}

void ScreenReward::RefreshTopBarWidget() {
    _currencyBarWidget->UpdateWidget(_profileService->PlayerProfile());
}

void ScreenReward::OnClose() {
    OwnLayout().Hide(Tag);
}

void ScreenReward::OnEnable() {
    RefreshTopBarWidget();
    _presentationChanged =
        economy::CurrencyPresenter::OnPresentationChanged().Subscribe([this] { RefreshTopBarWidget(); });
    if (!_context) {
        Abandon("The reward screen was shown without a reward");
        return;
    }
    // Works on a copy, so the callback, bar and anchor set below never get into the kept context.
    RewardContext context = *_context;
    const DataTag base = Currencies::GetBaseCurrencyOrDefault(context.LayoutData.RewardDataTag);
    const auto entry = std::ranges::find(_currencyToReward, base, &CurrencyToReward::Currency);
    if (entry == _currencyToReward.end() || !entry->Template) {
        ForgetUnshownCurrency(context.ClaimResult);
        Abandon(Format("No reward widget for the currency {0}", DataTags::NameOf(base)));
        return;
    }
    _widget = DIHelpers::InstantiateWithContext(Object(), entry->Template, _root);
    _widget->Object().SetLocalPosition(Vec3(0));
    _widget->Object().SetLocalScale(Vec3(1));
    UIRect::Of(_widget->Object()).SetAnchoredPosition(Vec2(0));

    // Each showing hides through its own copy of the context, so showing one context twice hides once.
    context.OnClosedRewardAction = [previous = context.OnClosedRewardAction, screen = Ref<ScreenReward>(this)] {
        if (previous) {
            previous();
        }
        // The widget's callback holds only a reference to the screen, which is tested before use.
        if (screen) {
            screen->OnClose();
        }
    };
    context.CurrencyBar = _currencyBarWidget;
    context.Anchor = _currencyBarWidget->GetAnchor(base);
    if (context.ClaimResult.ClaimType == DataTag::None) {
        Logs::Default().Warning("Adding reward with type none.");
    }
    // The context goes in before the widget is made active, so it is never active without its
    // reward.
    _widget->ApplyContext(context);
    _widget->Object().SetActive(true);
    _taps = _tapArea->Clicked.Subscribe([this] {
        if (_widget) {
            _widget->Claim();
        }
    });
}

void ScreenReward::Abandon(std::string_view message) {
    Logs::UI().Error(message);
    // The layout is still showing this screen; the hide waits for the next frame.
    _hidePending = true;
}

void ScreenReward::Update() {
    // The flag is cleared as it is read, so one abandoned showing asks for one hide.
    if (std::exchange(_hidePending, false)) {
        OnClose();
    }
}

void ScreenReward::OnDisable() {
    // There is no widget after an abandoned showing.
    if (_widget) {
        Destroy(_widget->Object());
    }
    _widget = {};
    _presentationChanged = {};
    _taps = {};
    // A hide that is still waiting must not close the next showing.
    _hidePending = false;
}

} // namespace kestrel::ui
