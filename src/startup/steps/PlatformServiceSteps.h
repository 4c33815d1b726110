#pragma once

#include "core/container/DiContainer.h"
#include "startup/bootstrap/BootstrapStep.h"

namespace kestrel::startup {

/// Switches on crash reports, with the log as their breadcrumbs.
class FirebaseBootstrapper final : public IBootstrapExecutable {
public:
    Task<> Execute(BootstrapContext context) override;
};

/// Starts the connection listener and waits for its first check. Being offline is no failure.
class NetworkServiceBootstrapper final : public IBootstrapExecutable {
public:
    explicit NetworkServiceBootstrapper(DiContainer& container, TimeSpan deadline = TimeSpan::FromSeconds(3))
        : _container(container), _deadline(deadline) {}
    Task<> Execute(BootstrapContext context) override;

private:
    DiContainer& _container;
    TimeSpan _deadline;
};

/// Reports the launch to the social network, without waiting for its SDK.
class FacebookBootstrapper final : public IBootstrapExecutable {
public:
    Task<> Execute(BootstrapContext context) override;
};

} // namespace kestrel::startup
