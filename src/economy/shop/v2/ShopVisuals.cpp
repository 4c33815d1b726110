/*
 * Indexes the visual config by widget id once, at construction, so that a lookup does not walk the
 * list.
 */
#include "economy/shop/v2/ShopVisuals.h"

namespace kestrel::economy::shopv2 {

ShopVisualDataProvider::ShopVisualDataProvider(const ShopProductVisualSetConfig& config) {
    for (const ShopProductConfig& entry : config.ShopProductConfigs) {
        // Replaces an earlier entry with the same id, where a plain insert would keep the first.
        _visuals.insert_or_assign(entry.WidgetId,
                                  ShopVisual{entry.VisualConfig.WidgetTemplate, entry.VisualConfig.Icon});
    }
}

std::optional<ShopVisual> ShopVisualDataProvider::TryGetShopVisual(DataTag widgetId) const {
    const auto found = _visuals.find(widgetId);
    return found == _visuals.end() ? std::nullopt : std::optional(found->second);
}

} // namespace kestrel::economy::shopv2
