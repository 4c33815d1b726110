#pragma once

#include "account/auth/IAuthService.h"
#include "net/http/IHttpRequester.h"

namespace kestrel::account {

/// The server answered with a status outside 200 to 299.
KESTREL_EXCEPTION(HttpRequestException, Exception);

/// A token that has not expired at `utcNow`, after at most one refresh; else it fails with AuthException.
Task<AuthIdentityToken> ProvideValidToken(std::shared_ptr<IAuthIdentityTokenProvider> provider, DateTime utcNow,
                                          CancellationToken ct);

/// Requests under one base address, with the player's bearer token. A 401 is not retried.
class AuthorizedClient : public std::enable_shared_from_this<AuthorizedClient> {
public:
    AuthorizedClient(std::shared_ptr<net::IHttpRequester> requester, std::shared_ptr<IAuthIdentityTokenProvider> auth,
                     std::string baseUri);

    /// The body; nothing for a 404 or an empty one.
    Task<std::optional<std::string>> Get(std::string relativeUri, CancellationToken ct);
    /// The body; nothing for an empty one.
    Task<std::optional<std::string>> PostJson(std::string json, std::string relativeUri, CancellationToken ct);

private:
    [[nodiscard]] Uri AbsoluteUri(std::string_view relativeUri) const;
    Task<HttpResponse> Send(HttpRequest request, CancellationToken ct);

    std::shared_ptr<net::IHttpRequester> _requester;
    std::shared_ptr<IAuthIdentityTokenProvider> _auth;
    std::string _baseAddress; ///< Ends in a slash.
};

} // namespace kestrel::account
