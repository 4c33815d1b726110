#pragma once

#include "gamedata/GamedataObjects.h"
#include "net/pylon/PylonDocuments.h"
#include "net/pylon/gamedata/GamedataSources.h"
#include "net/pylon/gamedata/ReferenceGamedataResolver.h"

namespace kestrel::net {

/// Which documents of a set to load; all of them when absent.
using ObjectNames = std::optional<std::vector<std::string>>;

struct LoadedSet {
    GamedataSet Set;
    GamedataObjects Objects;
};

class IGamedataManager {
public:
    /// The most that the documents of one set may hold together: twenty times what the package's own set holds. Each
    /// is parsed and held while the set is proven, at every start that plays on it.
    static constexpr std::size_t MaxSetBytes = std::size_t{8} << 20;

    virtual ~IGamedataManager() = default;

    /// From the device store, else from the package; every document as its digest names it. A set may list only the
    /// documents that the package's own set lists, which are all that the game reads: one that lists another is
    /// refused with GamedataRefusedException before any document of it is read or fetched, by Pull too; so is one
    /// whose documents hold more than MaxSetBytes together, as soon as they do.
    virtual Task<LoadedSet> Load(GamedataIdentifier identifier, ObjectNames objectNames, CancellationToken token) = 0;
    /// Completes the set in the device store, from the package where it can and else from the service. What a failed
    /// pull has stored stays, and the next one goes on from there.
    virtual Task<GamedataSet> Pull(GamedataIdentifier identifier, CancellationToken token) = 0;
    /// Deletes every other set from the device store.
    virtual Task<> Prune(GamedataIdentifier identifier, CancellationToken token) = 0;
    virtual Task<> Clear(CancellationToken token) = 0;
    /// The key of the packaged set.
    virtual Task<std::string> ReadManifestKey(CancellationToken token) = 0;
};

class DefaultGamedataManager : public IGamedataManager, public std::enable_shared_from_this<DefaultGamedataManager> {
public:
    /// Told of each object that came from the service.
    using PullCallback = std::function<void(const std::string& fileName, const std::string& hash)>;

    DefaultGamedataManager(Log logger, std::shared_ptr<IGamedataResolver> resolver,
                           std::shared_ptr<IGamedataReadWritePruner> stored,
                           std::shared_ptr<IGamedataReaderStatic> builtin, std::shared_ptr<IGamedataReader> remote,
                           PullCallback onPullCallback);

    Task<LoadedSet> Load(GamedataIdentifier identifier, ObjectNames objectNames, CancellationToken token) override;
    Task<GamedataSet> Pull(GamedataIdentifier identifier, CancellationToken token) override;
    Task<> Prune(GamedataIdentifier identifier, CancellationToken token) override;
    Task<> Clear(CancellationToken token) override;
    Task<std::string> ReadManifestKey(CancellationToken token) override {
        return _static->ReadManifestKey(std::move(token));
    }

private:
    static Task<GamedataManifest> ParseManifest(Task<SourcedBytes> read);
    /// Throws GamedataRefusedException for a manifest that lists a document that the package's set does not.
    Task<> RequireOwnDocuments(const GamedataManifest& manifest, CancellationToken token);
    Task<SourcedBytes> ReadManifestStrictly(GamedataIdentifier identifier, CancellationToken token);
    Task<GamedataObject> LoadObject(GamedataObjectIdentifier identifier, CancellationToken token);
    Task<GamedataManifest> PullManifest(GamedataIdentifier identifier, CancellationToken token);
    /// Gives how many bytes it fetched: none for an object already stored.
    Task<std::size_t> PullObject(GamedataObjectIdentifier identifier, CancellationToken token);
    /// Says why the stored copy does not serve, from the exception being handled.
    void WarnNotStored(std::string_view kind, const std::string& identifier) const;
    /// Rethrows the failure being handled with the document's name in its message, where it lacks it.
    [[noreturn]] static void ThrowNaming(const std::string& file, const std::exception& error);

    Log _logger;
    std::shared_ptr<IGamedataResolver> _resolver;
    std::shared_ptr<IGamedataReadWritePruner> _stored;
    std::shared_ptr<IGamedataReaderStatic> _static;
    PrioritizedGamedataReader _loader;
    PrioritizedGamedataReader _source;
    PullCallback _onFilePulled;
};

} // namespace kestrel::net
