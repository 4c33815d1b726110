/*
 * Sends requests under one base address and puts the player's bearer token on each of them. Send
 * is the common path of Get and PostJson: it checks for cancellation, obtains a token that is
 * valid at that moment, and then hands the request to the requester. BodyOf turns the answer into
 * a body, nothing, or an exception.
 */
#include "account/cloudsave/AuthorizedClient.h"

#include "account/auth/AuthExceptions.h"
#include "engine/base/Format.h"
#include "net/http/HttpExtensions.h"

namespace kestrel::account {
namespace {

/// The player's profile as the cloud keeps it, with room to spare.
constexpr HttpLimits AnswerLimits{.Bytes = 4 << 20};

std::optional<std::string> BodyOf(HttpResponse response) {
    if (!response.IsSuccess()) {
        throw HttpRequestException(Format("Response status code does not indicate success: {0} ({1}).", response.Status,
                                          response.ReasonPhrase));
    }
    return response.Body.empty() ? std::nullopt : std::optional(std::move(response.Body));
}

} // namespace

Task<AuthIdentityToken> ProvideValidToken(std::shared_ptr<IAuthIdentityTokenProvider> provider, DateTime utcNow,
                                          CancellationToken ct) {
    // The provider may return a token that is slightly past its expiry, so it is tested again
    // here. One that expired at 12:00:00 fails the test at 12:00:05 and leads to the refresh
    // below.
    const AuthIdentityToken provided = co_await provider->ProvideIdentityToken(ct);
    if (provided.IsValidAndNotExpiredAt(utcNow)) {
        co_return provided;
    }
    const AuthIdentityToken refreshed = co_await provider->RefreshIdentityToken(ct);
    // Uses the same `utcNow` as the first test, so the time that the refresh took is not counted.
    if (!refreshed.IsValidAndNotExpiredAt(utcNow)) {
        throw AuthException(
            Format("could not obtain a valid token [provided: '{0}', refreshed: '{1}']", provided, refreshed));
    }
    co_return refreshed;
}

AuthorizedClient::AuthorizedClient(std::shared_ptr<net::IHttpRequester> requester,
                                   std::shared_ptr<IAuthIdentityTokenProvider> auth, std::string baseUri)
    : _requester(std::move(requester)), _auth(std::move(auth)), _baseAddress(std::move(baseUri)) {
    // Tests the members, because the parameters have been moved from.
    if (!_requester || !_auth || _baseAddress.empty()) {
        throw ArgumentException("argument cannot be null nor empty");
    }
    if (!_baseAddress.ends_with('/')) {
        _baseAddress += '/';
    }
}

Task<std::optional<std::string>> AuthorizedClient::Get(std::string relativeUri, CancellationToken ct) {
    HttpResponse response = co_await Send({"GET", AbsoluteUri(relativeUri), AnswerLimits}, ct);
    ct.ThrowIfCancellationRequested();
    // The 404 has to be picked out before BodyOf, which throws for it as for any other failure
    // status. PostJson makes no such exception.
    co_return response.Status == 404 ? std::nullopt : BodyOf(std::move(response));
}

Task<std::optional<std::string>> AuthorizedClient::PostJson(std::string json, std::string relativeUri,
                                                            CancellationToken ct) {
    HttpRequest request("POST", AbsoluteUri(relativeUri), AnswerLimits);
    request.Headers.Set("Content-Type", "application/json; charset=utf-8");
    request.Body = std::move(json);
    co_return BodyOf(co_await Send(std::move(request), ct));
}

Uri AuthorizedClient::AbsoluteUri(std::string_view relativeUri) const {
    // Leading slashes go because the base already ends in one. For "//v1.0/profile" two characters
    // are removed; for "///" the search finds nothing and std::min limits the cut to the length of
    // 3, which leaves the base address itself.
    relativeUri.remove_prefix(std::min(relativeUri.find_first_not_of('/'), relativeUri.size()));
    return Uri(_baseAddress + std::string(relativeUri));
}

Task<HttpResponse> AuthorizedClient::Send(HttpRequest request, CancellationToken ct) {
    // Checked first so that a cancelled request does not cause a token refresh.
    ct.ThrowIfCancellationRequested();
    net::Bearer(request, (co_await ProvideValidToken(_auth, DateTime::UtcNow(), ct)).Token);
    co_return co_await _requester->Request(std::move(request), ct);
}

} // namespace kestrel::account
