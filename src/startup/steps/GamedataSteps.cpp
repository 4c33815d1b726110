/*
 * Sets up the service that delivers manifest and game data, refreshes both, and binds what the
 * rest of the game reads from them. PylonBootstrapper has to come first, since the other steps
 * fetch the service from the container. The update runs detached and reports through two signals,
 * while the environment and game data steps each await a signal before they load, whatever its
 * result. Game data is loaded and proven completely before any of it is bound, and a failed load
 * gets one more try if the last good start can drop the set.
 */
#include "startup/steps/GamedataSteps.h"

#include "analytics/AnalyticsWrapper.h"
#include "core/build/BuildDetails.h"
#include "core/logging/Logs.h"
#include "core/settings/Settings.h"
#include "economy/boxes/MysteryBoxes.h"
#include "economy/riders/RiderService.h"
#include "engine/base/Application.h"
#include "gamedata/Collection.h"
#include "gamedata/GamedataGate.h"
#include "gamedata/GamedataService.h"
#include "net/connection/MetaEnvironment.h"
#include "net/connection/NetworkService.h"
#include "net/http/HttpRequester.h"
#include "net/pylon/DefaultPylonBuilder.h"
#include "net/pylon/PylonExtensions.h"
#include "net/pylon/PylonUpdateHelper.h"
#include "startup/LastGoodStart.h"

