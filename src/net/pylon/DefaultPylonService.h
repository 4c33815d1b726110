#pragma once

#include "net/pylon/IPylonService.h"
#include "net/pylon/gamedata/DefaultGamedataManager.h"
#include "net/pylon/manifests/DefaultClientManifestManager.h"

namespace kestrel::net {

class DefaultStateManager;

enum class ClearPolicy { Default = 0, Overrides = 1, All = -1 };

/// Called on the main thread as a set that came by an origin is to be proven, it gives the proof, which runs on the
/// worker thread: the
/// documents as the game may play on them, or an exception when the game could not run on them. So a set is held to
/// the content as it lies when it is proven.
using GamedataCheck =
    std::function<std::function<gamedata::UsableGamedataSet(const GamedataObjects&)>(gamedata::GamedataOrigin)>;

/// Decides which set of game data the game runs on, and keeps it current. The first of these that the check lets
/// through wins: a set forced by the settings, a stored override, the set pinned by the last update, the packaged set.
/// Its state is touched on the main thread only; the files and the network are reached through tasks.
class DefaultPylonService : public std::enable_shared_from_this<DefaultPylonService> {
public:
    struct Configuration {
        std::optional<GamedataIdentifier> ForcedGamedataReference;
        /// When given, every set is held to it before it is pinned or loaded: one that fails gives way to the next in
        /// order, and a pinned one that fails is dropped.
        GamedataCheck Check;
    };

    DefaultPylonService(Log logger, const ClientIdentifier& identifier,
                        std::shared_ptr<IClientManifestManager> manifestManager,
                        std::shared_ptr<IGamedataManager> gamedataManager,
                        std::shared_ptr<DefaultStateManager> stateManager, Configuration configuration);

    [[nodiscard]] const std::optional<GamedataIdentifier>& GamedataForced() const { return _gamedataForced; }

    Task<ClientManifest> LoadManifest(CancellationToken token);
    /// The first set in order that can be loaded and passes the check, each one refused before it in one error line.
    /// A pinned set that is refused is deleted.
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

    /// The sets that the game could play on, in order of precedence; the packaged one is always last.
    Task<std::vector<CurrentGamedata>> Candidates(CancellationToken token);
    Task<CurrentGamedata> ReadCurrentGamedataKey(CancellationToken token);
    /// Fails unless the set is of this game and passes the check; gives what the check proved.
    Task<std::optional<gamedata::UsableGamedataSet>> RequireUsable(const LoadedSet& loaded, GamedataOrigin origin,
                                                                   CancellationToken token);
    Task<> ForgetPin(CancellationToken token);
    void MarkStaged(const GamedataSet& set);
    [[nodiscard]] static GamedataObjects Only(GamedataObjects objects, const ObjectNames& names);
    /// Deletes the stored sets, all but this one.
    Task<> KeepOnly(CurrentGamedata kept, CancellationToken token);
    /// Deletes the stored sets, all but the one that the next load picks.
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
    /// The sets that were refused in this run, by key, with the reason; and those whose refusal has been logged.
    std::map<std::string, std::string> _refused;
    std::map<std::string, bool> _told;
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
