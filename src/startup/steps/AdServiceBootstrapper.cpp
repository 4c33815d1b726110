/*
 * Starts ads for the current user with the age and consent on record and binds the result as
 * IAdService, so consent and auth have to be bound before this step runs.
 */
#include "startup/steps/AdServiceBootstrapper.h"

#include "account/auth/AuthService.h"
#include "ads/consent/ConsentService.h"
#include "ads/service/AdService.h"

namespace kestrel::startup {

Task<> AdServiceBootstrapper::Execute(BootstrapContext) {
    const auto& consent = _container.Get<ads::ConsentService>();
    const std::string userId = _container.Get<account::AuthService>().GetUser().User.ID;
    try {
        const auto service = std::make_shared<ads::AdService>(_container.Get<ads::IAdAudioController>());
        service->Initialize(userId, consent.Age(), consent.ConsentGiven(), _adPlacementConfig, _log);
        // Bound only once Initialize has returned, so a refused start leaves the binding free for
        // the substitute.
        _container.RegisterFromInstance<ads::IAdService>(service);
    } catch (const ads::AdManagerInitException&) {
        _container.RegisterFromInstance<ads::IAdService>(std::make_shared<ads::NullAdService>(_adPlacementConfig));
    }
    return CompletedTask();
}

} // namespace kestrel::startup
