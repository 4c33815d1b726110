#pragma once

#include "account/auth/AuthService.h"
#include "ads/consent/IPlayerConsent.h"
#include "analytics/attribution/IUserAttributionService.h"

namespace kestrel::account {

/// Starts install attribution for the signed-in user, under the consent that they gave.
class UserAttributionService : public analytics::IUserAttributionService {
public:
    UserAttributionService(Log log, ads::IPlayerConsent& consentService, AuthService& authService)
        : _log(std::move(log)), _consentService(consentService), _authService(authService) {}

    /// Does nothing without a user.
    void Init() override;
    [[nodiscard]] std::string GetUninstallToken() const override { return _uninstallToken; }
    void SetUninstallToken(const std::string& uninstallToken) override;

private:
    Log _log;
    ads::IPlayerConsent& _consentService;
    AuthService& _authService;
    std::string _uninstallToken;
};

} // namespace kestrel::account
