#pragma once

#include "account/auth/AuthBackend.h"
#include "account/auth/AuthStorage.h"
#include "account/auth/IAuthService.h"

namespace kestrel::account {

/// Every identity that the backend confirms is stored at once. One that it rejects is dropped from memory only.
class DefaultAuthService : public IAuthService, public std::enable_shared_from_this<DefaultAuthService> {
public:
    static constexpr TimeSpan DefaultMargin = TimeSpan::FromSeconds(10);

    /// `identityTTLMargin` is how long after its expiry a token is still handed out. `formerBackend` issued a stored
    /// identity that names no backend; empty means this backend.
    DefaultAuthService(Log log, std::shared_ptr<IAuthClock> clock, std::shared_ptr<IAuthStorage> storage,
                       std::shared_ptr<IAuthBackend> backend, TimeSpan identityTTLMargin,
                       std::string formerBackend = {});

    [[nodiscard]] AuthState State() const override { return _state; }
    [[nodiscard]] AuthUser User() const override { return _identity.User; }
    [[nodiscard]] AuthIdentityToken Token() const { return _identity.IdentityToken; }

    Task<> Load(CancellationToken ct) override;
    Task<> Unload(CancellationToken ct) override;
    Task<> Delete(CancellationToken ct) override;
    Task<> Register(CancellationToken ct) override;
    Task<> LoginWithProvider(AuthProviderCredentials credentials, CancellationToken ct) override;
    Task<> ConnectProvider(AuthProviderCredentials credentials, CancellationToken ct) override;
    Task<> DisconnectProvider(AuthProvider provider, CancellationToken ct) override;
    Task<AuthIdentityToken> ProvideIdentityToken(CancellationToken ct) override;
    Task<AuthIdentityToken> RefreshIdentityToken(CancellationToken ct) override;

private:
    void EnterNone();
    Task<> EnterVerified(AuthStoredIdentity identity, CancellationToken ct);
    Task<> EnterRelinked(AuthStoredIdentity identity, CancellationToken ct);
    void RequireIdentity() const;
    void RequireNoIdentity(const char* complaint) const;

    Log _log;
    std::shared_ptr<IAuthClock> _clock;
    std::shared_ptr<IAuthBackend> _backend;
    std::shared_ptr<IAuthStorage> _storage;
    TimeSpan _identityTTLMargin;
    std::string _formerBackend;
    AuthState _state = AuthState::None;
    AuthStoredIdentity _identity;
};

struct HttpBackendBuilder {
    Uri Endpoint;
    std::string Version = "v1.0";
    std::shared_ptr<net::IHttpRequester> Requester; ///< One with the default limits is made when this is null.

    [[nodiscard]] std::shared_ptr<IAuthBackend> Build(const Log& logger, std::shared_ptr<IAuthClock> clock) const;
};

class DefaultAuthServiceBuilder {
public:
    [[nodiscard]] static std::shared_ptr<DefaultAuthService>
    Build(Log logger, const std::function<void(DefaultAuthServiceBuilder&)>& withServiceBuilder);

    /// Without this the service has a backend that refuses everything.
    HttpBackendBuilder& WithHttpBackend(Uri endpoint) { return _backendBuilder.emplace(std::move(endpoint)); }
    PersistentStorageBuilder& WithPersistentStorageWorkspace(std::string workspace) {
        return _storageBuilder = {std::move(workspace)};
    }

    [[nodiscard]] std::shared_ptr<DefaultAuthService> Build() const;

    Log Logger;
    TimeSpan RefreshIdentityMargin = DefaultAuthService::DefaultMargin;
    /// The backend of stored identities that name none: the settings' own, which issued them all. Empty means the
    /// backend of WithHttpBackend.
    std::optional<Uri> FormerBackend;
    bool WithStorageCacheEnabled = true;
    std::optional<PersistentStorageBuilder> StorageBuilderForMigration;

private:
    std::optional<HttpBackendBuilder> _backendBuilder;
    PersistentStorageBuilder _storageBuilder;
};

/// Two warnings: the message, then the error's own.
void WarnWithError(const Log& log, std::string_view message, const std::exception& error);

} // namespace kestrel::account
