/*
 * Turns the shop model into what the screen draws, section by section and in the model's order,
 * looking up each product's visual and icon on the way. Nothing is kept between calls, so each
 * Build reads the model afresh.
 */
#include "ui/screens/shopv2/ShopViewBuilder.h"

#include "ui/sprites/UISpritesProvider.h"

namespace kestrel::ui::shopv2 {

std::vector<ShopSectionViewModel> ShopViewBuilder::Build() const {
    std::vector<ShopSectionViewModel> sections;
    for (const economy::shopv2::ShopV2SectionModel& section : _shopModel.Sections) {
        ShopSectionViewModel view{.Name = section.Name, .Products = {}};
        for (const economy::shopv2::ShopV2ProductModel& product : section.Products) {
            // Checked before the items, so a product without a visual is passed over even if it
            // has no items, and doesn't throw.
            if (!_visualProvider.TryGetShopVisual(product.WidgetId)) {
                continue;
            }
            if (product.Items.empty()) {
                throw ArgumentOutOfRangeException(
                    fmt::format("The shop's product {0} has no items", product.Name.Text()));
            }
            view.Products.push_back(ShopProductViewModel{
                .ProductId = product.ProductId,
                .WidgetId = product.WidgetId,
                .Icon = _spritesProvider.GetSprite(_spritesProvider.GetShopSpriteReferences(product.WidgetId)),
                .CostType = product.CostInfo.Type,
                .ProductAmount = product.Items.front().Amount,
                .CostInfo = product.CostInfo,
                .ProductTimer = {.HasTimer = product.HasTimer, .RefreshHour = product.RefreshHour},
                .ProductHashCode = product.GetHashCode()});
        }
        // With three products of which one has no visual, the section keeps two; with none left it
        // is dropped, header and all.
        if (!view.Products.empty()) {
            sections.push_back(std::move(view));
        }
    }
    return sections;
}

} // namespace kestrel::ui::shopv2
