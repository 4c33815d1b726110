/*
 * Hands a valid user's id and consent to the attribution manager, and keeps the uninstall token
 * here so that it can be read back even while the manager is not initialized.
 */
#include "account/UserAttributionService.h"

#include "analytics/attribution/UserAttributionManager.h"
#include "engine/base/Runtime.h"

namespace kestrel::account {

void UserAttributionService::Init() {
    const AuthUser user = _authService.GetUser().User;
    if (!user.IsValid()) {
        return;
    }
    auto& manager = PerGame<analytics::UserAttributionManager>();
    manager.Initialize(_log, {user.ID, _consentService.ConsentGiven()});
    // A new user reports both events, the registration first.
    if (_authService.IsNewUser()) {
        manager.TrackCompleteRegistration();
    }
    manager.TrackLogin();
}

void UserAttributionService::SetUninstallToken(const std::string& uninstallToken) {
    _uninstallToken = uninstallToken;
    if (auto& manager = PerGame<analytics::UserAttributionManager>(); manager.IsInitialized()) {
        manager.SetUninstallToken(uninstallToken);
    }
}

} // namespace kestrel::account
