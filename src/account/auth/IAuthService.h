#pragma once

#include "account/auth/AuthRecords.h"
#include "engine/tasks/Task.h"

namespace kestrel::account {

enum class AuthState {
    None,
    Loaded,   ///< Read from the device, not yet confirmed in this launch.
    Verified, ///< Issued or confirmed by the backend in this launch.
};
BOOST_DESCRIBE_ENUM(AuthState, None, Loaded, Verified)

class IAuthIdentityTokenProvider {
public:
    virtual ~IAuthIdentityTokenProvider() = default;

    /// The held token until shortly after its expiry, else a new one. Whoever needs it unexpired tests it again.
    virtual Task<AuthIdentityToken> ProvideIdentityToken(CancellationToken ct) = 0;
    virtual Task<AuthIdentityToken> RefreshIdentityToken(CancellationToken ct) = 0;
};

/// The player's identity with the login backend. Failures are those of AuthExceptions.h and of the HTTP requester.
class IAuthService : public IAuthIdentityTokenProvider {
public:
    [[nodiscard]] virtual AuthState State() const = 0;
    [[nodiscard]] virtual AuthUser User() const = 0;

    virtual Task<> Load(CancellationToken ct) = 0;
    /// Forgets the identity for this launch; the device keeps it.
    virtual Task<> Unload(CancellationToken ct) = 0;
    /// Forgets the identity on the device too.
    virtual Task<> Delete(CancellationToken ct) = 0;

    // These two need the state None.
    virtual Task<> Register(CancellationToken ct) = 0;
    virtual Task<> LoginWithProvider(AuthProviderCredentials credentials, CancellationToken ct) = 0;

    virtual Task<> ConnectProvider(AuthProviderCredentials credentials, CancellationToken ct) = 0;
    virtual Task<> DisconnectProvider(AuthProvider provider, CancellationToken ct) = 0;
};

} // namespace kestrel::account
