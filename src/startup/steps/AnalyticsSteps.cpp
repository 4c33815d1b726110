/*
 * Ties analytics to the player during start-up: common event parameters, install attribution and
 * an opening inventory event. The steps share no state of their own and read what they need from
 * the container, so auth, consent, game data, network and profile analytics have to be bound
 * first. Attribution is bound at once, while its push token is fetched by a detached coroutine
 * once Firebase has reported its status.
 */
#include "startup/steps/AnalyticsSteps.h"

#include "account/UserAttributionService.h"
#include "ads/consent/ConsentService.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/crash/FirebaseApplication.h"
#include "analytics/events/GameEvents.h"
#include "engine/base/Runtime.h"
#include "gamedata/GamedataService.h"
#include "net/connection/NetworkService.h"
#include "run/analytics/ProfileAnalyticsService.h"

namespace kestrel::startup {

using namespace analytics;

namespace {

// Takes its arguments by value because it can outlive both the step and the callback that starts
// it: the coroutine frame then holds its own shares of the services.
Task<> FetchUninstallToken(DependencyStatus status, std::shared_ptr<IUserAttributionService> attribution,
                           std::shared_ptr<net::NetworkService> network, TimeSpan patience, BootstrapContext context) {
    if (status != DependencyStatus::Available) {
        context.Log().ErrorFormat("Failed to get uninstall token for user attribution. Firebase status: {0}", status);
        co_return;
    }
    std::string token;
    if (network->IsOnline()) {
        // Ends the wait when start-up is cancelled or when patience has run out, whichever comes
        // first.
        const CancellationSource deadline = CancellationSource::Linked({context.Token()});
        deadline.CancelAfter(patience);
        try {
            token = co_await WithCancellation(PerGame<VendorSdks>().CrashReports->RequestPushToken(), deadline.Token());
        } catch (const std::exception&) {
            context.Log().Error("Failed to get uninstall token for user attribution");
            context.Log().Exception(InnermostCause(std::current_exception()));
        }
    }
    // Offline or after a failed request the token is still empty and is handed over as such; only
    // an unavailable Firebase returns before this call.
    attribution->SetUninstallToken(token);
}

} // namespace

Task<> AnalyticsBootstrapper::Execute(BootstrapContext) {
    const account::AuthUser user = _container.Get<account::AuthService>().GetUser().User;
    // Without a valid user the common parameters are skipped as well, and the step still ends
    // normally.
    if (!user.IsValid()) {
        _log.Error("User from Auth service is invalid, skipping the call to SetBackendID");
        co_return;
    }
    AnalyticsManager::SetBackendID(user.ID);
    AnalyticsPostEventHelper::SetEventsCommonParams(
        ProjectCommonGroupParameters().SetGameDataVersion(_container.Get<GamedataService>().Details().Version));
}

Task<> UserAttributionBootstrapper::Execute(BootstrapContext context) {
    const auto attribution = std::make_shared<account::UserAttributionService>(
        _log, _container.Get<ads::ConsentService>(), _container.Get<account::AuthService>());
    _container.RegisterFromInstance<IUserAttributionService>(attribution);
    attribution->Init();
    FirebaseApplication::ExecuteAfterInit([attribution, network = _container.Resolve<net::NetworkService>(),
                                           patience = _tokenDeadline, context](DependencyStatus status) {
        FetchUninstallToken(status, attribution, network, patience, context).Forget();
    });
    co_return;
}

Task<> AnalyticsMandatoryEventsBootstrapper::Execute(BootstrapContext) {
    try {
        _container.Get<run::ProfileAnalyticsService>().PostEconomyInventoryEvent();
    } catch (const std::exception& error) {
        _log.Error("There was an error while trying to post Analytics [ecn_inventory] event");
        _log.Exception(error);
    }
    co_return;
}

} // namespace kestrel::startup
