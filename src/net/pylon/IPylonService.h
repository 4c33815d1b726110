#pragma once

#include "engine/tasks/Task.h"
#include "gamedata/GamedataGate.h"
#include "gamedata/GamedataObjects.h"
#include "net/pylon/PylonDocuments.h"

namespace kestrel::net {

struct ManifestUpdate {
    ClientManifest Manifest;
    bool UpdatePending = false;
};

struct LoadedGamedata {
    ClientExperiment Experiment;
    GamedataOrigin Origin = GamedataOrigin::Static;
    GamedataSet Set;
    GamedataObjects Objects;
    /// The whole set as the service's check proved it, for the game to play on without proving it again; empty from a
    /// service built without a check.
    std::optional<gamedata::UsableGamedataSet> Usable;
};

/// The game's view of the game-data service. An update is UpdateManifest, then Stage, then Apply.
class IPylonService {
public:
    virtual ~IPylonService() = default;

    virtual Task<ManifestUpdate> UpdateManifest(CancellationToken token) = 0;
    /// Downloads the pending set. A set that the game will not use is logged in one line, its files are deleted, and
    /// GamedataRefusedException is thrown.
    virtual Task<> StageGamedataUpdate(CancellationToken token) = 0;
    /// Makes the staged set the one that the next load picks.
    virtual Task<> ApplyGamedataUpdate(CancellationToken token) = 0;

    virtual Task<ClientManifest> LoadManifest(CancellationToken token) = 0;
    virtual Task<LoadedGamedata> LoadGamedataWithMetaInformation(CancellationToken token) = 0;

    virtual Task<> SetExperiment(ClientExperiment experiment, CancellationToken token) = 0;
    virtual Task<> SetOverride(std::optional<GamedataReference> reference, CancellationToken token) = 0;
    /// Forgets the forced set and deletes everything stored, not the override alone.
    virtual Task<> ClearOverride(CancellationToken token) = 0;
    /// When the pin names the set of this key: forgets it and deletes the stored sets, so that the next load takes
    /// the packaged one. A later update may pin it again.
    virtual Task<> Unpin(std::string key, CancellationToken token) = 0;
    [[nodiscard]] virtual std::optional<GamedataIdentifier> GamedataForced() const = 0;
};

/// What is bound until start-up has built the real client. Every operation throws at the call.
class NullPylonService : public IPylonService {
public:
    Task<ManifestUpdate> UpdateManifest(CancellationToken) override { Refuse(); }
    Task<> StageGamedataUpdate(CancellationToken) override { Refuse(); }
    Task<> ApplyGamedataUpdate(CancellationToken) override { Refuse(); }
    Task<ClientManifest> LoadManifest(CancellationToken) override { Refuse(); }
    Task<LoadedGamedata> LoadGamedataWithMetaInformation(CancellationToken) override { Refuse(); }
    Task<> SetExperiment(ClientExperiment, CancellationToken) override { Refuse(); }
    Task<> SetOverride(std::optional<GamedataReference>, CancellationToken) override { Refuse(); }
    Task<> ClearOverride(CancellationToken) override { Refuse(); }
    Task<> Unpin(std::string, CancellationToken) override { Refuse(); }
    [[nodiscard]] std::optional<GamedataIdentifier> GamedataForced() const override {
        return GamedataIdentifier::Empty();
    }

private:
    [[noreturn]] static void Refuse() {
        throw NotSupportedException("The game-data service is not there before start-up has built it");
    }
};

} // namespace kestrel::net
