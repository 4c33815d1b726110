#pragma once

// The game data and the backend's address come from the game-data service. Its update runs beside the rest of
// start-up; two signals tell the steps that need its results when to go on, whether it worked or not.

#include "core/container/DiContainer.h"
#include "startup/bootstrap/BootstrapStep.h"

namespace kestrel::startup {

class LastGoodStart;

/// Builds the service's client. With `lastGood`, a pinned set that a start has dropped is unpinned.
class PylonBootstrapper final : public IBootstrapExecutable {
public:
    explicit PylonBootstrapper(DiContainer& container, std::shared_ptr<LastGoodStart> lastGood = nullptr)
        : _container(container), _lastGood(std::move(lastGood)) {}
    Task<> Execute(BootstrapContext context) override;

private:
    DiContainer& _container;
    std::shared_ptr<LastGoodStart> _lastGood;
};

/// Starts the update and returns at once.
class PylonUpdateBootstrapper final : public IBootstrapExecutable {
public:
    PylonUpdateBootstrapper(DiContainer& container, TaskCompletionSource<bool> signalManifest,
                            TaskCompletionSource<bool> signalGamedata, TimeSpan deadline = TimeSpan::FromSeconds(10))
        : _container(container),
          _signalManifest(std::move(signalManifest)),
          _signalGamedata(std::move(signalGamedata)),
          _deadline(deadline) {}
    Task<> Execute(BootstrapContext context) override;

private:
    DiContainer& _container;
    TaskCompletionSource<bool> _signalManifest;
    TaskCompletionSource<bool> _signalGamedata;
    TimeSpan _deadline;
};

/// Binds the MetaEnvironment that the client manifest describes.
class MetaEnvironmentBootstrapper final : public IBootstrapExecutable {
public:
    MetaEnvironmentBootstrapper(Task<bool> signal, DiContainer& container)
        : _signal(std::move(signal)), _container(container) {}
    Task<> Execute(BootstrapContext context) override;

private:
    Task<bool> _signal;
    DiContainer& _container;
};

/// Loads the game data, and binds its documents and the services that are built directly on them. With `lastGood`,
/// a pinned set that no start has reached home with is on trial, and one that fails to load is dropped for the
/// package's set in the same start.
class MetaGamedataBootstrapper final : public IBootstrapExecutable {
public:
    MetaGamedataBootstrapper(Task<bool> signal, DiContainer& container, bool enableDebugging,
                             std::shared_ptr<LastGoodStart> lastGood = nullptr)
        : _signal(std::move(signal)),
          _container(container),
          _enableDebugging(enableDebugging),
          _lastGood(std::move(lastGood)) {}
    Task<> Execute(BootstrapContext context) override;

private:
    Task<bool> _signal;
    DiContainer& _container;
    bool _enableDebugging;
    std::shared_ptr<LastGoodStart> _lastGood;
};

} // namespace kestrel::startup
