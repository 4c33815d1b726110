#pragma once

#include "startup/steps/PlatformBootstrappers.h"

namespace kestrel::startup {

/// Fills the feature switchboard. Before this step every switch reads as off.
/// Completes `featuresReady` with true once the switches are set.
class FeatureServiceBootstrapper final : public ContainerBootstrapper {
public:
    FeatureServiceBootstrapper(DiContainer& container, TaskCompletionSource<bool> featuresReady)
        : ContainerBootstrapper(container), _featuresReady(std::move(featuresReady)) {}
    Task<> Execute(BootstrapContext context) override;

private:
    TaskCompletionSource<bool> _featuresReady;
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
