#pragma once

#include "account/auth/AuthRecords.h"

namespace kestrel::account {

KESTREL_EXCEPTION(AuthException, Exception);
KESTREL_EXCEPTION(ParseException, AuthException);
KESTREL_EXCEPTION(InvalidUserException, AuthException);
KESTREL_EXCEPTION(InvalidTokenException, AuthException);
KESTREL_EXCEPTION(InvalidRefreshTokenException, InvalidTokenException);
KESTREL_EXCEPTION(InvalidIdentityTokenException, InvalidTokenException);
KESTREL_EXCEPTION(IdentityNotAvailableException, AuthException);
KESTREL_EXCEPTION(IdentityAlreadyLoadedException, AuthException);

/// An unexpected status, or a success without a usable user or token.
class InvalidResponseException : public AuthException {
public:
    explicit InvalidResponseException(const std::string& message, int status = 200)
        : AuthException(message), _status(status) {}

    /// Whether the server judged the request itself, as opposed to being broken, busy or slow.
    [[nodiscard]] bool IsRefusal() const {
        return _status >= 400 && _status <= 499 && _status != 408 && _status != 429;
    }

private:
    int _status;
};

class ProviderException : public AuthException {
public:
    ProviderException(AuthProvider provider, const std::string& message)
        : AuthException(message), Provider(std::move(provider)) {}

    AuthProvider Provider;
};

KESTREL_EXCEPTION(ProviderCredentialsException, ProviderException);
/// The provider's account belongs to another user.
KESTREL_EXCEPTION(ProviderConflictException, ProviderException);
KESTREL_EXCEPTION(ProviderAlreadyLinkedException, ProviderException);
KESTREL_EXCEPTION(ProviderNotLinkedException, ProviderException);

} // namespace kestrel::account
