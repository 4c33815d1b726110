/*
 * Copies the shop part of the game data into catalogue values. `GenerateShop` joins two
 * independent halves, the categories and the starter pack, and both use the same helpers for
 * product lists and for prices. A helper fills at most one part of a cost, chosen by the cost type
 * in the data. An unsound price costs an item its price but not its place: the item is still added
 * to its category, with a cost in which no part is set.
 */
#include "economy/shop/ShopSetup.h"

#include "gamedata/DataTags.h"

namespace kestrel::economy::ShopSetup {
namespace {

namespace CostTypes = DataTags::CostTypes;

std::vector<ShopItem::Product> Products(const std::vector<gamedata::ShopProductInfo>& infos) {
    std::vector<ShopItem::Product> products;
    for (const gamedata::ShopProductInfo& info : infos) {
        products.push_back(
            {.ProductText = info.ProductText, .ProductDataTag = info.ProductDataTag, .Amount = info.Amount});
    }
    return products;
}

// An amount of 0 passes the check and is carried over as a price of 0, while -1 is logged and
// leaves the cost empty. A type that neither branch knows falls through to the same empty cost
// without a warning.
ShopItem::Cost SoftCurrencyOrAd(const gamedata::CostInfo& info, std::string_view item, const Log& log) {
    ShopItem::Cost cost;
    if (info.Type == CostTypes::SoftCurrency) {
        if (info.CostSoftCurrency.Amount < 0) {
            log.WarningFormat("Shop item {0} has a negative price and is not for sale.", item);
        } else {
            cost.CostSoftCurrency =
                ShopItem::Cost::SoftCurrency{info.CostSoftCurrency.Currency, info.CostSoftCurrency.Amount};
        }
    } else if (info.Type == CostTypes::Ad) {
        cost.CostAd = ShopItem::Cost::Ad{}; // the document's advert id is not carried over
    }
    return cost;
}

ShopItem::Cost ItemCost(const gamedata::CostInfo& info, std::string_view item, const Log& log) {
    if (info.Type != CostTypes::Incremental) {
        return SoftCurrencyOrAd(info, item, log);
    }
    ShopItem::Cost cost;
    if (info.CostIncremental.Prices.empty()) {
        log.WarningFormat("Shop item {0} has no incremental prices and is not for sale.", item);
    } else {
        // The price steps go into a shared list that cannot be changed, so copies of this cost
        // share one list instead of copying it.
        cost.CostIncremental = ShopItem::Cost::Incremental{
            info.CostIncremental.Currency, std::make_shared<const std::vector<int>>(info.CostIncremental.Prices.begin(),
                                                                                    info.CostIncremental.Prices.end())};
    }
    return cost;
}

} // namespace

std::vector<Category> GenerateCategories(const gamedata::ShopCollection& shopCollection, const Log& log) {
    std::vector<Category> categories;
    for (const gamedata::ShopCategory& info : shopCollection.Categories) {
        // The reference stays valid for the whole loop body, because `categories` grows again only
        // on the next turn.
        Category& category = categories.emplace_back();
        category.CategoryText = info.CategoryText;
        // Only an absent list is logged. A list that is present but empty passes quietly, and in
        // both cases the category itself is kept.
        if (info.Items.IsAbsent()) {
            log.WarningFormat("Shop category {0} has no items.", info.CategoryText.Text());
        }
        for (const gamedata::ShopItemInfo& itemInfo : info.Items) {
            if (itemInfo.Products.IsAbsent()) {
                log.WarningFormat("Shop item {0} has no products.", itemInfo.ItemText.Text());
            }
            ShopItem& item = category.Items.emplace_back();
            item.ItemCost = ItemCost(itemInfo.CostInfo, itemInfo.ItemText.Text(), log);
            // Without a text in the data the field keeps its default.
            if (!itemInfo.ItemText.IsAbsent()) {
                item.ItemText = itemInfo.ItemText.Text();
            }
            item.CooldownInSeconds = itemInfo.CooldownInSeconds;
            item.Icon = AssetRef{itemInfo.ItemAssetReference};
            item.Products = std::make_shared<const std::vector<ShopItem::Product>>(Products(itemInfo.Products));
        }
    }
    return categories;
}

StarterPack GenerateStarterPack(const gamedata::ShopCollection& shopCollection, const Log& log) {
    const gamedata::StarterPackInfo& info = shopCollection.starterPackInfo;
    // An incremental price matches neither branch of the helper, so it leaves the pack without a
    // price.
    return {.Products = Products(info.Products), .Cost = SoftCurrencyOrAd(info.Cost, "starter pack", log)};
}

Shop GenerateShop(const gamedata::ShopCollection& shopCollection, const Log& log) {
    return {.Categories = GenerateCategories(shopCollection, log),
            .StarterPack = GenerateStarterPack(shopCollection, log)};
}

} // namespace kestrel::economy::ShopSetup
