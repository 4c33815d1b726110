/*
 * Drives the login at start-up and turns expected failures into answers that the game can act on.
 * LoadVerifyOrRegister loads the stored identity, has Verify confirm it by a token refresh, and
 * registers a new user when there is none or the backend has refused it. The work itself is done
 * by the login service behind _service, whose state decides the path. Two flags record what
 * happened to the user, and Reinitialize clears them.
 */
#include "account/auth/AuthService.h"

#include "account/auth/AuthExceptions.h"
#include "account/auth/DefaultAuthService.h"

namespace kestrel::account {
namespace {

constexpr std::string_view UserRefused =
    "Backend reported that our user was invalid, current user will be deleted and a new one will be registered";
constexpr std::string_view RefreshUnanswered =
    "Backend error while trying to refresh existing user, user is unverified";
constexpr std::string_view RegisterUnanswered =
    "Backend error while trying to register a new user, no user will be available";

} // namespace

// Without a service this is an invalid user in the state None.
AuthService::CurrentUser AuthService::GetUser() const {
    return _service ? CurrentUser{_service->User(), _service->State()} : CurrentUser();
}

void AuthService::Reinitialize(std::shared_ptr<IAuthService> authService) {
    _service = std::move(authService);
    // Both flags tell of the previous service's user.
    _isNewUser = false;
    _storedUserGone = false;
}

Task<AuthService::UserState> AuthService::LoadVerifyOrRegister(CancellationToken ct) {
    if (!_service) {
        throw InvalidOperationException("There is no login service");
    }
    try {
        co_await _service->Load(ct);
    } catch (const std::exception&) {
        // Nothing stored, or loaded already: the state says which.
    }
    if (_service->State() == AuthState::Verified) {
        co_return UserState::Verified;
    }
    // An empty result from Verify falls through to the unloading and registration below, the same
    // path as for a device with nothing stored.
    if (_service->State() == AuthState::Loaded) {
        if (const auto result = co_await Verify(ct)) {
            co_return *result;
        }
    }
    try {
        co_await _service->Unload(ct);
    } catch (const std::exception&) {
        // There was nothing left to unload.
    }
    co_return co_await RegisterNewUser(ct);
}

Task<std::optional<AuthService::UserState>> AuthService::Verify(CancellationToken ct) {
    // C++ forbids co_await inside a catch handler, so the handler just sets this flag and the
    // deletion waits until after the try block.
    bool unknownUser = false;
    try {
        co_await _service->RefreshIdentityToken(ct);
        co_return UserState::Verified;
    } catch (const InvalidRefreshTokenException& error) {
        WarnWithError(_log, UserRefused, error);
        co_return std::nullopt;
    } catch (const InvalidResponseException& error) {
        // A 403 is a refusal and replaces the user. A 503, 408 or 429, or a success with unusable
        // content, ends as Unverified and leaves the user in place.
        WarnWithError(_log, error.IsRefusal() ? UserRefused : RefreshUnanswered, error);
        if (error.IsRefusal()) {
            co_return std::nullopt;
        }
    } catch (const ParseException& error) {
        WarnWithError(_log, RefreshUnanswered, error);
    } catch (const net::NetworkException& error) {
        WarnWithError(_log, RefreshUnanswered, error);
    } catch (const InvalidUserException&) {
        // The backend holds no user for this identity (its data was deleted, say), so no later start could confirm
        // it: it is dropped below and a new user signed up, as on a first start. The login service has warned.
        unknownUser = true;
    } catch (const std::exception& error) {
        _log.Error("Unhandled error while refreshing the user, no user will be available");
        _log.Exception(error);
    }
    if (!unknownUser) {
        co_return UserState::Unverified;
    }
    // Set ahead of the deletion, so that it holds even if that fails.
    _storedUserGone = true;
    try {
        co_await _service->Delete(ct);
    } catch (const std::exception&) {
        // The registration replaces the file all the same.
    }
    co_return std::nullopt;
}

Task<AuthService::UserState> AuthService::RegisterNewUser(CancellationToken ct) {
    try {
        co_await _service->Register(ct);
        // Reached only when the registration succeeded; UserAttributionService reads it to report
        // a new registration.
        _isNewUser = true;
        co_return UserState::Verified;
    } catch (const net::NetworkException& error) {
        WarnWithError(_log, RegisterUnanswered, error);
    } catch (const InvalidResponseException& error) {
        WarnWithError(_log, RegisterUnanswered, error);
    } catch (const std::exception& error) {
        _log.Error("Unhandled error while registering a new user, no user will be available");
        _log.Exception(error);
    }
    co_return UserState::Unavailable;
}

// Needs a service. The caller is not told of the two failures caught here and has to ask GetUser
// for the outcome.
Task<> AuthService::Register(CancellationToken ct) {
    try {
        co_await _service->Register(ct);
    } catch (const InvalidResponseException&) {
        co_return;
    } catch (const net::NetworkException&) {
        co_return;
    }
}

// Needs a service. Of the four failures caught, only a refused refresh token leads on to the
// deletion below; the others return an empty string and keep the user.
Task<std::string> AuthService::GetTokenString(CancellationToken ct) {
    try {
        co_return (co_await _service->ProvideIdentityToken(ct)).Token;
    } catch (const InvalidRefreshTokenException&) {
        _log.Error("Identity token provision failed, invalid refresh token. Deleting user.");
    } catch (const InvalidUserException&) {
        co_return "";
    } catch (const IdentityNotAvailableException&) {
        co_return "";
    } catch (const net::NetworkException&) {
        co_return "";
    }
    // Stands outside the handler because it awaits; an exception from it reaches the caller.
    co_await _service->Delete(ct);
    co_return "";
}

} // namespace kestrel::account
