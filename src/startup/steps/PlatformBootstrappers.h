#pragma once

#include "core/container/DiContainer.h"
#include "startup/bootstrap/BootstrapStep.h"

namespace kestrel::startup {

struct Services;

/// A step that binds what it makes into the start-up container, where it shadows the root's binding.
class ContainerBootstrapper : public IBootstrapExecutable {
public:
    explicit ContainerBootstrapper(DiContainer& container) : _container(container) {}

protected:
    DiContainer& _container;
};

class BuildBootstrapper final : public ContainerBootstrapper {
public:
    using ContainerBootstrapper::ContainerBootstrapper;
    Task<> Execute(BootstrapContext context) override;
};

class FramerateBootstrapper final : public IBootstrapExecutable {
public:
    explicit FramerateBootstrapper(int targetFramerate) : _targetFramerate(targetFramerate) {}
    Task<> Execute(BootstrapContext context) override;

private:
    int _targetFramerate;
};

/// With debugging, reads the debug settings and saves them whenever focus is lost.
class DebugBootstrapper final : public ContainerBootstrapper {
public:
    DebugBootstrapper(DiContainer& container, std::shared_ptr<Services> services, bool enableDebugging)
        : ContainerBootstrapper(container), _services(std::move(services)), _enableDebugging(enableDebugging) {}
    Task<> Execute(BootstrapContext context) override;

private:
    std::shared_ptr<Services> _services;
    bool _enableDebugging;
};

class TimerServiceBootstrapper final : public ContainerBootstrapper {
public:
    using ContainerBootstrapper::ContainerBootstrapper;
    Task<> Execute(BootstrapContext context) override;
};

} // namespace kestrel::startup
