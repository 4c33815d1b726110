/*
 * Each level opens a foldout on the builder it receives and passes that foldout to the level
 * below, so the menu nests as the data does: shop, section, product. The shops are fetched once
 * per BuildPanel, and the rows are plain texts of what was found then.
 */
#include "debug/panels/meta/DebugPanelShopV2.h"

namespace kestrel::debug {

void DebugPanelShopV2::BuildPanel(IDebugMenuBuilder& root) {
    const std::shared_ptr<IDebugMenuBuilder> content = root.Foldout("SHOP V2");
    for (const economy::shopv2::ShopV2Model& shop : _shopService->GetShops()) {
        CreateShop(*content, shop);
    }
}

void DebugPanelShopV2::CreateShop(IDebugMenuBuilder& root, const economy::shopv2::ShopV2Model& shop) {
    const std::shared_ptr<IDebugMenuBuilder> content = root.Foldout(shop.Name);
    for (const economy::shopv2::ShopV2SectionModel& section : shop.Sections) {
        CreateShopSection(*content, section, section.Name);
    }
}

void DebugPanelShopV2::CreateShopSection(IDebugMenuBuilder& root, const economy::shopv2::ShopV2SectionModel& section,
                                         std::string_view sectionName) {
    const std::shared_ptr<IDebugMenuBuilder> content = root.Foldout(sectionName);
    for (const economy::shopv2::ShopV2ProductModel& product : section.Products) {
        CreateShopProduct(*content, product);
    }
}

void DebugPanelShopV2::CreateShopProduct(IDebugMenuBuilder& root, const economy::shopv2::ShopV2ProductModel& product) {
    const std::shared_ptr<IDebugMenuBuilder> content = root.Foldout(product.Name);
    content->Header("Info:");
    content->Field("Product name:", product.Name);
    content->Radios();
    content->Header("Items:");
    // With no items the loop below adds nothing, so this row is all that stands under the items
    // header.
    if (product.Items.empty()) {
        content->Field("Empty", "");
    }
    for (const economy::shopv2::ShopV2ItemModel& item : product.Items) {
        // The item's name is the label and its amount the text: an amount of 3 shows as "3".
        content->Field(item.Name, std::to_string(item.Amount));
    }
}

} // namespace kestrel::debug
