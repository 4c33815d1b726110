/*
 * Runs the start-up update in two steps, manifest and then game data, and turns each outcome into
 * a signal. The second step runs only if the manifest's answer says that an update is pending.
 * Failures end here: they become false, with a warning unless the exception's type says that it
 * was already logged.
 */
#include "net/pylon/PylonUpdateHelper.h"

#include "net/pylon/PylonExceptions.h"

namespace kestrel::net {

// The arguments are taken by value so that the coroutine keeps its own copies across each
// co_await.
Task<> PylonUpdateHelper::UpdateClientManifestAndGamedata(Log log, std::shared_ptr<IPylonService> pylon,
                                                          TaskCompletionSource<bool> manifestReady,
                                                          TaskCompletionSource<bool> gamedataReady,
                                                          CancellationToken token) {
    log.Info("Beginning pylon update");
    log.Info("Updating client manifest");
    bool updatePending = false;
    try {
        updatePending = (co_await pylon->UpdateManifest(token)).UpdatePending;
    } catch (const std::exception&) {
        // One fault, one line.
        log.Warning("Error while updating pylon manifest, stopping further updates: " +
                    FailureReason(std::current_exception()));
        manifestReady.TrySetResult(false);
        // Completed here as well, since no later line will run to release those who await the game
        // data.
        gamedataReady.TrySetResult(false);
        co_return;
    }
    log.Info("Client manifest updated");
    manifestReady.TrySetResult(true);

    if (!updatePending) {
        log.Info("No gamedata update available");
        gamedataReady.TrySetResult(true);
        co_return;
    }
    log.Info("Updating gamedata");
    // The first handler that matches wins, so the two specific types must stand before
    // std::exception, or their failures would be logged a second time.
    try {
        co_await pylon->StageGamedataUpdate(token);
        co_await pylon->ApplyGamedataUpdate(token);
    } catch (const GamedataRefusedException&) {
        // The refusal is its own one line, and so is a set that did not arrive.
        gamedataReady.TrySetResult(false);
        co_return;
    } catch (const GamedataNotArrivedException&) {
        gamedataReady.TrySetResult(false);
        co_return;
    } catch (const std::exception&) {
        log.Warning("Error while updating pylon gamedata: " + FailureReason(std::current_exception()));
        gamedataReady.TrySetResult(false);
        co_return;
    }
    log.Info("Gamedata updated");
    // Reached only when both staging and applying have finished without throwing.
    gamedataReady.TrySetResult(true);
}

} // namespace kestrel::net
