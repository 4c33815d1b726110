/*
 * Declares how the game obtains its client manifest from three sources. Load uses only the stored
 * and packaged ones, while Pull asks the remote one and then writes to the store, so the caller
 * decides when the network is used.
 */
#pragma once

#include "net/pylon/PylonDocuments.h"
#include "net/pylon/manifests/ClientManifestReaders.h"

namespace kestrel::net {

class IClientManifestManager {
public:
    virtual ~IClientManifestManager() = default;

    /// The stored manifest if there is a good one, else the packaged one.
    virtual Task<ClientManifest> Load(ClientIdentifier identifier, CancellationToken token) = 0;
    /// Downloads, validates and stores the manifest. A failure leaves the stored one as it was.
    virtual Task<ClientManifest> Pull(ClientIdentifier identifier, CancellationToken token) = 0;
    virtual Task<> Clear(CancellationToken token) = 0;
};

class DefaultClientManifestManager : public IClientManifestManager,
                                     public std::enable_shared_from_this<DefaultClientManifestManager> {
public:
    // The packaged and remote readers have the same type, so the compiler will not notice if they
    // are swapped.
    DefaultClientManifestManager(Log logger, std::shared_ptr<IClientManifestReadWriter> stored,
                                 std::shared_ptr<IClientManifestReader> builtin,
                                 std::shared_ptr<IClientManifestReader> remote)
        : _logger(std::move(logger)),
          _stored(std::move(stored)),
          _builtin(std::move(builtin)),
          _remote(std::move(remote)) {}

    Task<ClientManifest> Load(ClientIdentifier identifier, CancellationToken token) override;
    Task<ClientManifest> Pull(ClientIdentifier identifier, CancellationToken token) override;
    // An empty list keeps nothing, so this covers the stored manifests of all identifiers, not
    // just the current one.
    Task<> Clear(CancellationToken token) override { return _stored->PruneClientManifests({}, std::move(token)); }

private:
    // Empty when the copy is missing or unusable; cancellation throws instead.
    Task<std::optional<ClientManifest>> TryLoadStored(ClientIdentifier identifier, CancellationToken token);
    // Returns the raw bytes, which Pull both parses and stores.
    Task<std::string> PullAnyVersion(ClientIdentifier identifier, CancellationToken token);

    Log _logger;
    std::shared_ptr<IClientManifestReadWriter> _stored;
    std::shared_ptr<IClientManifestReader> _builtin;
    std::shared_ptr<IClientManifestReader> _remote;
};

} // namespace kestrel::net
