#pragma once

#include "startup/steps/PlatformBootstrappers.h"

namespace kestrel::startup {

/// With trials switched on, builds the trial schedule, its storage and the trials service over the loaded profile and
/// binds the service over the null one. Building it schedules the player's trials at once when they are unlocked.
class TrialsBootstrapper final : public ContainerBootstrapper {
public:
    using ContainerBootstrapper::ContainerBootstrapper;
    Task<> Execute(BootstrapContext context) override;
};

} // namespace kestrel::startup
