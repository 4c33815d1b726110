/*
 * Reads single settings out of a client manifest and runs the update at start-up. The update has
 * two halves: the manifest comes first, and its answer decides whether game data is staged and
 * applied at all. Each half reports through its own signal, and a failure is logged and becomes
 * false there.
 */
#include "net/pylon/PylonHelpers.h"

#include "engine/base/TypeName.h"

namespace kestrel::net {
namespace {

Uri AddressOr(const std::string* text, Uri fallback) {
    // Two ways lead to the fallback: a null pointer from Find, and a text that TryParse gives no
    // value for.
    return text ? Uri::TryParse(*text).value_or(std::move(fallback)) : fallback;
}

void WarnOfFailure(const Log& log, std::string_view headline, const std::exception& error) {
    log.Warning(headline);
    // The error arrives by reference, so typeid names the type that was thrown, not
    // std::exception.
    log.WarningFormat(" - Type: {0}", TypeName(typeid(error)));
    log.WarningFormat(" - Message: {0}", error);
}

} // namespace

Uri PylonExtensions::GetServiceURI(const ClientManifest& manifest, std::string_view key, Uri fallback) {
    return AddressOr(manifest.Services.Find(key), std::move(fallback));
}

std::string PylonExtensions::GetMetadata(const ClientManifest& manifest, std::string_view key, std::string fallback) {
    const std::string* text = manifest.Metadata.Find(key);
    return text ? *text : fallback;
}

Uri PylonExtensions::GetMetadataURI(const ClientManifest& manifest, std::string_view key, Uri fallback) {
    return AddressOr(manifest.Metadata.Find(key), std::move(fallback));
}

Task<> PylonUpdateHelper::UpdateClientManifestAndGamedata(Log log, std::shared_ptr<IPylonService> pylon,
                                                          TaskCompletionSource<bool> manifestReady,
                                                          TaskCompletionSource<bool> gamedataReady,
                                                          CancellationToken token) {
    log.Info("Beginning pylon update");
    log.Info("Updating client manifest");
    bool updatePending = false;
    try {
        updatePending = (co_await pylon->UpdateManifest(token)).UpdatePending;
    } catch (const std::exception& error) {
        WarnOfFailure(log, "Error while updating pylon manifest, stopping further updates", error);
        manifestReady.TrySetResult(false);
        // The second half is never reached from here, so its signal must be completed too, or
        // whoever awaits it would go on waiting.
        gamedataReady.TrySetResult(false);
        co_return;
    }
    log.Info("Client manifest updated");
    manifestReady.TrySetResult(true);

    if (!updatePending) {
        log.Info("No gamedata update available");
        // Nothing to fetch counts as success: true here does not mean that new data was applied.
        gamedataReady.TrySetResult(true);
        co_return;
    }
    log.Info("Updating gamedata");
    try {
        // If staging throws, applying is skipped, and the outcome is manifestReady true with
        // gamedataReady false.
        co_await pylon->StageGamedataUpdate(token);
        co_await pylon->ApplyGamedataUpdate(token);
    } catch (const std::exception& error) {
        WarnOfFailure(log, "Error while updating pylon gamedata", error);
        gamedataReady.TrySetResult(false);
        co_return;
    }
    log.Info("Gamedata updated");
    gamedataReady.TrySetResult(true);
}

} // namespace kestrel::net
