/*
 * Brings downloadable content up to date during start-up and preloads assets. The catalogue step
 * needs the meta environment, whose tag picks the content version; the size step asks the remote
 * content service to measure what is outstanding, and the forced download then asks the same
 * service which unlocked districts are still pending. Catalogue and size failures are logged and
 * passed over, whereas the forced download lets through any failure other than an unanswered
 * server. Preloading is split into a begin and a wait, so that other steps can run in between.
 */
#include "startup/steps/ContentSteps.h"
#include "startup/ContentOpening.h"

#include "core/build/BuildDetails.h"
#include "core/logging/Logs.h"
#include "engine/base/TypeName.h"
#include "net/connection/MetaEnvironment.h"
#include "net/content/CDN.h"
#include "net/content/Catalogs.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileService.h"
#include "run/track/themes/Districts.h"
#include "ui/screens/DownloadContentFlow.h"

namespace kestrel::startup {

Task<> BundlesContentBootstrapper::Execute(BootstrapContext context) {
    const std::string& tag = _container.Get<net::MetaEnvironment>().BundlesContentTag;
    // An empty tag means that the manifest named no content for this build, and the default
    // version is used.
    const std::string contentVersion = tag.empty() ? net::CDN::DefaultContentVersion : tag;
    const std::string buildId = _container.Get<BuildDetails>().Identifier.value_or("");
    const Log& log = context.Log();
    log.Info("Loaded Addressables Option...");
    log.Info(" - BuildID: " + buildId);
    log.Info(" - ContentVersion : " + contentVersion);
    try {
        co_await net::Catalogs::Update(buildId, contentVersion, context.Token(), Logs::Addressables());
    } catch (const std::exception& error) {
        log.Warning("Failed updating addressable catalogs, but proceeding with bootstrap:", error);
    }
}

Task<> RemoteContentUpdateBootstrapper::Execute(BootstrapContext context) {
    try {
        co_await _container.Get<net::IRemoteContentService>().UpdateDownloadSizeForAllContent();
    } catch (const std::exception& error) {
        context.Log().Error("Failed updating download size for remote content, remote content might not be available");
        context.Log().Exception(error);
    }
}

Task<> RemoteContentForceDownloadBootstrapper::Execute(BootstrapContext context) {
    auto& content = _container.Get<net::IRemoteContentService>();
    const auto& districts = _container.Get<profile::IProfileService>().PlayerProfile().DistrictProfile();
    std::vector<DataTag> missing;
    for (const run::DistrictModel& district : _container.Get<run::IDistrictDataProvider>().GetDistricts()) {
        // Both conditions have to hold. With district A unlocked and pending, B unlocked and
        // complete, and C locked and pending, only A is put on the list.
        if (districts.IsDistrictUnlocked(district.DataTag) && content.IsDownloadPending({district.DataTag})) {
            missing.push_back(district.DataTag);
        }
    }
    // Nothing to fetch, so the flow with its dialogs is not even created.
    if (missing.empty()) {
        co_return;
    }
    bool offline = false;
    const ui::DownloadContentFlow flow(content, _screenDialog, _screenProgress, context.Log());
    const Task<> download = flow.DownloadContent(false, missing, context.Token());
    // Waits for the end only; a failure surfaces at Result below, inside the try that sorts it.
    co_await download.Done();
    // The package holds every district's content, so a district whose download fails plays on that. What else ends
    // the download, a bundle of it refused among that, fails the step, which the boundary sets aside with why.
    try {
        download.Result();
    } catch (const net::NoContentServerException&) {
        context.Log().Warning("Error while Forcing Download of Content in Bootstrap: no content server answered, and "
                              "the districts play on the package's content");
        // C++ allows no co_await inside a catch handler, so the handler only sets this flag and
        // the offline dialog is shown after it.
        offline = true;
    }
    if (offline) {
        co_await flow.ShowOffline();
    }
}

Task<> BundlesBootstrapper::Execute(BootstrapContext context) {
    context.Log().Info("Initializing addressables");
    // Opened by the start before its steps, in a start of the game: then this does nothing.
    OpenBundles(PerGame<net::ContentBundles>());
    co_return;
}

// Only starts the loads and keeps their handles, without waiting. It has to run before
// WaitForCompletion, which would otherwise find no handles and finish at once.
Task<> AssetPreloadBootstrapper::Begin(BootstrapContext context) {
    context.Log().Info("Preloading references");
    context.Log().InfoFormat(" - Count: {0}", _references.size());
    for (const AssetRef& reference : _references) {
        _handles.push_back(PerGame<Assets>().LoadAsync(reference.Address));
    }
    co_return;
}

Task<> AssetPreloadBootstrapper::WaitForCompletion(BootstrapContext context) {
    const Log& log = context.Log();
    log.Info("Waiting for reference preloads to complete...");
    // Every load is waited for before any error is looked at, so one failed asset does not cut
    // short the wait for the rest.
    for (const AssetHandle& handle : _handles) {
        co_await handle.Done();
    }
    log.Info("References preloaded completed");
    for (const AssetHandle& handle : _handles) {
        try {
            if (handle.Error()) {
                // An exception_ptr cannot be inspected directly; rethrowing it gives the handler
                // the real type and message for the log. The loop then goes on with the next
                // handle.
                std::rethrow_exception(handle.Error());
            }
        } catch (const std::exception& error) {
            log.ErrorFormat("Failed to preload {0} ({1})", handle.Address(), TypeName(typeid(error)));
            log.Exception(error);
        }
    }
}

} // namespace kestrel::startup
