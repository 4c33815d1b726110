/*
 * Describes two shop layouts side by side. In the first, `ShopCollection` nests categories, items
 * and products, beside a starter pack. In the second, shops, sections and products sit in three
 * separate collections: a shop lists integer section ids, while sections and products each carry a
 * list of category texts. Both layouts share `CostInfo` for prices, and each record's `Describe`
 * gives its members to a caller's callable under keys that do not always match the member names.
 */
#pragma once

#include "gamedata/ContentNames.h"
#include "gamedata/DataTag.h"
#include "gamedata/records/Nullable.h"

namespace kestrel::gamedata {

/// A price; `Type`, a `CostTypes` tag, says which of the three members applies.
struct CostInfo {
    struct SoftCurrency {
        DataTag Currency;
        int Amount = 0;

        void Describe(auto& field) {
            field("currency", Currency);
            field("amount", Amount);
        }
    };

    struct Ad {
        NullableText Id;

        void Describe(auto& field) { field("id", Id); }
    };

    // With prices 100, 200 and 300 the first purchase costs 100, the third 300, and so does each
    // one after it.
    struct Incremental {
        DataTag Currency;
        NullableArray<int> Prices; ///< By purchases made so far, the last holding from then on.

        void Describe(auto& field) {
            field("currency", Currency);
            field("prices", Prices);
        }
    };

    DataTag Type;
    SoftCurrency CostSoftCurrency;
    Ad CostAd;
    Incremental CostIncremental;

    // There is no branch on `Type`: the cost members that do not apply are visited too, so a
    // filled member alone does not show which price counts.
    void Describe(auto& field) {
        field("type", Type);
        field("costSoftCurrency", CostSoftCurrency);
        field("costAd", CostAd);
        field("costIncremental", CostIncremental);
    }
};

struct ShopProductInfo {
    NullableText ProductText;
    DataTag ProductDataTag;
    int Amount = 0;

    void Describe(auto& field) {
        field("productText", ProductText);
        field("productDataTag", ProductDataTag);
        field("amount", Amount);
    }
};

struct ShopItemInfo {
    gamedata::CostInfo CostInfo;
    NullableText ItemText;
    Naming<NullableText, Names::Sprite> ItemAssetReference; ///< The item's picture; none when empty.
    std::int64_t CooldownInSeconds = 0;
    NullableArray<ShopProductInfo> Products;

    void Describe(auto& field) {
        field("costInfo", CostInfo);
        field("itemText", ItemText);
        // The key lacks the `Item` prefix of the member.
        field("assetReference", ItemAssetReference);
        field("cooldownInSeconds", CooldownInSeconds);
        field("products", Products);
    }
};

struct ShopCategory {
    NullableText CategoryText;
    NullableArray<ShopItemInfo> Items;

    void Describe(auto& field) {
        field("categoryText", CategoryText);
        field("items", Items);
    }
};

// Reuses the product and cost records of ordinary items, but has no picture, text or cooldown of
// its own.
struct StarterPackInfo {
    NullableArray<ShopProductInfo> Products;
    CostInfo Cost;

    void Describe(auto& field) {
        // The same kind of list goes under `products` in `ShopItemInfo`; the two keys are not
        // interchangeable.
        field("productInfos", Products);
        field("cost", Cost);
    }
};

struct ShopCollection {
    StarterPackInfo starterPackInfo;
    NullableArray<ShopCategory> Categories;
    NullableText SeasonPassStoreId;

    void Describe(auto& field) {
        field("starterPack", starterPackInfo);
        field("categories", Categories);
        field("seasonPassStoreId", SeasonPassStoreId);
    }
};

// The records from here on use capitalised keys, apart from `costInfo` in `ShopV2Product`. The
// spelling belongs to the data, so evening it out here means changing the data too.
struct ShopV2 {
    NullableText Name;
    NullableArray<int> ShopSectionIds;

    void Describe(auto& field) {
        field("Name", Name);
        field("ShopSectionIds", ShopSectionIds);
    }
};

struct ShopV2Collection {
    NullableArray<ShopV2> Shops;

    void Describe(auto& field) { field("Shops", Shops); }
};

struct ShopV2Section {
    int Id = 0;
    Naming<NullableText, Names::Texts<ShownTexts::ShopSectionName>> Name;
    NullableArray<NullableText> ShopProductCategories;

    void Describe(auto& field) {
        field("Id", Id);
        field("Name", Name);
        field("ShopProductCategories", ShopProductCategories);
    }
};

struct ShopV2SectionsCollection {
    NullableArray<ShopV2Section> ShopSections;

    void Describe(auto& field) { field("Sections", ShopSections); }
};

// Has no price: the cost belongs to the product that lists the items.
struct ShopV2Item {
    NullableText Id;
    int Amount = 0;

    void Describe(auto& field) {
        field("Id", Id);
        field("Amount", Amount);
    }
};

struct ShopV2Product {
    NullableText Name;
    NullableArray<NullableText> ShopProductCategories;
    NullableArray<ShopV2Item> Items;
    DataTag WidgetId;
    gamedata::CostInfo CostInfo;
    bool HasTimer = false;
    int RefreshHour = 0;

    void Describe(auto& field) {
        field("Name", Name);
        field("ShopProductCategories", ShopProductCategories);
        // This key contains a space and differs from the member's name.
        field("Product items", Items);
        field("WidgetId", WidgetId);
        field("costInfo", CostInfo);
        field("HasTimer", HasTimer);
        // Described whether or not `HasTimer` is set.
        field("RefreshHour", RefreshHour);
    }
};

struct ShopV2ProductsCollection {
    NullableArray<ShopV2Product> ShopProducts;

    void Describe(auto& field) { field("Products", ShopProducts); }
};

} // namespace kestrel::gamedata
