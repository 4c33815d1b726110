/*
 * Start-up steps for crash reports, the network connection and the social SDK. The network step
 * wires the listener's events to analytics, starts it, binds the network service and waits for a
 * connection check before logging the result. The social step only asks for initialization and
 * leaves the rest to a callback.
 */
#include "startup/steps/PlatformServiceSteps.h"

#include "analytics/AnalyticsWrapper.h"
#include "analytics/VendorSdks.h"
#include "analytics/crash/FirebaseCrashlytics.h"
#include "core/logging/Logs.h"
#include "engine/base/Enum.h"
#include "engine/base/Runtime.h"
#include "net/connection/NetworkConnectionListener.h"
#include "net/connection/NetworkService.h"

namespace kestrel::startup {

using analytics::AnalyticsWrapper;
using analytics::FirebaseCrashlytics;

Task<> FirebaseBootstrapper::Execute(BootstrapContext) {
    FirebaseCrashlytics::EnableCollection();
    FirebaseCrashlytics::EnableForwarding();
    co_return;
}

Task<> NetworkServiceBootstrapper::Execute(BootstrapContext context) {
    auto& listener = PerGame<net::NetworkConnectionListener>();
    // Both handlers are added before Initialize, so no ping or status reported from then on is
    // missed.
    listener.PingMeasured.Add(AnalyticsWrapper::UpdateNetworkPing);
    listener.StatusReported.Add(
        [](net::NetworkStatus status) { AnalyticsWrapper::UpdateNetworkStatus(EnumName(status)); });
    listener.Initialize(_container.Resolve<net::IHttpRequester>(), Logs::Network());

    const auto network = std::make_shared<net::NetworkService>(listener);
    // One object under two types, so users of the class and of the interface see the same
    // connection state.
    _container.RegisterFromInstance<net::NetworkService>(network);
    _container.RegisterFromInstance<net::INetworkService>(network);

    const Log& log = context.Log();
    log.Info("Checking network connection:");
    // The wait is limited by the deadline, 3 seconds by default, and the service is already bound
    // while it runs.
    co_await network->CheckConnection(_deadline, context.Token());
    log.Info("Network status:");
    log.InfoFormat(" - IsOnline: {0}", network->IsOnline());
    log.InfoFormat(" - NetworkStatus: {0}", network->NetworkStatus());
    log.InfoFormat(" - HasServerTime: {0}", network->HasServerTime());
    log.InfoFormat(" - ServerTime: {0}", network->ServerTime());
    FirebaseCrashlytics::SetCustomKey("network_status", EnumName(network->NetworkStatus()));
}

Task<> FacebookBootstrapper::Execute(BootstrapContext) {
    analytics::ISocialSdk* sdk = PerGame<analytics::VendorSdks>().Social.get();
    // Serves as callback and as direct call, so it checks the state again: initialization may have
    // ended without success, and a missing SDK lands here too.
    const auto activate = [sdk] {
        if (!sdk || !sdk->IsInitialized()) {
            Logs::Bootstrap().Error("Failed to Initialize the Facebook SDK");
            return;
        }
        sdk->ActivateApp();
        Logs::Bootstrap().Info("Facebook SDK initialized!");
    };
    // Only an SDK that is present but not yet initialized takes the callback. One already
    // initialized is activated at once, and a null one goes to the direct call, which logs the
    // error.
    if (sdk && !sdk->IsInitialized()) {
        sdk->Initialize(activate);
    } else {
        activate();
    }
    co_return;
}

} // namespace kestrel::startup
