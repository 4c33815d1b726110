#pragma once

#include "ads/service/IAdService.h"
#include "core/container/DiContainer.h"
#include "startup/bootstrap/BootstrapStep.h"

namespace kestrel::startup {

/// Binds the ad service; or, when the ad library refuses to start (as it does without a user), one that offers nothing.
class AdServiceBootstrapper final : public IBootstrapExecutable {
public:
    AdServiceBootstrapper(std::shared_ptr<ads::AdPlacementConfig> adPlacementConfig, Log log, DiContainer& container)
        : _adPlacementConfig(std::move(adPlacementConfig)), _log(std::move(log)), _container(container) {}

    Task<> Execute(BootstrapContext context) override;

private:
    std::shared_ptr<ads::AdPlacementConfig> _adPlacementConfig;
    Log _log;
    DiContainer& _container;
};

} // namespace kestrel::startup
