#pragma once
// Sells the items of the shop: for coins or keys, for a rewarded advert, or at a price that climbs with every purchase
// inside the item's cooldown window. Cooldowns are server-time timers of the profile under the item's hash. What an
// item grants is announced, claimed through the reward service, handed to the presentation once for the whole item,
// and written with one profile write.

#include "core/container/DiContainer.h"
#include "core/events/MetaEventBus.h"
#include "economy/rewards/ClaimResult.h"
#include "economy/shop/ShopCatalogue.h"

#include <functional>
#include <span>

namespace kestrel::profile {
class IProfileService;
class ITimerService;
class PlayerShopProfile;
} // namespace kestrel::profile

namespace kestrel::economy {

class IMysteryBoxProvider;
struct Payment;
class IPlayerProgressionDataController;
class IRewardService;
class ISeasonPassService;

/// The price of an incremental item's next purchase; none for an item without an incremental price or without price
/// steps. An expired timer is dropped first, so that the steps start again after their window.
[[nodiscard]] std::optional<int> NextIncrementalPrice(const ShopItem& item, profile::ITimerService& timers,
                                                      profile::PlayerShopProfile& shop);

/// The rewarded videos that pay for shop items. The advert service lies beside the economy, so the composition gives
/// this over it.
class IShopAdverts {
public:
    enum class Placement { Shop, CoinBox };

    virtual ~IShopAdverts() = default;
    /// `onSuccess` runs once the video was watched to its end; a failed or cancelled video ends in nothing.
    virtual void RequestRewardedVideo(Placement placement, std::function<void()> onSuccess) = 0;
};

/// Shows what one purchase granted. The screens are above the economy, so the composition gives this.
class IShopRewardPresenter {
public:
    virtual ~IShopRewardPresenter() = default;
    /// Mystery-box unlocks in the list are opened, drawn and granted by the presentation.
    virtual void Present(std::span<const ClaimResult> claimResults) = 0;
};

class IShopService {
public:
    virtual ~IShopService() = default;

    [[nodiscard]] virtual std::span<const Category> GetCategories() const = 0;
    [[nodiscard]] virtual const StarterPack& GetStarterPack() const = 0;
    /// True when the item was bought or an advert was requested for it; `onSuccess` (may be empty) runs once the
    /// products are granted. False, with nothing spent, counted or shown, when it cannot be bought now, or when one of
    /// its products could not be granted (with one error).
    virtual bool TryPurchase(const ShopItem& item, std::function<void()> onSuccess) = 0;
    [[nodiscard]] virtual bool HasCooldown(const ShopItem& item) = 0;
    /// Null for a tag that is no box.
    [[nodiscard]] virtual const gamedata::MysteryBox* TryGetMysteryBox(DataTag mysteryBoxTag) const = 0;
};

/// Sells nothing.
class PlaceholderShopService final : public IShopService {
public:
    std::span<const Category> GetCategories() const override { return {}; }
    const StarterPack& GetStarterPack() const override { return _starterPack; }
    bool TryPurchase(const ShopItem&, std::function<void()>) override { return false; }
    bool HasCooldown(const ShopItem&) override { return false; }
    const gamedata::MysteryBox* TryGetMysteryBox(DataTag) const override { return nullptr; }

private:
    StarterPack _starterPack;
};

class ShopService final : public IShopService {
public:
    /// Fixed contents of the starter pack's product: this many tokens of one rider, coins and keys, in this order.
    static constexpr int StarterPackRiderTokens = 500;
    static constexpr int StarterPackCoins = 5000;
    static constexpr int StarterPackKeys = 250;

    using Dependencies = Needs<profile::IProfileService&, Shop, IShopAdverts&, const IMysteryBoxProvider&,
                               profile::ITimerService&, IRewardService&, IMetaEventBus&,
                               IPlayerProgressionDataController&, ISeasonPassService&, IShopRewardPresenter&>;
    ShopService(profile::IProfileService& profileService, Shop shop, IShopAdverts& adverts,
                const IMysteryBoxProvider& mysteryBoxProvider, profile::ITimerService& timerService,
                IRewardService& rewardService, IMetaEventBus& eventBus,
                IPlayerProgressionDataController& progressionDataController, ISeasonPassService& seasonPassService,
                IShopRewardPresenter& presenter);

    std::span<const Category> GetCategories() const override { return _shop.Categories; }
    const StarterPack& GetStarterPack() const override { return _shop.StarterPack; }
    bool TryPurchase(const ShopItem& item, std::function<void()> onSuccess) override;
    bool HasCooldown(const ShopItem& item) override;
    const gamedata::MysteryBox* TryGetMysteryBox(DataTag mysteryBoxTag) const override;

    /// The starter pack as an item that `TryPurchase` takes: its price and products, no text, cooldown or icon.
    [[nodiscard]] static ShopItem StarterPackItem(const StarterPack& starterPack);
    /// Whether the price can be paid at all: a negative soft-currency amount or an incremental item without
    /// prices is not for sale.
    [[nodiscard]] static bool HasSoundPrice(const ShopItem& item);

private:
    [[nodiscard]] bool IsStarterPack(const ShopItem& item) const;
    /// Why `ClaimProduct` would not grant the product now, or nothing when it would.
    [[nodiscard]] std::optional<std::string> WhyNotGranted(const ShopItem::Product& product) const;
    /// The item's products as the grants of one payment, without a price: its cooldown, each product, and one
    /// presentation of what was granted. `shown` gathers the results for the presentation.
    [[nodiscard]] Payment PaymentFor(const ShopItem& item, std::shared_ptr<std::vector<ClaimResult>> shown);
    [[nodiscard]] Payment PaymentFor(const ShopItem& item);
    bool PurchaseIncrementalWithCurrency(const ShopItem& item, DataTag currency, int price,
                                         const std::function<void()>& onSuccess);
    void PurchaseIncrementalWithAd(const ShopItem& item, const std::function<void()>& onSuccess);
    /// `stepsPrice` counts the purchase towards the item's next price step.
    void RequestAd(const ShopItem& item, IShopAdverts::Placement placement, std::function<void()> onSuccess,
                   bool stepsPrice = false);
    void AddCooldown(const ShopItem& item);
    void ClaimProduct(const ShopItem::Product& product, std::vector<ClaimResult>& shown);

    profile::IProfileService& _profileService;
    Shop _shop;
    IShopAdverts& _adverts;
    const IMysteryBoxProvider& _mysteryBoxProvider;
    profile::ITimerService& _timerService;
    IRewardService& _rewardService;
    IMetaEventBus& _eventBus;
    IPlayerProgressionDataController& _progressionDataController;
    ISeasonPassService& _seasonPassService;
    IShopRewardPresenter& _presenter;
};

} // namespace kestrel::economy
