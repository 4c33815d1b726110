#pragma once

#include "economy/shop/v2/ShopVisuals.h"
#include "startup/steps/PlatformBootstrappers.h"

namespace kestrel::startup {

/// Binds the second shop's services when its feature is on; otherwise the null shop of the root stays.
class ShopV2ServiceBootstrapper final : public ContainerBootstrapper {
public:
    ShopV2ServiceBootstrapper(DiContainer& container,
                              std::shared_ptr<const economy::shopv2::ShopProductVisualSetConfig> visualSetConfig)
        : ContainerBootstrapper(container), _visualSetConfig(std::move(visualSetConfig)) {}

    Task<> Execute(BootstrapContext context) override;

private:
    std::shared_ptr<const economy::shopv2::ShopProductVisualSetConfig> _visualSetConfig;
};

} // namespace kestrel::startup
