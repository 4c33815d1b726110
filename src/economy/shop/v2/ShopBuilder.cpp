/*
 * Resolves the section ids of one shop against all sections and products of the game data and
 * copies the matches into a model. The `With` methods only store their input and may come in any
 * order, but all before `Build`, which does the work. Sections and products are held as spans, so
 * the caller's lists must outlive `Build`.
 */
#include "economy/shop/v2/ShopBuilder.h"

#include "engine/base/Strings.h"
#include "gamedata/Grants.h"

namespace kestrel::economy::shopv2 {

ShopBuilder::ShopBuilder(std::span<const DataTag> riders, std::span<const DataTag> boards)
    : _itemIds(gamedata::Grants::ShopItemKeys(riders, boards)) {}

IShopBuilder& ShopBuilder::WithShops(const gamedata::ShopV2& shop) {
    _shop = shop;
    return *this;
}

IShopBuilder& ShopBuilder::WithSections(std::span<const gamedata::ShopV2Section> sections) {
    _sections = sections;
    return *this;
}

IShopBuilder& ShopBuilder::WithProducts(std::span<const gamedata::ShopV2Product> products) {
    _products = products;
    return *this;
}

ShopV2Model ShopBuilder::Build() {
    ShopV2Model shop{.Name = _shop.Name, .Sections = {}};
    for (const int sectionId : _shop.ShopSectionIds) {
        // The first section with the id is taken. An id without a section is skipped, so the model
        // may hold fewer sections than the shop lists.
        const auto section = std::ranges::find(_sections, sectionId, &gamedata::ShopV2Section::Id);
        if (section == _sections.end()) {
            continue;
        }
        ShopV2SectionModel& model =
            shop.Sections.emplace_back(ShopV2SectionModel{.Name = section->Name, .Products = {}});
        // Products are tried in the order of the data for each section. One that matches two
        // sections is built twice and gets two ids.
        for (const gamedata::ShopV2Product& product : _products) {
            if (CategoriesMatch(section->ShopProductCategories, product.ShopProductCategories)) {
                model.Products.push_back(BuildProduct(product));
            }
        }
    }
    return shop;
}

bool ShopBuilder::CategoriesMatch(std::span<const gamedata::NullableText> section,
                                  std::span<const gamedata::NullableText> product) {
    if (section.empty() || section.size() != product.size()) {
        return false;
    }
    // As the sizes are equal, one direction is enough while the section repeats no category: {A,
    // B} matches {b, a} but not {a, c}.
    return std::ranges::all_of(section, [&](const std::string& wanted) {
        return std::ranges::any_of(product, [&, lower = Strings::ToLower(wanted)](const std::string& category) {
            return Strings::ToLower(category) == lower;
        });
    });
}

ShopV2ProductModel ShopBuilder::BuildProduct(const gamedata::ShopV2Product& product) {
    ShopV2ProductModel model{.Name = product.Name,
                             .Items = {},
                             .WidgetId = product.WidgetId,
                             .CostInfo = {product.CostInfo.Type},
                             .HasTimer = product.HasTimer,
                             .RefreshHour = product.RefreshHour,
                             .ProductId = _nextProductId++};
    for (const gamedata::ShopV2Item& item : product.Items) {
        // An unknown item stays in the model with an empty tag instead of being dropped, which
        // lets the claim refuse the whole product.
        const auto known = _itemIds.find(Strings::ToLower(item.Id));
        model.Items.push_back(known == _itemIds.end()
                                  ? ShopV2ItemModel{.Id = DataTag(), .Name = item.Id, .Amount = 0}
                                  : ShopV2ItemModel{.Id = known->second, .Name = item.Id, .Amount = item.Amount});
    }
    return model;
}

} // namespace kestrel::economy::shopv2
