/*
 * Carries out a purchase from the first refusal to the last grant. TryPurchase turns away what
 * cannot be bought now, then tries a soft-currency price, an advert and an incremental price, in
 * that order. Each route builds its Payment with PaymentFor, whose grants start the cooldown, run
 * ClaimProduct for each product and present the results gathered in one shared list. WhyNotGranted
 * has to agree with ClaimProduct, since it is asked before anything is paid. The cooldown timer
 * and the count of incremental purchases are both found by the item's hash.
 */
#include "economy/shop/ShopService.h"

#include "core/events/MetaEventBus.h"
#include "core/logging/Logs.h"
#include "economy/boxes/MysteryBoxes.h"
#include "economy/currencies/IPlayerProgressionDataController.h"
#include "economy/payments/Payment.h"
#include "economy/rewards/CurrencyPresenter.h"
#include "economy/rewards/RewardService.h"
#include "economy/season/SeasonPassService.h"
#include "gamedata/DataTags.h"
#include "gamedata/Grants.h"
#include "profile/ProfileService.h"
#include "profile/timers/TimerService.h"

namespace kestrel::economy {
namespace {

namespace Currencies = DataTags::Currencies;
namespace Products = DataTags::ShopProducts;

constexpr std::size_t StarterPackRider = 6; ///< The rider whose tokens the starter pack holds, by roster order.

// Passes on only coins and keys; a result of another claim type is left alone. The qualified name
// calls the presenter's function, not this one again.
void AddUnclaimedCurrency(const ClaimResult& result) {
    if (result.ClaimType == Currencies::Coin || result.ClaimType == Currencies::Key) {
        CurrencyPresenter::AddUnclaimedCurrency(result);
    }
}

} // namespace

std::optional<int> NextIncrementalPrice(const ShopItem& item, profile::ITimerService& timers,
                                        profile::PlayerShopProfile& shop) {
    if (!item.ItemCost.CostIncremental || item.ItemCost.CostIncremental->PriceList().empty()) {
        return std::nullopt;
    }
    const std::int32_t key = item.GetHashCode();
    // The timer itself is not needed. The lookup is made for its side effect on an expired timer
    // and has to come before the price is read, or the price could still be a step of the finished
    // window.
    static_cast<void>(timers.TryGetTimerFor(key));
    return shop.GetPriceForIncrementalPurchase(key, item.ItemCost.CostIncremental->PriceList());
}

// The catalogue is moved in and owned here; the services are held by reference and must outlive
// this object.
ShopService::ShopService(profile::IProfileService& profileService, Shop shop, IShopAdverts& adverts,
                         const IMysteryBoxProvider& mysteryBoxProvider, profile::ITimerService& timerService,
                         IRewardService& rewardService, IMetaEventBus& eventBus,
                         IPlayerProgressionDataController& progressionDataController,
                         ISeasonPassService& seasonPassService, IShopRewardPresenter& presenter)
    : _profileService(profileService),
      _shop(std::move(shop)),
      _adverts(adverts),
      _mysteryBoxProvider(mysteryBoxProvider),
      _timerService(timerService),
      _rewardService(rewardService),
      _eventBus(eventBus),
      _progressionDataController(progressionDataController),
      _seasonPassService(seasonPassService),
      _presenter(presenter) {}

ShopItem ShopService::StarterPackItem(const StarterPack& starterPack) {
    ShopItem item;
    item.ItemCost = starterPack.Cost;
    // Each call makes a new list, so two items made from one pack share a hash but are not equal.
    // IsStarterPack therefore compares the contents of the lists, not their pointers.
    item.Products = std::make_shared<const std::vector<ShopItem::Product>>(starterPack.Products);
    return item;
}

// An amount of 0 passes, as the item is free. An item with no price at all passes too and is
// turned away later in TryPurchase.
bool ShopService::HasSoundPrice(const ShopItem& item) {
    const ShopItem::Cost& cost = item.ItemCost;
    if (cost.CostSoftCurrency && cost.CostSoftCurrency->Amount < 0) {
        return false;
    }
    return !cost.CostIncremental || !cost.CostIncremental->PriceList().empty();
}

bool ShopService::IsStarterPack(const ShopItem& item) const {
    const std::span<const ShopItem::Product> products = item.ProductList();
    // Without this, all_of would be true for an empty list and an item without products would
    // count as the starter pack.
    if (products.empty()) {
        return false;
    }
    // Either the pack's own products in the same order, or nothing but starter-pack tags. Another
    // item that mixes the tag with other products is not taken for the pack, but WhyNotGranted
    // refuses its starter-pack product once the pack was bought.
    return std::ranges::equal(products, _shop.StarterPack.Products) ||
           std::ranges::all_of(products, [](const ShopItem::Product& product) {
               return product.ProductDataTag == Products::StarterPack;
           });
}

std::optional<std::string> ShopService::WhyNotGranted(const ShopItem::Product& product) const {
    // The kinds are told apart as in ClaimProduct: pass, box, starter pack, currency. A new kind
    // there needs a case here too, or it is reported as nothing that the shop can grant.
    const DataTag tag = product.ProductDataTag;
    if (tag == Products::PremiumPass) {
        return std::nullopt;
    }
    if (const gamedata::MysteryBox* box = _mysteryBoxProvider.TryGetMysteryBox(tag)) {
        const std::optional<std::string> empty = WhyBoxGrantsNothing(*box);
        return empty ? std::optional(DataTags::NameOf(tag) + " grants nothing: " + *empty) : std::nullopt;
    }
    // GetType is asked before GetBaseCurrency, which throws for anything but a currency. An amount
    // of 0 passes, a negative one does not.
    const bool grantable = tag == Products::StarterPack
                               ? !_profileService.PlayerProfile().ShopProfile().HasPurchasedStarterPack()
                               : ProductHelper::GetType(product) == ShopItem::ProductType::Currency &&
                                     product.Amount >= 0 &&
                                     gamedata::Grants::IsClaimable(ProductHelper::GetBaseCurrency(product));
    return grantable ? std::nullopt : std::optional(DataTags::NameOf(tag) + " is nothing that the shop can grant");
}

Payment ShopService::PaymentFor(const ShopItem& item, std::shared_ptr<std::vector<ClaimResult>> shown) {
    // The grants below hold copies of the item and its products and share ownership of `shown`, so
    // they do not depend on the caller's item staying alive.
    Payment payment{.Refused = "Shop item " + item.ItemText.value_or("") + " is not sold",
                    .Save = [this] { _profileService.WriteIfDirty(); }};
    const std::span<const ShopItem::Product> products = item.ProductList();
    if (products.empty()) {
        // The only grant of such an item is one whose Prepare gives a reason against it, so that
        // no price is taken for nothing.
        payment.Grants.push_back(
            {.Name = "products", .Prepare = [] { return std::optional<std::string>("it has no products"); }});
        return payment;
    }
    payment.Grants.push_back({.Name = "cooldown", .Give = [this, item] { AddCooldown(item); }});
    for (const ShopItem::Product& product : products) {
        payment.Grants.push_back({.Name = DataTags::NameOf(product.ProductDataTag),
                                  .Prepare = [this, product] { return WhyNotGranted(product); },
                                  .Give = [this, product, shown] { ClaimProduct(product, *shown); }});
    }
    // One presentation for the whole item: screens shown one after another would replace each other, and what a
    // replaced screen held back from the bar would stay held.
    payment.Grants.push_back({.Name = "presentation", .Give = [this, shown] {
                                  // The list stays empty for an item that holds only the premium
                                  // pass, as ClaimProduct adds no result for it.
                                  if (!shown->empty()) {
                                      _presenter.Present(*shown);
                                  }
                              }});
    return payment;
}

Payment ShopService::PaymentFor(const ShopItem& item) {
    // A new list for each payment keeps the results of one purchase out of the next presentation.
    return PaymentFor(item, std::make_shared<std::vector<ClaimResult>>());
}

bool ShopService::TryPurchase(const ShopItem& item, std::function<void()> onSuccess) {
    if (!HasSoundPrice(item)) {
        Logs::Default().WarningFormat("Shop item {0} has a price that cannot be paid; it is not for sale.",
                                      item.ItemText.value_or(""));
        return false;
    }
    // A pack that was bought would take the price again and grant nothing of its own.
    if (IsStarterPack(item) && _profileService.PlayerProfile().ShopProfile().HasPurchasedStarterPack()) {
        return false;
    }
    const ShopItem::Cost& cost = item.ItemCost;
    // For an incremental item the running timer is the window in which its price climbs, not a
    // lock, so the purchase goes on.
    if (HasCooldown(item) && !cost.CostIncremental) {
        return false;
    }
    // Every grant is made sure of before the price is taken, or the advert asked for: the rules refuse such a
    // product, but a package edited after cooking can still hold one.
    if (Check(PaymentFor(item), Logs::Game()) == PaymentOutcome::NotGranted) {
        return false;
    }
    if (cost.CostSoftCurrency) {
        Payment payment = PaymentFor(item);
        payment.Prices.push_back(WalletPrice(_progressionDataController, _profileService.PlayerProfile().ShopProfile(),
                                             cost.CostSoftCurrency->Currency, cost.CostSoftCurrency->Amount));
        // Only NotHeld falls through to the other ways to pay; an item with just a soft-currency
        // price then ends in false below. `onSuccess` has not been moved from yet, so the advert
        // route can still use it.
        if (const PaymentOutcome paid = Pay(payment, Logs::Game()); paid != PaymentOutcome::NotHeld) {
            if (paid == PaymentOutcome::Paid && onSuccess) {
                onSuccess();
            }
            return paid == PaymentOutcome::Paid;
        }
    }
    if (cost.CostAd) {
        RequestAd(item, IShopAdverts::Placement::Shop, std::move(onSuccess));
        return true;
    }
    if (!cost.CostIncremental) {
        return false;
    }
    // HasSoundPrice has made sure that there are price steps, so the fallback of 0 is not expected
    // here. With prices 0, 100, 200 the first purchase in a window is paid by an advert, the
    // second costs 100, and the third and later ones 200.
    const int price =
        NextIncrementalPrice(item, _timerService, _profileService.PlayerProfile().ShopProfile()).value_or(0);
    if (price >= 1) {
        return PurchaseIncrementalWithCurrency(item, cost.CostIncremental->Currency, price, onSuccess);
    }
    PurchaseIncrementalWithAd(item, onSuccess);
    return true;
}

bool ShopService::PurchaseIncrementalWithCurrency(const ShopItem& item, DataTag currency, int price,
                                                  const std::function<void()>& onSuccess) {
    Payment payment = PaymentFor(item);
    payment.Prices.push_back(
        WalletPrice(_progressionDataController, _profileService.PlayerProfile().ShopProfile(), currency, price));
    // The next purchase in the window pays the next step.
    payment.Grants.insert(payment.Grants.begin(),
                          {.Name = "price step", .Give = [this, key = item.GetHashCode()] {
                               // Counted under the key that NextIncrementalPrice reads; under any
                               // other key the price would not climb.
                               _profileService.PlayerProfile().ShopProfile().AddIncrementalPurchase(key);
                           }});
    if (Pay(payment, Logs::Game()) != PaymentOutcome::Paid) {
        return false;
    }
    if (onSuccess) {
        onSuccess();
    }
    return true;
}

void ShopService::PurchaseIncrementalWithAd(const ShopItem& item, const std::function<void()>& onSuccess) {
    // The last argument has the step counted in the advert's callback, so a video that is not
    // watched to its end leaves the price where it was.
    RequestAd(item, IShopAdverts::Placement::CoinBox, onSuccess, true);
}

void ShopService::RequestAd(const ShopItem& item, IShopAdverts::Placement placement, std::function<void()> onSuccess,
                            bool stepsPrice) {
    // The callback can run after the caller's item is gone, so it holds a copy. It also holds
    // `this`, so the service must still exist when the video ends.
    _adverts.RequestRewardedVideo(placement, [this, item, onSuccess = std::move(onSuccess), stepsPrice] {
        // The video is the price, paid by now; what it buys is made sure of again, as the game data may have changed
        // while it played.
        Payment payment = PaymentFor(item);
        // Set for incremental items alone; an item with a plain advert price has no steps to
        // count.
        if (stepsPrice) {
            payment.Grants.push_back({.Name = "price step", .Give = [this, key = item.GetHashCode()] {
                                          _profileService.PlayerProfile().ShopProfile().AddIncrementalPurchase(key);
                                      }});
        }
        if (Pay(payment, Logs::Game()) == PaymentOutcome::Paid && onSuccess) {
            onSuccess();
        }
    });
}

bool ShopService::HasCooldown(const ShopItem& item) {
    // An item without a cooldown is answered without asking the timers.
    if (item.CooldownInSeconds <= 0) {
        return false;
    }
    const std::optional<profile::Timer> timer = _timerService.TryGetTimerFor(item.GetHashCode());
    // A timer with exactly zero time left no longer blocks the purchase.
    return timer && timer->RemainingTime() > TimeSpan::Zero();
}

const gamedata::MysteryBox* ShopService::TryGetMysteryBox(DataTag mysteryBoxTag) const {
    return _mysteryBoxProvider.TryGetMysteryBox(mysteryBoxTag);
}

void ShopService::AddCooldown(const ShopItem& item) {
    // The counterpart of the test in HasCooldown: a cooldown of 0 or less registers no timer. With
    // 3600 the item gets a timer of one hour under its hash.
    if (item.CooldownInSeconds >= 1) {
        static_cast<void>(
            _timerService.RegisterNewTimer(item.GetHashCode(), TimeSpan::FromSeconds(item.CooldownInSeconds)));
    }
}

void ShopService::ClaimProduct(const ShopItem::Product& product, std::vector<ClaimResult>& shown) {
    profile::PlayerShopProfile& shop = _profileService.PlayerProfile().ShopProfile();
    const DataTag tag = product.ProductDataTag;
    // Raised once for each product and before its claim, so a listener cannot count on the reward
    // being in the profile yet.
    _eventBus.Raise(ProductBoughtEvent{.ProductDataTag = tag});
    if (tag == Products::PremiumPass) {
        _seasonPassService.ActivatePremiumPass();
    } else if (_mysteryBoxProvider.TryGetMysteryBox(tag) != nullptr) {
        // The presentation draws the box's contents and grants them.
        shown.push_back(_rewardService.Claim({DataTag::Composite(tag, Currencies::MysteryBoxUnlock), 1}));
    } else if (tag != Products::StarterPack || shop.HasPurchasedStarterPack()) {
        // A currency product carries a shop tag, which has to be turned into the tag of the
        // currency before it is claimed.
        const DataTag type = ProductHelper::GetType(product) == ShopItem::ProductType::Currency
                                 ? ProductHelper::GetBaseCurrency(product)
                                 : tag;
        // Claimed before the layout is looked up, so a missing layout cannot cost the player the
        // reward.
        const ClaimResult result = _rewardService.Claim({type, product.Amount});
        if (!_rewardService.TryGetRewardLayoutData(result)) {
            // Granted all the same; only its presentation is skipped.
            Logs::Game().ErrorFormat("Reward Type {0} not supported!", result.ClaimedReward.RewardType.Id());
            return;
        }
        AddUnclaimedCurrency(result);
        shown.push_back(result);
    } else {
        // The index counts from 0, so this is the seventh entry of the roster. Reordering the
        // roster would change whose tokens the pack grants.
        const DataTag rider = DataTags::Character::Tags[StarterPackRider];
        // The amounts are the fixed ones of the class; the product's own Amount is not used for
        // the pack.
        for (const Reward& reward :
             {Reward{DataTag::Composite(rider, Currencies::RiderToken), StarterPackRiderTokens},
              Reward{Currencies::Coin, StarterPackCoins}, Reward{Currencies::Key, StarterPackKeys}}) {
            const ClaimResult result = _rewardService.Claim(reward);
            AddUnclaimedCurrency(result);
            shown.push_back(result);
        }
        // Set after all three claims. From here on TryPurchase turns the pack away and
        // WhyNotGranted refuses its product; the profile is written later, by the payment's Save.
        shop.SetHasPurchasedStarterPack(true);
    }
}

} // namespace kestrel::economy
