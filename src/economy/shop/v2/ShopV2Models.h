#pragma once
// The second shop as its screen sees it: value records built anew from the game data on every request, so that a
// product's id, and with it the key of its refresh timer, depends only on the data and its order.

#include "gamedata/DataTag.h"
#include "gamedata/records/Nullable.h"

#include <string>
#include <vector>

namespace kestrel::economy::shopv2 {

struct CostInfoModel {
    DataTag Type; ///< A tag of `DataTags::CostTypes`.
};

struct ShopV2ItemModel {
    DataTag Id;       ///< None when the data names an item that the shop does not know.
    std::string Name; ///< The item's key as the data writes it.
    int Amount = 0;   ///< 0 for an unknown item.
};

struct ShopV2ProductModel {
    gamedata::NullableText Name; ///< A missing name counts as none in the timer key.
    std::vector<ShopV2ItemModel> Items;
    DataTag WidgetId; ///< Chooses the product's template and icon.
    CostInfoModel CostInfo;
    bool HasTimer = false;
    int RefreshHour = 0; ///< The hour of the servers' day at which a claimed product comes back.
    int ProductId = 0;   ///< Its place among the products of its shop.

    /// The key of the product's refresh timer. Stored in profiles, so it never changes.
    [[nodiscard]] int GetHashCode() const;
};

struct ShopV2SectionModel {
    std::string Name; ///< A text key.
    std::vector<ShopV2ProductModel> Products;
};

struct ShopV2Model {
    std::string Name;
    std::vector<ShopV2SectionModel> Sections;
};

} // namespace kestrel::economy::shopv2
