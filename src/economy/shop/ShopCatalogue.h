#pragma once
// The shop as the game sells from it: categories of items, each with one price, the products that it grants, an
// optional cooldown and an icon, and a starter pack. An item's hash is its key in the profile, under which its
// cooldown timer and its count of incremental purchases are stored, so the hash must never change between builds.

#include "engine/assets/Asset.h"
#include "gamedata/DataTag.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::economy {

/// The stored hash of a text: two accumulators over alternate UTF-16 code units, stopping at the first zero unit.
[[nodiscard]] std::int32_t TextHash(std::string_view text);

struct ShopItem {
    struct Product {
        std::string ProductText;
        DataTag ProductDataTag;
        int Amount = 0;
        bool operator==(const Product&) const = default;
    };

    /// At most one variant is present; an item with none can never be bought.
    struct Cost {
        struct SoftCurrency {
            DataTag Currency;
            int Amount = 0;
            bool operator==(const SoftCurrency&) const = default;
            [[nodiscard]] std::int32_t GetHashCode() const;
        };
        struct Ad {
            std::optional<std::string> Id;
            bool operator==(const Ad&) const = default;
            [[nodiscard]] std::int32_t GetHashCode() const;
        };
        /// The price of the first, second, ... purchase within one cooldown window, the last repeating; a price
        /// below 1 is paid by watching an advert.
        struct Incremental {
            DataTag Currency;
            std::shared_ptr<const std::vector<int>> Prices;
            /// The prices take no part, so that a price list can change without losing the stored count.
            bool operator==(const Incremental& other) const { return Currency == other.Currency; }
            [[nodiscard]] std::int32_t GetHashCode() const { return Currency.Id(); }
            [[nodiscard]] std::span<const int> PriceList() const;
        };

        std::optional<SoftCurrency> CostSoftCurrency;
        std::optional<Ad> CostAd;
        std::optional<Incremental> CostIncremental;

        bool operator==(const Cost&) const = default;
        [[nodiscard]] std::int32_t GetHashCode() const;
    };

    enum class ProductType { Unknown = 0, AdBox = 1, SuperBox = 2, RegularBox = 3, Currency = 4 };

    Cost ItemCost;
    std::optional<std::string> ItemText;
    /// Copies of an item share the one list, and equality asks for that same list.
    std::shared_ptr<const std::vector<Product>> Products;
    std::int64_t CooldownInSeconds = 0;
    AssetRef Icon;

    /// A soft-currency price of 0 or less.
    [[nodiscard]] bool IsFree() const;
    /// Only an advert price needs the network; an incremental item whose next step is an advert does not say so.
    [[nodiscard]] bool RequiresNetwork() const { return ItemCost.CostAd.has_value(); }
    [[nodiscard]] std::span<const Product> ProductList() const;
    /// The key of its timer and count in the profile; products and icon take no part.
    [[nodiscard]] std::int32_t GetHashCode() const;
    bool operator==(const ShopItem& other) const;
};

enum class CategoryLayout { Unknown = 0, MysteryBox = 1, Currency = 2 };

struct Category {
    std::string CategoryText;
    std::vector<ShopItem> Items;
};

struct StarterPack {
    std::vector<ShopItem::Product> Products;
    ShopItem::Cost Cost;
};

struct Shop {
    std::vector<Category> Categories;
    economy::StarterPack StarterPack;
};

/// Sorts products by their tags.
namespace ProductHelper {

[[nodiscard]] ShopItem::ProductType GetType(const ShopItem::Product& product);
/// By the first product of the first item; `Unknown` for a category without one.
[[nodiscard]] CategoryLayout GetLayout(const Category& category);
/// Throws ArgumentException "{tag} is not a currency!" for any other product.
[[nodiscard]] DataTag GetBaseCurrency(const ShopItem::Product& product);

} // namespace ProductHelper

} // namespace kestrel::economy
