#pragma once

// The three places that game data comes from. Each checks the bytes against the digest asked for before it hands
// them out: the device store too, since its files lie open in the data folder.

#include "core/storage/AssetReader.h"
#include "core/storage/IStorage.h"
#include "net/pylon/HttpDownloader.h"
#include "net/pylon/PylonIdentifiers.h"

namespace kestrel::net {

enum class StreamType { LocalStorage, Packaged, Remote };

struct SourcedBytes {
    std::string Bytes;
    StreamType Source = StreamType::LocalStorage;
};

class IGamedataReader {
public:
    virtual ~IGamedataReader() = default;

    virtual Task<SourcedBytes> ReadManifest(GamedataIdentifier identifier, CancellationToken token) = 0;
    virtual Task<SourcedBytes> ReadObject(GamedataObjectIdentifier identifier, CancellationToken token) = 0;
};

class IGamedataReadWritePruner : public IGamedataReader {
public:
    virtual Task<> WriteManifest(GamedataIdentifier identifier, std::string data, CancellationToken token) = 0;
    virtual Task<> WriteObject(GamedataObjectIdentifier identifier, std::string data, CancellationToken token) = 0;
    virtual Task<> PruneManifests(std::vector<GamedataIdentifier> keep, CancellationToken token) = 0;
    virtual Task<> PruneObjects(std::vector<GamedataObjectIdentifier> keep, CancellationToken token) = 0;
};

class IGamedataReaderStatic : public IGamedataReader {
public:
    /// The key of the set that ships with the game.
    virtual Task<std::string> ReadManifestKey(CancellationToken token) = 0;
};

class RemoteGamedataReader : public IGamedataReader {
public:
    RemoteGamedataReader(std::shared_ptr<IDownloader> downloader, std::string hostname)
        : _downloader(std::move(downloader)), _hostname(std::move(hostname)) {}

    Task<SourcedBytes> ReadManifest(GamedataIdentifier identifier, CancellationToken token) override;
    Task<SourcedBytes> ReadObject(GamedataObjectIdentifier identifier, CancellationToken token) override;

private:
    std::shared_ptr<IDownloader> _downloader;
    std::string _hostname;
};

/// A stored copy is handed out only while its bytes match its digest: a manifest's is the key of its set, a
/// document's the one that the manifest lists. One that does not fails with ValidationException.
class StoredGamedataReadWriter : public IGamedataReadWritePruner {
public:
    StoredGamedataReadWriter(std::shared_ptr<IStorage> manifests, std::shared_ptr<IStorage> objects)
        : _manifests(std::move(manifests)), _objects(std::move(objects)) {}

    [[nodiscard]] static std::string ObjectKey(const GamedataObjectIdentifier& identifier);

    Task<SourcedBytes> ReadManifest(GamedataIdentifier identifier, CancellationToken token) override;
    Task<SourcedBytes> ReadObject(GamedataObjectIdentifier identifier, CancellationToken token) override;
    Task<> WriteManifest(GamedataIdentifier identifier, std::string data, CancellationToken token) override;
    Task<> WriteObject(GamedataObjectIdentifier identifier, std::string data, CancellationToken token) override;
    Task<> PruneManifests(std::vector<GamedataIdentifier> keep, CancellationToken token) override;
    Task<> PruneObjects(std::vector<GamedataObjectIdentifier> keep, CancellationToken token) override;

private:
    std::shared_ptr<IStorage> _manifests;
    std::shared_ptr<IStorage> _objects;
};

/// A packaged file whose digest is not the one asked for counts as absent.
class PackagedGamedataReader : public IGamedataReaderStatic,
                               public std::enable_shared_from_this<PackagedGamedataReader> {
public:
    PackagedGamedataReader(Log logger, std::shared_ptr<IAssetReader> reader)
        : _logger(std::move(logger)), _reader(std::move(reader)) {}

    Task<SourcedBytes> ReadManifest(GamedataIdentifier identifier, CancellationToken token) override;
    Task<SourcedBytes> ReadObject(GamedataObjectIdentifier identifier, CancellationToken token) override;
    Task<std::string> ReadManifestKey(CancellationToken token) override;

private:
    struct HashedFile {
        std::string Bytes;
        std::string Key; ///< Empty when the file could not be read.
    };

    /// All callers share the one read.
    Task<HashedFile> Manifest();
    Task<HashedFile> LoadManifest();
    Task<HashedFile> ReadAndHash(std::string path, CancellationToken token);

    Log _logger;
    std::shared_ptr<IAssetReader> _reader;
    Task<HashedFile> _manifest;
};

/// Asks its readers in order. Any failure moves on to the next. The one passed on is the first that is more than a
/// missing copy, else that of the last.
class PrioritizedGamedataReader : public IGamedataReader {
public:
    explicit PrioritizedGamedataReader(std::vector<std::shared_ptr<IGamedataReader>> readers)
        : _readers(std::move(readers)) {}

    Task<SourcedBytes> ReadManifest(GamedataIdentifier identifier, CancellationToken token) override;
    Task<SourcedBytes> ReadObject(GamedataObjectIdentifier identifier, CancellationToken token) override;

private:
    std::vector<std::shared_ptr<IGamedataReader>> _readers;
};

} // namespace kestrel::net
