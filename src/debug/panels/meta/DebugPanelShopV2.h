/*
 * Declares a panel whose one piece of state is the shop service: BuildPanel asks it for the shops,
 * and the static helpers work from the model they are given.
 */
#pragma once

#include "core/container/DiContainer.h"
#include "debug/menu/IDebugMenuBuilder.h"
#include "economy/shop/v2/ShopV2Service.h"

namespace kestrel::debug {

/// The sectioned shop as nested foldouts, from each shop down to each product's items. It only reads.
class DebugPanelShopV2 final : public IDebugPanel {
public:
    using Dependencies = Needs<std::shared_ptr<economy::shopv2::IShopV2Service>>;
    explicit DebugPanelShopV2(std::shared_ptr<economy::shopv2::IShopV2Service> shopService)
        : _shopService(std::move(shopService)) {}

    void BuildPanel(IDebugMenuBuilder& root) override;

private:
    // Static because each level needs only its parent builder and its own part of the model, never
    // the service.
    static void CreateShop(IDebugMenuBuilder& root, const economy::shopv2::ShopV2Model& shop);
    static void CreateShopSection(IDebugMenuBuilder& root, const economy::shopv2::ShopV2SectionModel& section,
                                  std::string_view sectionName);
    static void CreateShopProduct(IDebugMenuBuilder& root, const economy::shopv2::ShopV2ProductModel& product);

    // Shared, so the service lives at least as long as the panel.
    std::shared_ptr<economy::shopv2::IShopV2Service> _shopService;
};

} // namespace kestrel::debug
