/*
 * Splits client manifest access into reading, which every source offers, and writing and pruning,
 * which only the device store does. The manager works through these interfaces and decides the
 * order of the sources itself.
 */
#pragma once

#include "core/storage/AssetReader.h"
#include "core/storage/IStorage.h"
#include "net/pylon/HttpDownloader.h"
#include "net/pylon/PylonIdentifiers.h"

namespace kestrel::net {

class IClientManifestReader {
public:
    virtual ~IClientManifestReader() = default;
    /// The manifest's bytes. Fails with NotfoundException when this source has none.
    virtual Task<std::string> ReadClientManifest(ClientIdentifier identifier, CancellationToken token) = 0;
};

// A separate type, so that a source that can only be read cannot be passed where a store is
// needed.
class IClientManifestReadWriter : public IClientManifestReader {
public:
    // The bytes are taken as given, so validate them before the call.
    virtual Task<> WriteClientManifest(ClientIdentifier identifier, std::string bytes, CancellationToken token) = 0;
    // Names what stays, not what goes: an empty list keeps nothing.
    virtual Task<> PruneClientManifests(std::vector<ClientIdentifier> keep, CancellationToken token) = 0;
};

class RemoteClientManifestReader : public IClientManifestReader {
public:
    RemoteClientManifestReader(std::shared_ptr<IDownloader> downloader, std::string hostname)
        : _downloader(std::move(downloader)), _hostname(std::move(hostname)) {}

    Task<std::string> ReadClientManifest(ClientIdentifier identifier, CancellationToken token) override;

private:
    std::shared_ptr<IDownloader> _downloader;
    // The bare host name: the reader puts the scheme before it and the path after it.
    std::string _hostname;
};

/// One file per game, version and platform, whatever the variant.
class StoredClientManifestReader : public IClientManifestReadWriter {
public:
    explicit StoredClientManifestReader(std::shared_ptr<IStorage> storage) : _storage(std::move(storage)) {}

    // Public so that messages elsewhere can name the file that a manifest is stored in.
    [[nodiscard]] static std::string ManifestKey(const ClientIdentifier& identifier);

    Task<std::string> ReadClientManifest(ClientIdentifier identifier, CancellationToken token) override;
    Task<> WriteClientManifest(ClientIdentifier identifier, std::string bytes, CancellationToken token) override;
    Task<> PruneClientManifests(std::vector<ClientIdentifier> keep, CancellationToken token) override;

private:
    std::shared_ptr<IStorage> _storage;
};

// Has one manifest to offer, whatever game, version or variant is asked for.
class PackagedClientsManifestReader : public IClientManifestReader {
public:
    explicit PackagedClientsManifestReader(std::shared_ptr<IAssetReader> reader) : _reader(std::move(reader)) {}

    Task<std::string> ReadClientManifest(ClientIdentifier identifier, CancellationToken token) override;

private:
    std::shared_ptr<IAssetReader> _reader;
};

} // namespace kestrel::net
