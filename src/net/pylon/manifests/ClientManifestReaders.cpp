/*
 * Reads client manifests as raw bytes from the service, the device store or the packaged assets;
 * parsing and validation are left to the caller. The stored and packaged readers turn a missing
 * file into NotfoundException, with the cause attached.
 */
#include "net/pylon/manifests/ClientManifestReaders.h"

#include "net/pylon/PylonExceptions.h"
#include "net/pylon/PylonStorage.h"

namespace kestrel::net {
namespace {

/// A manifest lists services and links: a few kilobytes.
constexpr HttpLimits ManifestLimits{.Bytes = 256 << 10};

} // namespace

// A variant adds a path segment with its own slash: "beta" ends the address in
// "beta/manifest.json", and no variant leaves just "manifest.json".
Task<std::string> RemoteClientManifestReader::ReadClientManifest(ClientIdentifier identifier, CancellationToken token) {
    const std::string url =
        Format("https://{0}/v1.0/{1}/{2}/{3}/{4}/{5}manifest.json", _hostname, identifier.Game, identifier.Version,
               identifier.Platform, identifier.Secret, identifier.IsVariant() ? identifier.Variant + "/" : "");
    return _downloader->Download({url, identifier.Secret, ManifestLimits}, std::move(token));
}

// Game "g", version "1.2" and platform "ios" give "g.1.2.ios". Reads, writes and pruning must all
// use this form to meet the same file.
std::string StoredClientManifestReader::ManifestKey(const ClientIdentifier& identifier) {
    return Format("{0}.{1}.{2}", identifier.Game, identifier.Version, identifier.Platform);
}

Task<std::string> StoredClientManifestReader::ReadClientManifest(ClientIdentifier identifier, CancellationToken token) {
    try {
        co_return co_await ReadStoredBytes(_storage, ManifestKey(identifier), token);
    } catch (const FileNotFoundException&) {
        throw NotfoundException(Format("Stored client manifest not found: {0}", identifier), std::current_exception());
    }
}

Task<> StoredClientManifestReader::WriteClientManifest(ClientIdentifier identifier, std::string bytes,
                                                       CancellationToken token) {
    return _storage->WriteTransactional(ManifestKey(identifier), Convert::ToStream(std::move(bytes)), std::move(token));
}

Task<> StoredClientManifestReader::PruneClientManifests(std::vector<ClientIdentifier> keep, CancellationToken token) {
    std::vector<std::string> keys;
    std::ranges::transform(keep, std::back_inserter(keys), ManifestKey);
    return _storage->Prune(std::move(keys), std::move(token));
}

Task<std::string> PackagedClientsManifestReader::ReadClientManifest(ClientIdentifier identifier, CancellationToken) {
    try {
        // The same packaged file answers every identifier, which appears only in the error text.
        co_return Convert::ToBytes(_reader->ReadStream("manifest.json"));
    } catch (const IOException&) {
        throw NotfoundException(Format("Client manifest not found streaming assets: {0}", identifier),
                                std::current_exception());
    }
}

} // namespace kestrel::net
