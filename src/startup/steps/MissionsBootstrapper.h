#pragma once

#include "startup/steps/PlatformBootstrappers.h"

namespace kestrel::startup {

/// Builds the daily and the mainline missions whose switches are on, each with collaborators of its own, once the
/// switches are known, and binds them over the null programmes; a programme whose switch is off is never built.
class MissionsBootstrapper final : public ContainerBootstrapper {
public:
    /// `featuresReady` completes once the feature switches are set.
    MissionsBootstrapper(DiContainer& container, Task<bool> featuresReady)
        : ContainerBootstrapper(container), _featuresReady(std::move(featuresReady)) {}

    Task<> Execute(BootstrapContext context) override;

private:
    void InitializeDailyMissions();
    void InitializeMainlineMissions();

    Task<bool> _featuresReady;
};

} // namespace kestrel::startup
