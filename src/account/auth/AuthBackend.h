/*
 * Separates the login logic from the server that it talks to. HttpBackend carries the operations
 * out over HTTP through a shared requester, and NullBackend refuses them. Register, Refresh and
 * Login bring a full identity with both tokens, while Connect and Disconnect need an identity
 * token from an earlier answer and bring a new one. Failures arrive as exceptions, so an identity
 * that is returned has a valid user and identity token.
 */
#pragma once

#include "account/auth/AuthRecords.h"
#include "net/http/IHttpRequester.h"

namespace kestrel::account {

/// The login server. Each call is one request; nothing is cached, retried or logged.
class IAuthBackend {
public:
    // Lets an implementation be destroyed through a pointer to this interface.
    virtual ~IAuthBackend() = default;

    /// What the identities that this backend issues name as their backend; empty for none.
    [[nodiscard]] virtual std::string Origin() const = 0;

    virtual Task<AuthStoredIdentity> Register(CancellationToken ct) = 0;
    // Tokens and credentials are taken by value because an implementation may be a coroutine: a
    // reference could dangle once the caller has moved on while the request is under way.
    virtual Task<AuthStoredIdentity> Refresh(AuthRefreshToken refreshToken, CancellationToken ct) = 0;
    virtual Task<AuthStoredIdentity> Login(AuthProviderCredentials credentials, CancellationToken ct) = 0;

    // These two leave the refresh token empty: the one that the caller holds stays valid.
    virtual Task<AuthStoredIdentity> Connect(AuthIdentityToken identityToken, AuthProviderCredentials credentials,
                                             CancellationToken ct) = 0;
    virtual Task<AuthStoredIdentity> Disconnect(AuthIdentityToken identityToken, AuthProvider provider,
                                                CancellationToken ct) = 0;
};

/// Of the base address only scheme, host and port count.
class HttpBackend : public IAuthBackend, public std::enable_shared_from_this<HttpBackend> {
public:
    // Only stores its arguments; no request is sent before the first operation.
    HttpBackend(std::shared_ptr<IAuthClock> clock, std::shared_ptr<net::IHttpRequester> requester, Uri baseURI,
                std::string version)
        : _clock(std::move(clock)),
          _requester(std::move(requester)),
          _baseURI(std::move(baseURI)),
          _version(std::move(version)) {}

    /// "https://meta.kestrel.invalid/"
    [[nodiscard]] std::string Origin() const override { return _baseURI.Resolve("/").ToString(); }
    Task<AuthStoredIdentity> Register(CancellationToken ct) override;
    Task<AuthStoredIdentity> Refresh(AuthRefreshToken refreshToken, CancellationToken ct) override;
    Task<AuthStoredIdentity> Login(AuthProviderCredentials credentials, CancellationToken ct) override;
    Task<AuthStoredIdentity> Connect(AuthIdentityToken identityToken, AuthProviderCredentials credentials,
                                     CancellationToken ct) override;
    Task<AuthStoredIdentity> Disconnect(AuthIdentityToken identityToken, AuthProvider provider,
                                        CancellationToken ct) override;

private:
    // Expected makes ReadState copy the refresh token and throw if it is empty. Ignored leaves it
    // empty in the result, even if the server sent one.
    enum class RefreshToken { Expected, Ignored };

    [[nodiscard]] HttpRequest Post(const std::string& path) const;
    [[nodiscard]] AuthStoredIdentity ReadState(const HttpRequest& request, const HttpResponse& response,
                                               RefreshToken refreshToken) const;

    // Read when an answer arrives, to turn the token's lifetime in seconds into a time of expiry.
    std::shared_ptr<IAuthClock> _clock;
    std::shared_ptr<net::IHttpRequester> _requester;
    Uri _baseURI;
    std::string _version;
};

/// Throws NotSupportedException at every call.
class NullBackend : public IAuthBackend {
public:
    [[nodiscard]] std::string Origin() const override { return {}; }
    // These are plain functions, not coroutines, so the exception leaves the call itself and no
    // Task comes into being.
    Task<AuthStoredIdentity> Register(CancellationToken) override { Refuse("Register"); }
    Task<AuthStoredIdentity> Refresh(AuthRefreshToken, CancellationToken) override { Refuse("Refresh"); }
    Task<AuthStoredIdentity> Login(AuthProviderCredentials, CancellationToken) override { Refuse("Login"); }
    Task<AuthStoredIdentity> Connect(AuthIdentityToken, AuthProviderCredentials, CancellationToken) override {
        Refuse("Connect");
    }
    Task<AuthStoredIdentity> Disconnect(AuthIdentityToken, AuthProvider, CancellationToken) override {
        Refuse("Disconnect");
    }

private:
    // Being noreturn, it lets the operations above do without a return statement.
    [[noreturn]] static void Refuse(const std::string& operation) {
        throw NotSupportedException("NullBackend does not provide " + operation);
    }
};

} // namespace kestrel::account
