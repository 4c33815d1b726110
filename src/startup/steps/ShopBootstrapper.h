#pragma once

#include "startup/steps/PlatformBootstrappers.h"

namespace kestrel::startup {

/// Builds the shop's catalogue from the game data and binds the service that sells from it; with the second shop
/// switched on, the same service over an empty catalogue. A damaged catalogue is logged and never fails the start.
class ShopServiceBootstrapper final : public ContainerBootstrapper {
public:
    using ContainerBootstrapper::ContainerBootstrapper;
    Task<> Execute(BootstrapContext context) override;
};

} // namespace kestrel::startup
