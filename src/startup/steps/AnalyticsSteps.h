#pragma once

#include "core/container/DiContainer.h"
#include "startup/bootstrap/BootstrapStep.h"

namespace kestrel::startup {

/// From here on every event names the backend user and the version of the game data.
class AnalyticsBootstrapper final : public IBootstrapExecutable {
public:
    AnalyticsBootstrapper(Log log, DiContainer& container) : _log(std::move(log)), _container(container) {}
    Task<> Execute(BootstrapContext context) override;

private:
    Log _log;
    DiContainer& _container;
};

/// Starts install attribution. The push token follows later; start-up does not wait for it.
class UserAttributionBootstrapper final : public IBootstrapExecutable {
public:
    UserAttributionBootstrapper(Log log, TimeSpan tokenDeadline, DiContainer& container)
        : _log(std::move(log)), _tokenDeadline(tokenDeadline), _container(container) {}
    Task<> Execute(BootstrapContext context) override;

private:
    Log _log;
    TimeSpan _tokenDeadline;
    DiContainer& _container;
};

/// Posts the wallet's balances. A failure is only logged.
class AnalyticsMandatoryEventsBootstrapper final : public IBootstrapExecutable {
public:
    AnalyticsMandatoryEventsBootstrapper(Log log, DiContainer& container)
        : _log(std::move(log)), _container(container) {}
    Task<> Execute(BootstrapContext context) override;

private:
    Log _log;
    DiContainer& _container;
};

} // namespace kestrel::startup
