#pragma once

#include "account/auth/IAuthService.h"
#include "core/logging/Log.h"

namespace kestrel::account {

/// The game's view of the login: a few operations that turn the expected failures into answers.
class AuthService : public std::enable_shared_from_this<AuthService> {
public:
    enum class UserState {
        Unavailable, ///< There is no identity, and registering one failed.
        Unverified,  ///< The stored identity could not be confirmed; it stays on the device.
        Verified,
    };
    BOOST_DESCRIBE_NESTED_ENUM(UserState, Unavailable, Unverified, Verified)

    struct CurrentUser {
        AuthUser User;
        AuthState State = AuthState::None;
    };

    /// What the game runs on until start-up has built the real service. Nothing in it fails or waits.
    class NullAuthService : public IAuthService {
    public:
        [[nodiscard]] AuthState State() const override { return AuthState::None; }
        [[nodiscard]] AuthUser User() const override { return AuthUser::Invalid(); }
        Task<> Load(CancellationToken) override { return {}; }
        Task<> Unload(CancellationToken) override { return {}; }
        Task<> Delete(CancellationToken) override { return {}; }
        Task<> Register(CancellationToken) override { return {}; }
        Task<> LoginWithProvider(AuthProviderCredentials, CancellationToken) override { return {}; }
        Task<> ConnectProvider(AuthProviderCredentials, CancellationToken) override { return {}; }
        Task<> DisconnectProvider(AuthProvider, CancellationToken) override { return {}; }
        Task<AuthIdentityToken> ProvideIdentityToken(CancellationToken) override {
            return TaskFromResult(AuthIdentityToken::Invalid());
        }
        Task<AuthIdentityToken> RefreshIdentityToken(CancellationToken ct) override { return ProvideIdentityToken(ct); }
    };

    AuthService(Log log, std::shared_ptr<IAuthService> service) : _log(std::move(log)), _service(std::move(service)) {}

    [[nodiscard]] const std::shared_ptr<IAuthService>& Service() const { return _service; }
    /// Whether this launch registered the user.
    [[nodiscard]] bool IsNewUser() const { return _isNewUser; }
    /// Whether this launch found that the backend holds no user for the stored identity, as after a deletion.
    [[nodiscard]] bool FoundStoredUserGone() const { return _storedUserGone; }
    [[nodiscard]] CurrentUser GetUser() const;
    void Reinitialize(std::shared_ptr<IAuthService> authService);

    /// The login at start-up; it does not fail. A stored user is replaced only when the backend refuses it, never
    /// because the backend is broken or out of reach.
    Task<UserState> LoadVerifyOrRegister(CancellationToken ct);
    /// A backend that cannot be reached or answers nonsense is no failure.
    Task<> Register(CancellationToken ct);
    /// Empty when no token can be had. A refused refresh token deletes the user.
    Task<std::string> GetTokenString(CancellationToken ct);
    Task<> Unload(CancellationToken ct) { return _service ? _service->Unload(std::move(ct)) : CompletedTask(); }

private:
    /// Nothing when the user is to be replaced.
    Task<std::optional<UserState>> Verify(CancellationToken ct);
    Task<UserState> RegisterNewUser(CancellationToken ct);

    Log _log;
    std::shared_ptr<IAuthService> _service;
    bool _isNewUser = false;
    bool _storedUserGone = false;
};

} // namespace kestrel::account
