#pragma once

#include "net/pylon/IPylonService.h"
#include "net/pylon/gamedata/DefaultGamedataManager.h"
#include "net/pylon/manifests/DefaultClientManifestManager.h"

namespace kestrel::net {

class DefaultStateManager;

enum class ClearPolicy { Default = 0, Overrides = 1, All = -1 };

/// Throws when the game could not run on these documents. Called on the worker thread.
using GamedataCheck = std::function<void(const GamedataObjects&)>;

/// Decides which set of game data the game runs on, and keeps it current. The first of these wins: a set forced by
/// the settings, a stored override, the set pinned by the last update, the packaged set.
/// Its state is touched on the main thread only; the files and the network are reached through tasks.
class DefaultPylonService : public std::enable_shared_from_this<DefaultPylonService> {
public:
    struct Configuration {
        std::optional<GamedataIdentifier> ForcedGamedataReference;
        /// When given, a set that fails it is never pinned, and a pinned one that has come to fail it is dropped.
        GamedataCheck Check;
    };

    DefaultPylonService(Log logger, const ClientIdentifier& identifier,
                        std::shared_ptr<IClientManifestManager> manifestManager,
                        std::shared_ptr<IGamedataManager> gamedataManager,
                        std::shared_ptr<DefaultStateManager> stateManager, Configuration configuration);

    [[nodiscard]] const std::optional<GamedataIdentifier>& GamedataForced() const { return _gamedataForced; }

    Task<ClientManifest> LoadManifest(CancellationToken token);
    /// A pinned set that cannot be loaded is deleted, and the packaged one loaded in its place.
    Task<LoadedGamedata> LoadGamedataWithMetaInformation(ObjectNames objectNames, CancellationToken token);

    Task<ManifestUpdate> UpdateManifest(CancellationToken token);
    Task<GamedataSet> StageGamedataUpdate(CancellationToken token);
    Task<> ApplyGamedataUpdate(CancellationToken token);

    Task<> SetExperiment(ClientExperiment experiment, CancellationToken token);
    Task<> SetOverride(std::optional<GamedataReference> reference, CancellationToken token);
    Task<> Clear(ClearPolicy policy, CancellationToken token);
    /// When the pin names the set of this key: forgets it and deletes the stored sets.
    Task<> Unpin(std::string key, CancellationToken token);

private:
    struct CurrentGamedata {
        GamedataIdentifier Identifier;
        ClientExperiment Experiment;
        GamedataOrigin Origin = GamedataOrigin::Static;

        [[nodiscard]] bool IsImposed() const {
            return Origin == GamedataOrigin::Override || Origin == GamedataOrigin::Forced;
        }
    };

    Task<CurrentGamedata> ReadCurrentGamedataKey(CancellationToken token);
    /// Fails unless the whole set is there and the game could run on it.
    Task<> RequireUsable(GamedataIdentifier identifier, CancellationToken token);
    Task<> DropPinIfUnusable(CancellationToken token);
    void MarkStaged(const GamedataSet& set);
    /// Deletes the stored sets, all but the one that the game plays on.
    Task<> KeepOnlyCurrent(CancellationToken token);

    Log _logger;
    ClientIdentifier _identifier;
    std::shared_ptr<IClientManifestManager> _manifestManager;
    std::shared_ptr<IGamedataManager> _gamedataManager;
    std::shared_ptr<DefaultStateManager> _stateManager;
    GamedataCheck _check;

    std::optional<ClientExperiment> _experimentTarget;
    std::optional<ClientExperiment> _experimentStaged;
    std::optional<GamedataIdentifier> _gamedataLatest;
    std::optional<GamedataIdentifier> _gamedataStaged;
    std::optional<GamedataIdentifier> _gamedataForced;
};

class DefaultPylonServiceWrapper : public IPylonService {
public:
    explicit DefaultPylonServiceWrapper(std::shared_ptr<DefaultPylonService> service) : _service(std::move(service)) {}

    Task<ManifestUpdate> UpdateManifest(CancellationToken token) override { return _service->UpdateManifest(token); }
    Task<> StageGamedataUpdate(CancellationToken token) override {
        return WithoutResult(_service->StageGamedataUpdate(token));
    }
    Task<> ApplyGamedataUpdate(CancellationToken token) override { return _service->ApplyGamedataUpdate(token); }
    Task<ClientManifest> LoadManifest(CancellationToken token) override { return _service->LoadManifest(token); }
    Task<LoadedGamedata> LoadGamedataWithMetaInformation(CancellationToken token) override {
        return _service->LoadGamedataWithMetaInformation(std::nullopt, token);
    }
    Task<> SetExperiment(ClientExperiment experiment, CancellationToken token) override {
        return _service->SetExperiment(std::move(experiment), token);
    }
    Task<> SetOverride(std::optional<GamedataReference> reference, CancellationToken token) override {
        return _service->SetOverride(std::move(reference), token);
    }
    Task<> ClearOverride(CancellationToken token) override { return _service->Clear(ClearPolicy::Overrides, token); }
    Task<> Unpin(std::string key, CancellationToken token) override {
        return _service->Unpin(std::move(key), std::move(token));
    }
    [[nodiscard]] std::optional<GamedataIdentifier> GamedataForced() const override {
        return _service->GamedataForced();
    }

private:
    std::shared_ptr<DefaultPylonService> _service;
};

} // namespace kestrel::net
