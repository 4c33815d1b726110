/*
 * Draws one shop cell and keeps its countdown current. Awake fills the fixed parts, connects the
 * buttons and calls Refresh, which writes the cost, lays the timer over it and then picks the look
 * for the resulting state. Update repeats only the timer step at an interval, and falls back to a
 * full Refresh when a cooldown starts or ends. Taps leave as events; the screen does the buying
 * and calls back to show a refusal.
 */
#include "ui/screens/shop/ShopItemUI.h"

#include "economy/shop/ShopService.h"
#include "engine/base/FrameLoop.h"
#include "engine/base/Runtime.h"
#include "gamedata/Currencies.h"
#include "gamedata/DataTags.h"
#include "net/connection/NetworkService.h"
#include "profile/ProfileService.h"
#include "profile/timers/TimerService.h"
#include "ui/localization/Localization.h"
#include "ui/screens/shop/ShopStrings.h"
#include "ui/sprites/UISpritesProvider.h"

namespace kestrel::ui::shop {
namespace {

constexpr std::string_view WatchAdGlyph = R"(<sprite name="watchad">)";
constexpr std::string_view OfflineGlyph = R"(<sprite name="offline">)";
constexpr std::string_view CooldownGlyph = R"(<sprite name="cooldown">)";

std::string Price(DataTag currency, int amount) {
    return Format("{0}{1:N0}", Currencies::GetGlyph(currency), amount);
}

} // namespace

ShopItemUI::ShopItemUI(const Context& context, profile::ITimerService& timerService,
                       const net::NetworkService& networkService, profile::IProfileService& profileService,
                       const IUISpritesProvider& sprites)
    : _timerService(timerService),
      _networkService(networkService),
      _profileService(profileService),
      _sprites(sprites),
      _item(context.Item),
      _category(context.Category),
      _isDisabled(context.IsDisabled) {}

void ShopItemUI::Awake() {
    // Name, image and info button may be absent from a template, but the main button is used
    // unchecked and must be set.
    if (_itemName) {
        const std::string text = _item.ItemText.value_or("");
        _itemName->SetText(Localization::HasString(text) ? Localization::GetString(text) : text);
    }
    if (_itemImage && _item.Icon) {
        _itemImage->Sprite = _sprites->GetSprite(_item.Icon);
    }
    _clicks.push_back(_button->Clicked.Subscribe([this] { OnTapped(); }));
    if (_infoButton) {
        _clicks.push_back(_infoButton->Clicked.Subscribe([this] {
            if (!_item.ProductList().empty()) {
                OnInfoButtonClickEvent.Raise(_item.ProductList().front().ProductDataTag);
            }
        }));
    }
    // Refresh reads the timer right away, so the first interval is counted from here.
    _lastTimerRefreshedTime = PerGame<FrameTime>().UnscaledTotal;
    Refresh();
}

// The order decides: a cooldown wins over disabled, and disabled over the price. An incremental
// item is never Claimed, even while its timer runs.
ShopItemUI::State ShopItemUI::CurrentState() const {
    const bool incremental = _item.ItemCost.CostIncremental.has_value();
    if (_hasTimer && !incremental) {
        return State::Claimed;
    }
    if (_isDisabled) {
        return State::Disabled;
    }
    if (_item.ItemCost.CostAd) {
        return State::Available;
    }
    if (_item.IsFree()) {
        return State::Free;
    }
    const bool currency =
        !_item.ProductList().empty() &&
        economy::ProductHelper::GetType(_item.ProductList().front()) == economy::ShopItem::ProductType::Currency;
    return currency ? State::CurrencyProduct : State::Item;
}

void ShopItemUI::Refresh() {
    if (_timerText) {
        _timerText->SetText("");
    }
    ApplyCostText();
    // Runs after the cost text, which a countdown may overwrite, and before CurrentState, which
    // reads the _hasTimer it sets.
    UpdateTimer();
    const State state = CurrentState();
    const auto row =
        std::ranges::find_if(_states, [state](const StateAssets& assets) { return assets.State == state; });
    // Looks are matched by their state, not their position. A state without an entry keeps the
    // index chosen before.
    if (row != _states.end()) {
        _stateIndex = static_cast<std::size_t>(row - _states.begin());
    }
    if (_stateIndex < _states.size()) {
        const StateAssets& look = _states[_stateIndex];
        if (_backgroundImage) {
            _backgroundImage->Fill = look.Background;
        }
        if (_breadcrumb) {
            _breadcrumb->SetActive(look.HasBreadcrumbs);
        }
        if (_itemImage) {
            _itemImage->Tint.A = look.IconOpacity;
        }
        _button->Interactable = look.IsButtonEnabled;
    }
}

void ShopItemUI::ApplyCostText() {
    if (!_costText) {
        return;
    }
    const economy::ShopItem::Cost& cost = _item.ItemCost;
    std::string text;
    if (cost.CostSoftCurrency) {
        text = cost.CostSoftCurrency->Amount <= 0
                   ? Localization::GetString(ShopStrings::Free)
                   : Price(cost.CostSoftCurrency->Currency, cost.CostSoftCurrency->Amount);
    }
    // Each later kind of cost replaces the text of an earlier one, so an ad wins over soft
    // currency.
    if (cost.CostAd) {
        text = Localization::GetString(ShopStrings::WatchAd) + " " + std::string(WatchAdGlyph);
    }
    // Takes back the disabled tint that an earlier pass may have left.
    _costText->Tint = Color::White;
    if (cost.CostIncremental) {
        const std::optional<int> price =
            economy::NextIncrementalPrice(_item, *_timerService, _profileService->PlayerProfile().ShopProfile());
        if (!price) {
            text.clear();
        } else if (*price < 1) {
            text = Localization::GetString(ShopStrings::WatchAd) + " " +
                   std::string(_isDisabled ? OfflineGlyph : WatchAdGlyph);
            // Returns early to keep the ad text beside the offline glyph. When disabled, a next
            // price of 0 shows both, while a price of 500 goes on to the end and shows the glyph
            // alone.
            if (_isDisabled) {
                _costText->Tint = _disableTextColor;
                _costText->SetText(text);
                return;
            }
        } else {
            text = Price(cost.CostIncremental->Currency, *price);
        }
    }
    if (_isDisabled) {
        text = OfflineGlyph;
    }
    _costText->SetText(text);
}

void ShopItemUI::UpdateTimer() {
    const std::optional<profile::Timer> timer = _timerService->TryGetTimerFor(_item.GetHashCode());
    if (!timer) {
        if (_hasTimer) {
            // Cleared before Refresh, which calls this method again; otherwise the two would call
            // each other without end.
            _hasTimer = false;
            Refresh(); // the cooldown has just ended
        }
        return;
    }
    _hasTimer = true;
    // A timer that has run out but is still listed keeps _hasTimer set, so the cell stays on
    // cooldown until the service stops returning it.
    if (timer->RemainingTime() <= TimeSpan::Zero()) {
        return;
    }
    const std::string countdown = _networkService->HasServerTime()
                                      ? std::string(CooldownGlyph) + " " + timer->ToString()
                                      : std::string(OfflineGlyph);
    // An incremental item keeps its price in view and counts down in a label of its own; for
    // others the countdown replaces the price.
    if (_item.ItemCost.CostIncremental) {
        if (_timerText) {
            _timerText->SetText(Format(Localization::GetString(ShopStrings::ResetsIn), countdown));
        }
    } else if (_costText) {
        _costText->SetText(countdown);
    }
}

void ShopItemUI::Update() {
    const double now = PerGame<FrameTime>().UnscaledTotal;
    if (now - _lastTimerRefreshedTime >= TimerRefreshDelay) {
        _lastTimerRefreshedTime = now;
        const bool had = _hasTimer;
        UpdateTimer();
        // UpdateTimer refreshes by itself when a cooldown ends, but not when one begins, so the
        // new look is applied here.
        if (!had && _hasTimer) {
            Refresh();
        }
    }
}

void ShopItemUI::OnTapped() {
    // The screen keeps the guard against a second tap: cells are rebuilt after every purchase.
    OnButtonClickEvent.Raise(_item, _category, *this);
}

// Any cost other than coins gives the keys message, including one without soft currency.
std::string_view NotEnoughToPay(const economy::ShopItem::Cost& cost) {
    const bool coins = cost.CostSoftCurrency && cost.CostSoftCurrency->Currency == DataTags::Currencies::Coin;
    return coins ? ShopStrings::NotEnoughCoins : ShopStrings::NotEnoughKeys;
}

void ShopItemUI::DisplayErrorText() {
    if (_errorMessageText) {
        const std::optional<profile::Timer> timer = _timerService->TryGetTimerFor(_item.GetHashCode());
        const economy::ShopItem::Cost& cost = _item.ItemCost;
        std::string text;
        if (timer) {
            text = Format(Localization::GetString(ShopStrings::CooldownError), timer->ToString());
        } else {
            text = Localization::GetString(NotEnoughToPay(cost));
        }
        // Comes last so that an incremental item reports missing coins even while its timer runs.
        if (cost.CostIncremental) {
            text = Localization::GetString(ShopStrings::NotEnoughCoins);
        }
        _errorMessageText->SetText(text);
    }
    if (_animator) {
        _animator->SetTrigger(s_notEnoughKeys);
    }
}

// Moves a claimed ad box to the end of its row. The state depends on the timer read in Awake, so
// call this only after that.
void ShopItemUI::SortSiblingIndex() {
    if (!_item.ProductList().empty() &&
        economy::ProductHelper::GetType(_item.ProductList().front()) == economy::ShopItem::ProductType::AdBox &&
        CurrentState() == State::Claimed) {
        Object().SetAsLastSibling();
    }
}

} // namespace kestrel::ui::shop
