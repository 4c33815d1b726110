#pragma once

#include "core/container/DiContainer.h"
#include "economy/rewards/ClaimResult.h"
#include "economy/shop/v2/ShopBuilder.h"
#include "gamedata/GamedataService.h"

namespace kestrel::economy {
class IMysteryBoxProvider;
class IMysteryBoxRewardProvider;
class IRewardService;
} // namespace kestrel::economy

namespace kestrel::economy::shopv2 {

/// The shops of the loaded game data, each built on request.
class IShopV2DataProvider {
public:
    virtual ~IShopV2DataProvider() = default;
    [[nodiscard]] virtual int ShopCount() const = 0;
    [[nodiscard]] virtual ShopV2Model BuildShop(int index) const = 0;
};

class ShopV2DataProvider final : public IShopV2DataProvider {
public:
    using Dependencies = Needs<gamedata::GamedataService&>;
    explicit ShopV2DataProvider(const gamedata::GamedataService& gamedataService);

    int ShopCount() const override;
    /// A builder of its own, so that product ids start at 0 for every shop.
    ShopV2Model BuildShop(int index) const override;

private:
    std::shared_ptr<const gamedata::Collection> _collection;
    std::vector<DataTag> _riders;
    std::vector<DataTag> _boards;
};

/// Turns a bought product into granted rewards. It takes no payment and writes no file.
class IShopV2Service {
public:
    virtual ~IShopV2Service() = default;
    [[nodiscard]] virtual std::vector<ShopV2Model> GetShops() const = 0;
    /// Grants all of the product or, when any of its items cannot be granted, none of it.
    virtual bool TryClaimPurchase(const ShopV2ProductModel& product, std::vector<ClaimResult>& claimResults) = 0;
};

class ShopV2Service final : public IShopV2Service {
public:
    using Dependencies =
        Needs<IShopV2DataProvider&, IRewardService&, const IMysteryBoxProvider&, IMysteryBoxRewardProvider&>;
    ShopV2Service(const IShopV2DataProvider& shops, IRewardService& rewards, const IMysteryBoxProvider& boxes,
                  IMysteryBoxRewardProvider& boxContents)
        : _shops(shops), _rewards(rewards), _boxes(boxes), _boxContents(boxContents) {}

    std::vector<ShopV2Model> GetShops() const override;
    bool TryClaimPurchase(const ShopV2ProductModel& product, std::vector<ClaimResult>& claimResults) override;

private:
    /// Empty when the product cannot be granted whole. A box is opened once, whatever its amount.
    [[nodiscard]] std::vector<Reward> CollectRewards(const ShopV2ProductModel& product);

    const IShopV2DataProvider& _shops;
    IRewardService& _rewards;
    const IMysteryBoxProvider& _boxes;
    IMysteryBoxRewardProvider& _boxContents;
};

/// What the game has while the second shop is switched off: no shops, and nothing to claim.
class NullShopV2Service final : public IShopV2Service {
public:
    std::vector<ShopV2Model> GetShops() const override { return {}; }
    bool TryClaimPurchase(const ShopV2ProductModel&, std::vector<ClaimResult>& claimResults) override {
        claimResults.clear();
        return false;
    }
};

} // namespace kestrel::economy::shopv2
