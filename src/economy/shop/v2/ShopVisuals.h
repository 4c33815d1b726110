#pragma once

#include "engine/assets/Asset.h"
#include "gamedata/DataTag.h"

#include <map>

namespace kestrel::economy::shopv2 {

/// How one kind of product looks: the template of its widget and its icon.
struct ShopProductVisualConfig {
    AssetRef WidgetTemplate;
    AssetRef Icon; ///< A sprite of an atlas.
    KESTREL_FIELDS(WidgetTemplate, Icon)
};

struct ShopProductConfig {
    DataTag WidgetId;
    ShopProductVisualConfig VisualConfig;
    KESTREL_FIELDS(WidgetId, VisualConfig)
};

/// The looks of the second shop's products, by the widget id that a product names.
struct ShopProductVisualSetConfig : Asset {
    std::vector<ShopProductConfig> ShopProductConfigs;
    KESTREL_FIELDS(ShopProductConfigs)
};

struct ShopVisual {
    AssetRef WidgetTemplate;
    AssetRef Icon;
};

class IShopVisualDataProvider {
public:
    virtual ~IShopVisualDataProvider() = default;
    [[nodiscard]] virtual std::optional<ShopVisual> TryGetShopVisual(DataTag widgetId) const = 0;
};

/// A widget id that the set lists twice looks as its last entry says.
class ShopVisualDataProvider final : public IShopVisualDataProvider {
public:
    explicit ShopVisualDataProvider(const ShopProductVisualSetConfig& config);
    std::optional<ShopVisual> TryGetShopVisual(DataTag widgetId) const override;

private:
    std::map<DataTag, ShopVisual> _visuals;
};

} // namespace kestrel::economy::shopv2
