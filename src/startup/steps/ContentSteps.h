#pragma once

#include "core/container/DiContainer.h"
#include "engine/assets/Assets.h"
#include "startup/bootstrap/BootstrapStep.h"

namespace kestrel::startup {

/// Updates the catalogue of downloadable content. A failure is logged, and the game goes on with the one it has.
class BundlesContentBootstrapper final : public IBootstrapExecutable {
public:
    explicit BundlesContentBootstrapper(DiContainer& container) : _container(container) {}
    Task<> Execute(BootstrapContext context) override;

private:
    DiContainer& _container;
};

/// Measures how much of each district is still to be downloaded.
class RemoteContentUpdateBootstrapper final : public IBootstrapExecutable {
public:
    explicit RemoteContentUpdateBootstrapper(DiContainer& container) : _container(container) {}
    Task<> Execute(BootstrapContext context) override;

private:
    DiContainer& _container;
};

/// Downloads whatever the player's unlocked districts lack. A district whose download fails plays on the package's
/// content; the player is told that the game is offline only when no content server answered at all. A download of
/// which a bundle was refused fails the step, with why.
class RemoteContentForceDownloadBootstrapper final : public IBootstrapExecutable {
public:
    KESTREL_EXCEPTION(FailedForceDownloadException, Exception);

    RemoteContentForceDownloadBootstrapper(DiContainer& container, AssetRef screenDialog, AssetRef screenProgress)
        : _container(container), _screenDialog(std::move(screenDialog)), _screenProgress(std::move(screenProgress)) {}
    Task<> Execute(BootstrapContext context) override;

private:
    DiContainer& _container;
    AssetRef _screenDialog;
    AssetRef _screenProgress;
};

/// Readies downloadable content, for a start-up whose entry has not done so.
class BundlesBootstrapper final : public IBootstrapExecutable {
public:
    explicit BundlesBootstrapper(DiContainer& container) : _container(container) {}
    Task<> Execute(BootstrapContext context) override;

private:
    DiContainer& _container;
};

/// Loads assets while other steps run. A failed load is logged and fails nothing.
class AssetPreloadBootstrapper {
public:
    explicit AssetPreloadBootstrapper(std::vector<AssetRef> references) : _references(std::move(references)) {}

    Task<> Begin(BootstrapContext context);
    Task<> WaitForCompletion(BootstrapContext context);

private:
    std::vector<AssetRef> _references;
    std::vector<AssetHandle> _handles;
};

} // namespace kestrel::startup
