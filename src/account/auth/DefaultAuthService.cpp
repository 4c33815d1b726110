/*
 * Holds the player's identity in memory and moves it between three states: none, loaded from the
 * device, and verified by the backend. Load, registration and login start from the empty state,
 * while refreshing and linking need an identity to be held. Answers of the backend pass through
 * EnterVerified, which updates memory, analytics and storage together. A rejected refresh token
 * empties the memory but leaves the stored file alone. The builders at the end assemble clock,
 * storage layers and backend into a service.
 */
#include "account/auth/DefaultAuthService.h"

#include "account/auth/AuthExceptions.h"
#include "analytics/AnalyticsWrapper.h"
#include "engine/base/Format.h"
#include "net/http/HttpRequester.h"

namespace kestrel::account {
namespace {

// True when the error is one of `Kinds` or derives from one: a pointer cast that does not fit
// gives null, and the fold joins the results with "or". It lets one handler sort several kinds
// without a catch block for each.
template <class... Kinds>
bool IsA(const std::exception& error) {
    return (dynamic_cast<const Kinds*>(&error) || ...);
}

/// Only a registration or a login may change whose identity the device holds: an answer to anything else that names
/// another user would hand this player's account, or the refresh token that proves it, to someone else's.
void RequireSameUser(const AuthUser& stored, const AuthUser& answered, std::string_view operation) {
    // A stored identity may have a refresh token but no valid user, since Load accepts that. There
    // is nothing to compare then, and the user in the answer is taken over.
    if (stored.IsValid() && answered.ID != stored.ID) {
        throw InvalidResponseException(Format("The answer to {0} names another user than the stored one", operation));
    }
}

} // namespace

void WarnWithError(const Log& log, std::string_view message, const std::exception& error) {
    log.Warning(message);
    log.WarningFormat("-- message: {0}", error);
}

// Members are initialized in the order of their declaration, so `_backend` is already set when
// `_formerBackend` asks it for its origin; the parameter `backend` has been moved from by then. A
// margin of zero or less is replaced by DefaultMargin.
DefaultAuthService::DefaultAuthService(Log log, std::shared_ptr<IAuthClock> clock,
                                       std::shared_ptr<IAuthStorage> storage, std::shared_ptr<IAuthBackend> backend,
                                       TimeSpan identityTTLMargin, std::string formerBackend)
    : _log(std::move(log)),
      _clock(std::move(clock)),
      _backend(std::move(backend)),
      _storage(std::move(storage)),
      _identityTTLMargin(identityTTLMargin > TimeSpan::Zero() ? identityTTLMargin : DefaultMargin),
      _formerBackend(formerBackend.empty() ? _backend->Origin() : std::move(formerBackend)) {}

Task<> DefaultAuthService::Load(CancellationToken ct) {
    RequireNoIdentity("Identity is already loaded");
    AuthStoredIdentity stored = co_await _storage->FetchIdentity(ct);
    // Either part is enough to go on: a refresh token without a user, or a user without a refresh
    // token. The load fails when both are invalid.
    if (!stored.RefreshToken.IsValid() && !stored.User.IsValid()) {
        throw IdentityNotAvailableException("Failed to load stored identity, please register");
    }
    // Its tokens prove the player to the backend that issued them, and to no other: the one of this start gets a new
    // registration instead, which then replaces the file.
    if (const std::string issuer = stored.Backend.empty() ? _formerBackend : stored.Backend;
        issuer != _backend->Origin()) {
        _log.WarningFormat("The stored login was issued by {0}, not by this start's backend {1}: signing up there anew",
                           issuer, _backend->Origin());
        // The state is still None here and the file untouched, so the caller can go straight on to
        // Register, which would refuse to run if an identity were held.
        throw IdentityNotAvailableException("The stored identity is of another backend, please register");
    }
    // Set after the checks, so that a failed load leaves the service empty. The tokens have not
    // been shown to the backend yet; the first successful refresh turns Loaded into Verified.
    _state = AuthState::Loaded;
    _identity = std::move(stored);
}

Task<> DefaultAuthService::Unload(CancellationToken) {
    if (_state == AuthState::None) {
        throw IdentityNotAvailableException("No identity loaded");
    }
    EnterNone();
    return CompletedTask();
}

Task<> DefaultAuthService::Delete(CancellationToken ct) {
    // Memory is emptied first, so the identity is gone from this launch even if clearing the
    // storage fails. Unlike Unload, this also works when nothing is loaded.
    EnterNone();
    return _storage->Clear(std::move(ct));
}

Task<> DefaultAuthService::Register(CancellationToken ct) {
    RequireNoIdentity("Unable to register while an identity is loaded, please clear or delete first");
    try {
        // Awaited inside the try block so that a failure of the request or of the write reaches
        // the handler below.
        co_await EnterVerified(co_await _backend->Register(ct), ct);
    } catch (const std::exception& error) {
        WarnWithError(_log, "Error while registering new user", error);
        throw;
    }
}

Task<> DefaultAuthService::LoginWithProvider(AuthProviderCredentials credentials, CancellationToken ct) {
    RequireNoIdentity("Unable to login while an identity is loaded, please clear or delete first");
    try {
        // The handlers are tried from top to bottom, so the specific ones must stay above
        // std::exception. Refused provider credentials are passed on without a warning.
        co_await EnterVerified(co_await _backend->Login(credentials, ct), ct);
    } catch (const ProviderCredentialsException&) {
        EnterNone();
        throw;
    } catch (const InvalidUserException& error) {
        WarnWithError(_log, "Backend reported no valid user for these credentials", error);
        EnterNone();
        throw;
    } catch (const std::exception& error) {
        WarnWithError(_log, "Error logging in with provider", error);
        throw;
    }
}

Task<> DefaultAuthService::ConnectProvider(AuthProviderCredentials credentials, CancellationToken ct) {
    // Stands outside the try block because RefreshIdentityToken logs its own failures; inside,
    // they would be logged a second time as a failure to connect.
    const AuthIdentityToken token = co_await ProvideIdentityToken(ct);
    try {
        co_await EnterRelinked(co_await _backend->Connect(token, credentials, ct), ct);
    } catch (const std::exception& error) {
        // Even a rejected identity token leaves the held identity in place here; dropping it is
        // left to RefreshIdentityToken, when the refresh token is refused. The three provider
        // exceptions in the last test are rethrown without a warning.
        if (IsA<InvalidIdentityTokenException>(error)) {
            WarnWithError(_log, "Backend reported our identity token invalid", error);
        } else if (IsA<InvalidUserException>(error)) {
            WarnWithError(_log, "Backend reported our identity token is associated with an invalid user", error);
        } else if (!IsA<ProviderCredentialsException, ProviderAlreadyLinkedException, ProviderConflictException>(
                       error)) {
            WarnWithError(_log, "Error while connecting provider", error);
        }
        throw;
    }
}

Task<> DefaultAuthService::DisconnectProvider(AuthProvider provider, CancellationToken ct) {
    const AuthIdentityToken token = co_await ProvideIdentityToken(ct);
    try {
        // The answer takes the same path as after connecting, so the user is compared and the
        // refresh token kept.
        co_await EnterRelinked(co_await _backend->Disconnect(token, provider, ct), ct);
    } catch (const std::exception& error) {
        if (IsA<InvalidIdentityTokenException>(error)) {
            WarnWithError(_log, "Backend reported our identity token invalid", error);
        } else if (IsA<ProviderNotLinkedException>(error)) {
            WarnWithError(_log, "Backend reported that the user was not linked", error);
        } else {
            WarnWithError(_log, "Error while disconnecting provider", error);
        }
        throw;
    }
}

Task<AuthIdentityToken> DefaultAuthService::ProvideIdentityToken(CancellationToken ct) {
    RequireIdentity();
    // Moving the clock back by the margin extends the life of a token. With a margin of 10
    // seconds, one that expires at 12:00:00 is still handed out at 12:00:09, because it is tested
    // against 11:59:59; at 12:00:11 it is refreshed.
    if (!_identity.IdentityToken.IsValidAndNotExpiredAt(_clock->NowUTC() - _identityTTLMargin)) {
        co_return co_await RefreshIdentityToken(ct);
    }
    co_await Yield();
    co_return _identity.IdentityToken;
}

Task<AuthIdentityToken> DefaultAuthService::RefreshIdentityToken(CancellationToken ct) {
    RequireIdentity();
    try {
        const AuthStoredIdentity refreshed = co_await _backend->Refresh(_identity.RefreshToken, ct);
        // Must come before EnterVerified, which would overwrite both the memory and the stored
        // file with the other user's identity.
        RequireSameUser(_identity.User, refreshed.User, "the refresh");
        co_await EnterVerified(refreshed, ct);
        co_return refreshed.IdentityToken;
    } catch (const InvalidRefreshTokenException& error) {
        WarnWithError(_log, "Backend reported our stored refresh token to be invalid", error);
        // Empties the memory so that later calls fail at RequireIdentity instead of sending the
        // refused token again. The file stays, so a later Load can bring the same token back.
        EnterNone();
        throw;
    } catch (const InvalidUserException& error) {
        WarnWithError(_log, "Backend reported our stored refresh token to be associated with an invalid user", error);
        EnterNone();
        throw;
    } catch (const std::exception& error) {
        // Other failures, such as a lost connection, keep the identity, so a later call can try
        // the refresh again.
        WarnWithError(_log, "Error while refreshing identity", error);
        throw;
    }
}

void DefaultAuthService::EnterNone() {
    _state = AuthState::None;
    _identity = AuthStoredIdentity::Invalid();
}

// Memory changes before the write starts, so when the write fails the new identity is still held
// as Verified while the caller gets the exception. `identity` is moved from last, after its user
// ID has been read.
Task<> DefaultAuthService::EnterVerified(AuthStoredIdentity identity, CancellationToken ct) {
    _state = AuthState::Verified;
    _identity = identity;
    analytics::AnalyticsWrapper::UpdateUserBackendID(identity.User.ID);
    return _storage->StoreIdentity(std::move(identity), std::move(ct));
}

Task<> DefaultAuthService::EnterRelinked(AuthStoredIdentity identity, CancellationToken ct) {
    // Unloaded while the request ran: storing the answer would replace the stored refresh token by an empty one.
    RequireIdentity();
    RequireSameUser(_identity.User, identity.User, "a link of a provider");
    // EnterVerified stores the identity as a whole, so the held refresh token has to be put into
    // the answer before that call.
    identity.RefreshToken = _identity.RefreshToken;
    return EnterVerified(std::move(identity), std::move(ct));
}

void DefaultAuthService::RequireIdentity() const {
    if (_state == AuthState::None) {
        throw IdentityNotAvailableException("No identity available, please load or register first");
    }
}

void DefaultAuthService::RequireNoIdentity(const char* complaint) const {
    if (_state != AuthState::None) {
        throw IdentityAlreadyLoadedException(complaint);
    }
}

std::shared_ptr<IAuthBackend> HttpBackendBuilder::Build(const Log& logger, std::shared_ptr<IAuthClock> clock) const {
    if (Endpoint.IsEmpty()) {
        throw ArgumentException("Invalid endpoint uri in HttpBackendBuilder, please specify a valid URI");
    }
    if (Version.empty()) {
        throw ArgumentException("Invalid endpoint uri in HttpBackendBuilder, please specify a valid version");
    }
    // A requester set by the caller is shared with the backend; otherwise the backend gets one of
    // its own.
    return std::make_shared<HttpBackend>(
        std::move(clock), Requester ? Requester : std::make_shared<net::HttpRequester>(logger), Endpoint, Version);
}

std::shared_ptr<DefaultAuthService>
DefaultAuthServiceBuilder::Build(Log logger,
                                 const std::function<void(DefaultAuthServiceBuilder&)>& withServiceBuilder) {
    DefaultAuthServiceBuilder builder;
    builder.Logger = std::move(logger);
    // The callback runs after the logger is set and before anything is built, so it can change
    // every public setting, the logger included.
    withServiceBuilder(builder);
    return builder.Build();
}

std::shared_ptr<DefaultAuthService> DefaultAuthServiceBuilder::Build() const {
    const auto clock = std::make_shared<WallClock>();
    std::shared_ptr<IAuthStorage> storage = _storageBuilder.Build(Logger);
    if (StorageBuilderForMigration) {
        storage = std::make_shared<AuthMigratingStorage>(storage, StorageBuilderForMigration->Build(Logger));
    }
    if (WithStorageCacheEnabled) {
        // The cache goes on the outside so that it also keeps what the older storage supplied; the
        // search through both storages then runs once.
        storage = std::make_shared<AuthCachingStorage>(storage);
    }
    const auto backend = _backendBuilder ? _backendBuilder->Build(Logger, clock) : std::make_shared<NullBackend>();
    // The constructor would quietly replace such a margin by its default; here it is reported as a
    // mistake in the configuration.
    if (RefreshIdentityMargin <= TimeSpan::Zero()) {
        throw ArgumentException(
            "Invalid RefreshIdentityMargin in DefaultAuthServiceBuilder, please specificy a non zero "
            "or negative value");
    }
    return std::make_shared<DefaultAuthService>(Logger, clock, storage, backend, RefreshIdentityMargin,
                                                FormerBackend ? FormerBackend->Resolve("/").ToString() : "");
}

} // namespace kestrel::account
