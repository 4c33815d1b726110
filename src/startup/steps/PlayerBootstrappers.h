#pragma once

#include "startup/steps/PlatformBootstrappers.h"

namespace kestrel::startup {

/// Fills the feature switchboard. Before this step every switch reads as off.
class FeatureServiceBootstrapper final : public ContainerBootstrapper {
public:
    using ContainerBootstrapper::ContainerBootstrapper;
    Task<> Execute(BootstrapContext context) override;
};

class SeasonPassBootstrapper final : public ContainerBootstrapper {
public:
    using ContainerBootstrapper::ContainerBootstrapper;
    Task<> Execute(BootstrapContext context) override;
};

/// Loads or makes the profile, and credits a run that was cut short. Whoever resolves the profile service before this
/// step gets one that saves nothing.
class ProfileServiceBootstrapper final : public ContainerBootstrapper {
public:
    using ContainerBootstrapper::ContainerBootstrapper;
    Task<> Execute(BootstrapContext context) override;
};

class PlayerSettingsServiceBootstrapper final : public ContainerBootstrapper {
public:
    using ContainerBootstrapper::ContainerBootstrapper;
    Task<> Execute(BootstrapContext context) override;
};

} // namespace kestrel::startup
