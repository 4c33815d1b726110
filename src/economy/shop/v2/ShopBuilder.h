#pragma once

#include "economy/shop/v2/ShopV2Models.h"
#include "gamedata/records/Shops.h"

#include <map>
#include <span>

namespace kestrel::economy::shopv2 {

/// Puts one shop of the game data together: its sections in the order that the shop lists them, each with the
/// products whose categories are its own.
class IShopBuilder {
public:
    virtual ~IShopBuilder() = default;
    virtual IShopBuilder& WithShops(const gamedata::ShopV2& shop) = 0;
    virtual IShopBuilder& WithSections(std::span<const gamedata::ShopV2Section> sections) = 0;
    virtual IShopBuilder& WithProducts(std::span<const gamedata::ShopV2Product> products) = 0;
    [[nodiscard]] virtual ShopV2Model Build() = 0;
};

/// Numbers the products as it builds them, from 0, so a new builder is needed for every shop.
class ShopBuilder final : public IShopBuilder {
public:
    /// The riders and boards whose unlocks and tokens a product may grant, by their item keys.
    ShopBuilder(std::span<const DataTag> riders, std::span<const DataTag> boards);

    IShopBuilder& WithShops(const gamedata::ShopV2& shop) override;
    IShopBuilder& WithSections(std::span<const gamedata::ShopV2Section> sections) override;
    IShopBuilder& WithProducts(std::span<const gamedata::ShopV2Product> products) override;
    ShopV2Model Build() override;

    /// Both empty lists match nothing; otherwise the same categories in any order and any case.
    [[nodiscard]] static bool CategoriesMatch(std::span<const gamedata::NullableText> section,
                                              std::span<const gamedata::NullableText> product);

private:
    [[nodiscard]] ShopV2ProductModel BuildProduct(const gamedata::ShopV2Product& product);

    std::map<std::string, DataTag> _itemIds; ///< By lower-case key.
    gamedata::ShopV2 _shop;
    std::span<const gamedata::ShopV2Section> _sections;
    std::span<const gamedata::ShopV2Product> _products;
    int _nextProductId = 0;
};

} // namespace kestrel::economy::shopv2
