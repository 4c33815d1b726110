/*
 * Supplies the parsed client manifest. Load takes the stored copy and falls back to the packaged
 * one; Pull downloads a new one and stores it for later loads.
 */
#include "net/pylon/manifests/DefaultClientManifestManager.h"

#include "net/pylon/PylonJson.h"
#include "net/pylon/manifests/ClientManifestReaders.h"

namespace kestrel::net {

Task<ClientManifest> DefaultClientManifestManager::Load(ClientIdentifier identifier, CancellationToken token) {
    if (auto stored = co_await TryLoadStored(identifier, token)) {
        co_return std::move(*stored);
    }
    try {
        // The last source, so its failure is logged and passed on.
        co_return Validated::Deserialize<ClientManifest>(co_await _builtin->ReadClientManifest(identifier, token));
    } catch (const std::exception& error) {
        _logger.ErrorFormat("Failed loading client manifest for this {0} due to {1}", identifier, error);
        throw;
    }
}

Task<std::optional<ClientManifest>> DefaultClientManifestManager::TryLoadStored(ClientIdentifier identifier,
                                                                                CancellationToken token) {
    const Task<std::string> read = _stored->ReadClientManifest(identifier, token);
    co_await read.Done();
    // Checked before the result is examined, so a cancelled load ends here instead of passing for
    // an unusable copy and falling back to the packaged one.
    token.ThrowIfCancellationRequested();
    // None stored is how a first start begins; one that cannot be read or used is said, by the name of its file.
    try {
        // A failed read is thrown again by Result, inside the try, so reading and parsing errors
        // share the handlers.
        co_return Validated::Deserialize<ClientManifest>(read.Result());
    } catch (const NotfoundException&) {
    } catch (const std::exception& error) {
        _logger.WarningFormat("Stored client manifest {0} is unusable due to {1}, loading the packaged one",
                              StoredClientManifestReader::ManifestKey(identifier), error);
    }
    co_return std::nullopt;
}

Task<ClientManifest> DefaultClientManifestManager::Pull(ClientIdentifier identifier, CancellationToken token) {
    // A failure is said once, by the update that it ends.
    const std::string bytes = co_await PullAnyVersion(identifier, token);
    // Must come before the write: bytes that fail validation then never replace the stored copy.
    ClientManifest manifest = Validated::Deserialize<ClientManifest>(bytes);
    co_await _stored->WriteClientManifest(identifier, bytes, token);
    co_return manifest;
}

// Only NotfoundException for the variant leads to a second request; other failures end the pull.
Task<std::string> DefaultClientManifestManager::PullAnyVersion(ClientIdentifier identifier, CancellationToken token) {
    if (identifier.IsVariant()) {
        try {
            co_return co_await _remote->ReadClientManifest(identifier, token);
        } catch (const NotfoundException&) {
            _logger.WarningFormat("Failed pulling client manifest with variant: {0}, will retry without variant",
                                  identifier.Variant);
        }
    }
    // Stands after the handler because C++ does not allow co_await inside a catch block.
    co_return co_await _remote->ReadClientManifest(identifier.WithoutVariant(), token);
}

} // namespace kestrel::net
