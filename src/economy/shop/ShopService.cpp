#include "economy/shop/ShopService.h"

#include "core/events/MetaEventBus.h"
#include "core/logging/Logs.h"
#include "economy/boxes/MysteryBoxes.h"
#include "economy/currencies/IPlayerProgressionDataController.h"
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
    static_cast<void>(timers.TryGetTimerFor(key));
    return shop.GetPriceForIncrementalPurchase(key, item.ItemCost.CostIncremental->PriceList());
}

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
    item.Products = std::make_shared<const std::vector<ShopItem::Product>>(starterPack.Products);
    return item;
}

bool ShopService::HasSoundPrice(const ShopItem& item) {
    const ShopItem::Cost& cost = item.ItemCost;
    if (cost.CostSoftCurrency && cost.CostSoftCurrency->Amount < 0) {
        return false;
    }
    return !cost.CostIncremental || !cost.CostIncremental->PriceList().empty();
}

bool ShopService::IsStarterPack(const ShopItem& item) const {
    const std::span<const ShopItem::Product> products = item.ProductList();
    if (products.empty()) {
        return false;
    }
    return std::ranges::equal(products, _shop.StarterPack.Products) ||
           std::ranges::all_of(products, [](const ShopItem::Product& product) {
               return product.ProductDataTag == Products::StarterPack;
           });
}

int ShopService::Held(DataTag currency) const {
    return _profileService.PlayerProfile().ShopProfile().GetOrAddCurrency(currency).Count;
}

bool ShopService::CanGrant(const ShopItem::Product& product) const {
    const DataTag tag = product.ProductDataTag;
    if (tag == Products::PremiumPass || _mysteryBoxProvider.TryGetMysteryBox(tag) != nullptr) {
        return true;
    }
    if (tag == Products::StarterPack) {
        return !_profileService.PlayerProfile().ShopProfile().HasPurchasedStarterPack();
    }
    return ProductHelper::GetType(product) == ShopItem::ProductType::Currency && product.Amount >= 0 &&
           gamedata::Grants::IsClaimable(ProductHelper::GetBaseCurrency(product));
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
    if (HasCooldown(item) && !cost.CostIncremental) {
        return false;
    }
    // Every grant is made sure of before the price is taken, or the advert asked for: the rules refuse such a
    // product, but a package edited after cooking can still hold one.
    const std::span<const ShopItem::Product> products = item.ProductList();
    if (const auto refused = std::ranges::find_if_not(products, [this](const auto& p) { return CanGrant(p); });
        products.empty() || refused != products.end()) {
        Logs::Game().ErrorFormat("Shop item {0} is not sold, and nothing is taken: {1}", item.ItemText.value_or(""),
                                 products.empty() ? std::string("it has no products")
                                                  : DataTags::NameOf(refused->ProductDataTag) +
                                                        " is nothing that the shop can grant");
        return false;
    }
    if (cost.CostSoftCurrency && Held(cost.CostSoftCurrency->Currency) >= cost.CostSoftCurrency->Amount) {
        _progressionDataController.SpendCurrency(cost.CostSoftCurrency->Currency, cost.CostSoftCurrency->Amount);
        ClaimProductsOf(item);
        if (onSuccess) {
            onSuccess();
        }
        return true;
    }
    if (cost.CostAd) {
        RequestAd(item, IShopAdverts::Placement::Shop, std::move(onSuccess));
        return true;
    }
    if (!cost.CostIncremental) {
        return false;
    }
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
    if (Held(currency) < price) {
        return false;
    }
    _progressionDataController.SpendCurrency(currency, price);
    _profileService.PlayerProfile().ShopProfile().AddIncrementalPurchase(item.GetHashCode());
    ClaimProductsOf(item);
    if (onSuccess) {
        onSuccess();
    }
    return true;
}

