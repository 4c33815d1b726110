#pragma once

#include "economy/shop/v2/ShopV2Models.h"
#include "economy/shop/v2/ShopVisuals.h"
#include "engine/base/TimeSpan.h"
#include "engine/canvas/graphics/Sprite.h"

namespace kestrel::ui {
class IUISpritesProvider;
}

namespace kestrel::ui::shopv2 {

struct ProductTimer {
    bool HasTimer = false;
    int RefreshHour = 0;
};

struct ShopProductViewModel {
    int ProductId = 0;
    DataTag WidgetId;
    std::shared_ptr<engine::Sprite> Icon;
    DataTag CostType;
    int ProductAmount = 0; ///< Of its first item.
    economy::shopv2::CostInfoModel CostInfo;
    shopv2::ProductTimer ProductTimer;
    int ProductHashCode = 0;
};

struct ShopSectionViewModel {
    std::string Name;
    std::vector<ShopProductViewModel> Products;
};

struct ShopViewModel {
    std::vector<ShopSectionViewModel> Sections;
};

/// What the shop screen shows of a shop: the products that have a look, in sections that keep at least one.
class ShopViewBuilder {
public:
    ShopViewBuilder(const economy::shopv2::ShopV2Model& shopModel,
                    const economy::shopv2::IShopVisualDataProvider& visualProvider,
                    const IUISpritesProvider& spritesProvider)
        : _shopModel(shopModel), _visualProvider(visualProvider), _spritesProvider(spritesProvider) {}

    /// Throws for a product without items: its amount is that of its first.
    [[nodiscard]] std::vector<ShopSectionViewModel> Build() const;

private:
    const economy::shopv2::ShopV2Model& _shopModel;
    const economy::shopv2::IShopVisualDataProvider& _visualProvider;
    const IUISpritesProvider& _spritesProvider;
};

} // namespace kestrel::ui::shopv2