namespace kestrel::startup {
namespace {

// Registers one member of the collection under its own type, without copying it. The aliasing
// shared_ptr points at the member but shares ownership of the whole collection, so a holder of
// just the shop document keeps the entire set alive. The type is deduced from the member pointer
// and serves as the key, so the members bound this way need distinct types.
template <class Document>
void BindDocument(DiContainer& container, const std::shared_ptr<Collection>& collection,
                  Document Collection::* member) {
    container.RegisterFromInstance<Document>(std::shared_ptr<Document>(collection, &(*collection.*member)));
}

void BindDocuments(DiContainer& container, const std::shared_ptr<Collection>& collection) {
    // The fold expression calls BindDocument once for each member pointer, in the order listed.
    const auto bind = [&](auto... members) { (BindDocument(container, collection, members), ...); };
    bind(&Collection::Perks, &Collection::Countries, &Collection::Ladders, &Collection::LevelProgression,
         &Collection::Shop, &Collection::Riders, &Collection::MysteryBoxCollection, &Collection::PlayerLadder,
         &Collection::BoardCollection, &Collection::SeasonPassGameData);
}

// Result of one complete load, kept together so that a failure on the way leaves the container
// untouched and the load can be repeated.
struct LoadedCollection {
    Details Identity;
    UsableGamedataSet Usable;
    std::shared_ptr<economy::IRiderService> Riders;
};

/// The set that the service picks, parsed on a worker thread, and what is built straight from it: all that may fail
/// for the set's sake, before anything is bound.
Task<LoadedCollection> LoadCollection(DiContainer* container, std::shared_ptr<LastGoodStart> lastGood,
                                      bool enableDebugging, CancellationToken token) {
    net::IPylonService* pylon = &container->Get<net::IPylonService>();
    net::LoadedGamedata loaded = co_await pylon->LoadGamedataWithMetaInformation(token);
    // Offers the chosen set, by version and key, to the record of the last good start. If that
    // refuses it, the service is asked to choose again, and the second choice is not offered.
    // Without a record, as on the retry after a failure, the first choice stands.
    if (lastGood &&
        !co_await lastGood->Accept(loaded.Origin, {loaded.Set.Manifest.Version, loaded.Set.Identifier.Key}, token)) {
        loaded = co_await pylon->LoadGamedataWithMetaInformation(token);
    }
    // Taken after a possible second load, so that the identity belongs to the set actually used,
    // and before parts of it are moved away below.
    Details details(loaded.Set.Manifest.Version, loaded.Set.Identifier.Key, loaded.Experiment, loaded.Origin);
    // Whichever way the set was chosen, nothing plays on it unless it has passed the gate. The service proved the set
    // that it chose on these very bytes, so it is proven once a start.
    UsableGamedataSet usable =
        loaded.Usable ? std::move(*loaded.Usable)
                      : co_await RunOnWorker([prove = container->Get<GamedataGate>().ProofNow(loaded.Origin),
                                              objects = std::move(loaded.Objects)] { return prove(objects); });
    const std::shared_ptr<Collection>& collection = usable.Data();
    // Built here but bound by the caller, so an exception from the constructor counts as a failed
    // load and can still lead to another set.
    auto riders = std::make_shared<economy::RiderService>(
        container->Get<profile::PlayerProfile>(), collection->Riders.Riders, container->Resolve<economy::IRiderNames>(),
        container->Get<IMetaEventBus>(), enableDebugging, collection->PlayerLadder.PlayerLadderSteps);
    co_return LoadedCollection{std::move(details), std::move(usable), std::move(riders)};
}

} // namespace

Task<> PylonBootstrapper::Execute(BootstrapContext context) {
    const auto settings = Settings::Fetch<net::DefaultPylonSettings>();
    // Encryption is forced on for Android whatever the settings say; other platforms keep the
    // configured value. This has to precede FromSettings, which is given these settings.
    if (PerGame<Application>().Platform == Platform::Android) {
        settings->UseEncryption = true;
    }
    // The service holds every set that it would pin or load to the gate, against the content as it lies then, and
    // hands on the set that passed it.
    const auto check = [gate = _container.Resolve<GamedataGate>()](GamedataOrigin origin) {
        return gate->ProofNow(origin);
    };
    // Its requests log nothing of their own: the service says each failure once, in a line that names the document
    // and what it costs.
    auto service = net::DefaultPylonBuilder::FromSettings(*settings, Logs::Pylon(),
                                                          std::make_shared<net::HttpRequester>(Log::Null), std::nullopt,
                                                          net::GamedataSources::All, net::GamedataStorage::Persistent,
                                                          {analytics::AnalyticsWrapper::PostGameData, check});
    const auto pylon = std::make_shared<net::DefaultPylonServiceWrapper>(std::move(service));
    _container.RegisterFromInstance<net::IPylonService>(pylon);
    // Runs with the service already bound and before this step ends, so steps that follow it load
    // only after the record has been opened.
    if (_lastGood) {
        co_await _lastGood->OpenGamedata(pylon, context.Token());
    }
}

Task<> PylonUpdateBootstrapper::Execute(BootstrapContext context) {
    // Offline the update helper is not started, so nobody else would complete the signals. Both
    // are set to false here, or the steps awaiting them would never go on.
    if (!_container.Get<net::NetworkService>().IsOnline()) {
        _signalManifest.TrySetResult(false);
        _signalGamedata.TrySetResult(false);
        context.Log().Warning("No internet connection available, skipping pylon update");
        co_return;
    }
    // The update stops when start-up is cancelled or when _deadline has passed, so a slow server
    // cannot hold up the waiting steps without limit.
    const CancellationSource deadline = CancellationSource::Linked({context.Token()});
    deadline.CancelAfter(_deadline);
    // Not awaited: the step ends at once, and the signals tell when manifest and game data are
    // ready.
    net::PylonUpdateHelper::UpdateClientManifestAndGamedata(context.Log(), _container.Resolve<net::IPylonService>(),
                                                            _signalManifest, _signalGamedata, deadline.Token())
        .Forget();
}

Task<> MetaEnvironmentBootstrapper::Execute(BootstrapContext context) {
    using net::PylonExtensions;
    // Only the completion matters, the value is ignored. After a failed or skipped update the step
    // goes on with whatever manifest the service can load.
    co_await _signal;
    const net::ClientManifest manifest = co_await _container.Get<net::IPylonService>().LoadManifest(context.Token());
    const Log& log = context.Log();
    log.Info("Loaded manifest...");
    log.Info(" - Game: " + manifest.Game);
    log.Info(" - Version: " + manifest.Version);
    log.Info(" - Platform: " + manifest.Platform);
    log.InfoFormat(" - Lifecycle: {0}", manifest.Lifecycle);

    const net::MetaSettings settings = net::MetaSettings::Fetch();
    const Uri fallback(settings.EndpointFallbackURL);
    log.Info("Loaded meta settings:");
    log.InfoFormat(" - Endpoint: {0}", settings.Endpoint);
    log.InfoFormat(" - EndpointURL: {0}", fallback);

    // Lends only its three links, as the values to fall back on; endpoint, backend address and
    // content tag come from the settings and the manifest.
    const net::MetaEnvironment usual = net::MetaEnvironment::Default();
    // The backend address is looked up in the manifest under the key of the configured endpoint,
    // with the fallback URL at hand, and ChooseBackend then has the last word on it.
    const net::MetaEnvironment environment{
        settings.Endpoint,
        settings.ChooseBackend(PylonExtensions::GetServiceURI(manifest, net::AsServiceKey(settings.Endpoint), fallback),
                               log),
        PylonExtensions::GetMetadataURI(manifest, "terms_url", usual.TermsOfServiceURL),
        PylonExtensions::GetMetadataURI(manifest, "privacy_url", usual.PrivacyPolicyURL),
        PylonExtensions::GetMetadataURI(manifest, "support_url", usual.SupportURL),
        manifest.GetBundlesContentTag(_container.Get<BuildDetails>().Identifier.value_or("")),
    };
    log.Info("Picked meta environment from manifest:");
    log.InfoFormat(" - Endpoint: {0}", environment.MetaEndpoint);
    log.InfoFormat(" - EndpointURL: {0}", environment.MetaEndpointURL);
    // From here on the environment can be fetched; the catalogue step and the data consent screen
    // depend on it, so they have to run later.
    _container.RegisterFromInstance<net::MetaEnvironment>(environment);
}

Task<> MetaGamedataBootstrapper::Execute(BootstrapContext context) {
    co_await _signal;
    net::IPylonService& pylon = _container.Get<net::IPylonService>();
    // A forced set is kept while online and dropped while offline, before the load, so that the
    // load below chooses without the override. If nothing is forced, nothing is cleared.
    if (!net::GamedataIdentifier::IsNullOrEmpty(pylon.GamedataForced()) &&
        !_container.Get<net::NetworkService>().IsOnline()) {
        co_await pylon.ClearOverride(context.Token());
    }
    std::optional<LoadedCollection> loaded;
    // The failure is carried out of the handler because DropGamedata has to be awaited, which C++
    // does not allow inside a catch.
    std::exception_ptr failure;
    try {
        loaded = co_await LoadCollection(&_container, _lastGood, _enableDebugging, context.Token());
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (failure) {
        // A cancelled load says nothing about the set.
        context.Token().ThrowIfCancellationRequested();
        // Without a record, or if it has nothing to drop, the original failure is rethrown and
        // fails the step. Nothing has been bound by then.
        if (!_lastGood || !co_await _lastGood->DropGamedata("load", context.Token())) {
            std::rethrow_exception(failure);
        }
        // The second try passes no record, so its set is not offered for acceptance again. It is
        // also the last: an exception here leaves the step.
        loaded = co_await LoadCollection(&_container, nullptr, _enableDebugging, context.Token());
    }
    // These are references into loaded, which therefore has to stay in place until the bindings
    // below are done.
    const Details& details = loaded->Identity;
    const UsableGamedataSet& usable = loaded->Usable;
    const std::shared_ptr<Collection>& collection = usable.Data();

    const Log& log = context.Log();
    log.Info("Loaded gamedata...");
    log.InfoFormat(" - Origin: {0}", details.Origin);
    log.Info(" - Version: " + details.Version);
    log.Info(" - Key: " + details.Key);
    log.InfoFormat(" - Experiment: {0}", details.Experiment);

    // Binding starts only now, when nothing about the set is left to load or prove. The instance
    // configured here is also the one behind the interface, and AnalyticsBootstrapper reads the
    // data version from GamedataService, so it has to run after this step.
    const auto service = _container.Resolve<GamedataService>();
    _container.RegisterFromInstance<IGamedataService>(service);
    service->Configure(details, usable);
    BindDocuments(_container, collection);
    _container.Register<economy::IMysteryBoxProvider>().To<economy::MysteryBoxProvider>().AsSingle();
    _container.RegisterFromInstance<economy::IRiderService>(loaded->Riders);
}

} // namespace kestrel::startup