void ShopService::PurchaseIncrementalWithAd(const ShopItem& item, const std::function<void()>& onSuccess) {
    RequestAd(item, IShopAdverts::Placement::CoinBox, [this, key = item.GetHashCode(), onSuccess] {
        _profileService.PlayerProfile().ShopProfile().AddIncrementalPurchase(key);
        // The grant wrote the profile before the count was added.
        _profileService.WriteIfDirty();
        if (onSuccess) {
            onSuccess();
        }
    });
}

void ShopService::RequestAd(const ShopItem& item, IShopAdverts::Placement placement, std::function<void()> onSuccess) {
    _adverts.RequestRewardedVideo(placement, [this, item, onSuccess = std::move(onSuccess)] {
        ClaimProductsOf(item);
        if (onSuccess) {
            onSuccess();
        }
    });
}

bool ShopService::HasCooldown(const ShopItem& item) {
    if (item.CooldownInSeconds <= 0) {
        return false;
    }
    const std::optional<profile::Timer> timer = _timerService.TryGetTimerFor(item.GetHashCode());
    return timer && timer->RemainingTime() > TimeSpan::Zero();
}

const gamedata::MysteryBox* ShopService::TryGetMysteryBox(DataTag mysteryBoxTag) const {
    return _mysteryBoxProvider.TryGetMysteryBox(mysteryBoxTag);
}

void ShopService::AddCooldown(const ShopItem& item) {
    if (item.CooldownInSeconds >= 1) {
        static_cast<void>(
            _timerService.RegisterNewTimer(item.GetHashCode(), TimeSpan::FromSeconds(item.CooldownInSeconds)));
    }
}

void ShopService::ClaimProductsOf(const ShopItem& item) {
    AddCooldown(item);
    profile::PlayerShopProfile& shop = _profileService.PlayerProfile().ShopProfile();
    // One presentation for the whole item: screens shown one after another would replace each other, and what a
    // replaced screen held back from the bar would stay held.
    std::vector<ClaimResult> shown;
    for (const ShopItem::Product& product : item.ProductList()) {
        const DataTag tag = product.ProductDataTag;
        _eventBus.Raise(ProductBoughtEvent{.ProductDataTag = tag});
        if (tag == Products::PremiumPass) {
            _seasonPassService.ActivatePremiumPass();
        } else if (_mysteryBoxProvider.TryGetMysteryBox(tag) != nullptr) {
            // The presentation draws the box's contents and grants them.
            shown.push_back(_rewardService.Claim({DataTag::Composite(tag, Currencies::MysteryBoxUnlock), 1}));
        } else if (tag != Products::StarterPack || shop.HasPurchasedStarterPack()) {
            const DataTag type = ProductHelper::GetType(product) == ShopItem::ProductType::Currency
                                     ? ProductHelper::GetBaseCurrency(product)
                                     : tag;
            const ClaimResult result = _rewardService.Claim({type, product.Amount});
            if (!_rewardService.TryGetRewardLayoutData(result)) {
                // Granted all the same; only its presentation is skipped.
                Logs::Game().ErrorFormat("Reward Type {0} not supported!", result.ClaimedReward.RewardType.Id());
                continue;
            }
            AddUnclaimedCurrency(result);
            shown.push_back(result);
        } else {
            const DataTag rider = DataTags::Character::Tags[StarterPackRider];
            for (const Reward& reward :
                 {Reward{DataTag::Composite(rider, Currencies::RiderToken), StarterPackRiderTokens},
                  Reward{Currencies::Coin, StarterPackCoins}, Reward{Currencies::Key, StarterPackKeys}}) {
                const ClaimResult result = _rewardService.Claim(reward);
                AddUnclaimedCurrency(result);
                shown.push_back(result);
            }
            shop.SetHasPurchasedStarterPack(true);
        }
    }
    if (!shown.empty()) {
        _presenter.Present(shown);
    }
    _profileService.WriteIfDirty();
}

} // namespace kestrel::economy
