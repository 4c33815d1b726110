/*
 * Builds the shops on request and turns a bought product into claimed rewards. The provider takes
 * the data and the rider and board tags once, at construction, and builds each shop from them
 * anew. A claim has two phases: `CollectRewards` gathers everything first, and only a complete
 * list goes on to the reward service. An empty list is its sign of refusal.
 */
#include "economy/shop/v2/ShopV2Service.h"

#include "core/logging/Logs.h"
#include "economy/boxes/MysteryBoxes.h"
#include "economy/rewards/RewardService.h"
#include "gamedata/DataTags.h"

namespace kestrel::economy::shopv2 {
namespace {

bool IsBox(DataTag item) {
    namespace Products = DataTags::ShopProducts;
    return item == Products::MysteryBox_Regular || item == Products::MysteryBox_Super ||
           item == Products::MysteryBox_BoardToken || item == Products::MysteryBox_Ad;
}

} // namespace

ShopV2DataProvider::ShopV2DataProvider(const gamedata::GamedataService& gamedataService)
    : _collection(gamedataService.Collection()) {
    // With an empty collection in place of a null one, the loops below and `ShopCount` need no
    // null check, and there are simply no shops.
    if (!_collection) {
        _collection = std::make_shared<gamedata::Collection>();
    }
    for (const gamedata::Rider& rider : _collection->Riders.Riders) {
        _riders.push_back(rider.DataTag);
    }
    for (const gamedata::BoardData& board : _collection->BoardCollection.Boards) {
        _boards.push_back(board.DataTag);
    }
}

int ShopV2DataProvider::ShopCount() const {
    return static_cast<int>(_collection->ShopsCollection.Shops.size());
}

ShopV2Model ShopV2DataProvider::BuildShop(int index) const {
    ShopBuilder builder(_riders, _boards);
    // `at` throws for an index outside the list, a negative one included, as the cast makes it
    // huge. The builder only views the lists below, which `_collection` keeps alive.
    return builder.WithShops(_collection->ShopsCollection.Shops.at(static_cast<std::size_t>(index)))
        .WithSections(_collection->ShopSectionsCollection.ShopSections)
        .WithProducts(_collection->ShopProductsCollection.ShopProducts)
        .Build();
}

std::vector<ShopV2Model> ShopV2Service::GetShops() const {
    std::vector<ShopV2Model> shops;
    for (int index = 0; index < _shops.ShopCount(); ++index) {
        shops.push_back(_shops.BuildShop(index));
    }
    return shops;
}

bool ShopV2Service::TryClaimPurchase(const ShopV2ProductModel& product, std::vector<ClaimResult>& claimResults) {
    // Cleared before anything can fail, so that a refused claim leaves no results of an earlier
    // one.
    claimResults.clear();
    const std::vector<Reward> rewards = CollectRewards(product);
    // A product without items is refused here too, as it yields no rewards.
    if (rewards.empty()) {
        return false;
    }
    for (const Reward& reward : rewards) {
        claimResults.push_back(_rewards.Claim(reward));
    }
    return true;
}

std::vector<Reward> ShopV2Service::CollectRewards(const ShopV2ProductModel& product) {
    std::vector<Reward> rewards;
    for (const ShopV2ItemModel& item : product.Items) {
        if (item.Id == DataTag()) {
            Logs::Meta().WarningFormat(
                "Product {0} was broken. Could not complete purchase. Please check gamedata, to "
                "ensure that all products are setup correctly",
                fmt::format("{{Id: {0}, Name: {1}, Amount: {2}}}", item.Id.Id(), item.Name, item.Amount));
            return {};
        }
        if (!IsBox(item.Id)) {
            rewards.push_back({item.Id, item.Amount});
            continue;
        }
        const MysteryBox* box = _boxes.TryGetMysteryBox(item.Id);
        // Returning what was gathered so far would grant only part of the product.
        if (box == nullptr) {
            return {};
        }
        std::ranges::copy(_boxContents.GetRewardsFromMysteryBox(*box), std::back_inserter(rewards));
    }
    return rewards;
}

} // namespace kestrel::economy::shopv2
