/*
 * Turns a login operation into one POST to the backend and its JSON answer into an
 * AuthStoredIdentity. An operation builds its request with Post, adds a bearer token or a JSON
 * body where it has one, and awaits the requester. AnswerTo then throws out an answer to a
 * redirected GET, the Refuse helpers turn the statuses that the operation knows into exceptions of
 * their own, and ReadState judges what is left. The order counts, because ReadState makes a plain
 * InvalidResponseException of any other failure.
 */
#include "account/auth/AuthBackend.h"

#include "account/auth/AuthJson.h"
#include "engine/base/Format.h"
#include "net/http/HttpExtensions.h"

namespace kestrel::account {
namespace {

struct RefreshRequest {
    std::string RefreshToken;
    std::optional<std::string> FBAccessToken; ///< Never set, but the server expects the key.

    void Describe(auto& field) {
        field("refreshToken", RefreshToken);
        field("fbAccessToken", FBAccessToken);
    }
};

struct LinkResponse {
    AuthProvider Type;
    std::string ID;

    void Describe(auto& field) {
        field("type", Type);
        field("id", ID);
    }
};

struct UserResponse {
    std::string ID;
    std::optional<std::string> Name;
    std::optional<std::string> ProfilePictureUrl;
    // A null element reads as an empty optional, so that MakeUser can refuse it with an error of
    // its own.
    std::vector<std::optional<LinkResponse>> Links;

    void Describe(auto& field) {
        field("id", ID);
        field("name", Name);
        field("picture", ProfilePictureUrl);
        field("links", Links);
    }
};

struct StateResponse {
    std::string IdentityToken;
    int IdentityTokenTTL = 0; ///< Seconds.
    std::string RefreshToken;
    std::optional<UserResponse> User;

    void Describe(auto& field) {
        field("idToken", IdentityToken);
        field("idTokenTtl", IdentityTokenTTL);
        field("refreshToken", RefreshToken);
        field("user", User);
    }
};

/// Far beyond any token or id that the backend issues; a longer one would be stored and sent back as it came.
constexpr std::size_t MaxTextBytes = 16 * 1024;

// A text of exactly 16384 bytes still passes. The message names the field but leaves out its text,
// which may be a token.
void RefuseLongText(const HttpRequest& request, std::string_view field, std::string_view text) {
    if (text.size() > MaxTextBytes) {
        throw InvalidResponseException(Format("Refused the answer to {0} {1}: its {2} is longer than {3} bytes",
                                              request.Method, request.Display(), field, MaxTextBytes));
    }
}

/// Before anything of the answer is kept.
void RefuseLongTexts(const HttpRequest& request, const std::optional<StateResponse>& state) {
    // An answer without a state is left to MakeUser, which refuses it.
    if (!state) {
        return;
    }
    RefuseLongText(request, "idToken", state->IdentityToken);
    RefuseLongText(request, "refreshToken", state->RefreshToken);
    if (const auto& user = state->User) {
        RefuseLongText(request, "user.id", user->ID);
        // The temporary string from value_or lives until the call returns, so the string_view
        // parameter may point into it.
        RefuseLongText(request, "user.name", user->Name.value_or(""));
        RefuseLongText(request, "user.picture", user->ProfilePictureUrl.value_or(""));
        for (const auto& link : user->Links) {
            RefuseLongText(request, "user.links.id", link ? link->ID : "");
        }
    }
}

// Gives a complete user or throws: one null link refuses the whole answer, rather than yielding a
// user that silently lacks a link.
AuthUser MakeUser(const std::optional<StateResponse>& state) {
    if (!state || !state->User) {
        throw InvalidResponseException("No user in backend response");
    }
    AuthUser user{state->User->ID, state->User->Name, state->User->ProfilePictureUrl};
    for (const auto& link : state->User->Links) {
        if (!link) {
            throw InvalidResponseException("Invalid link in backend response");
        }
        user.Links.push_back({link->Type, link->ID});
    }
    if (!user.IsValid()) {
        throw InvalidResponseException("Invalid user in backend response");
    }
    return user;
}

/// The answer, when it answers the request as it was sent. The answer to the GET that a 303 asked for says nothing of
/// a login request: a 404 there is no word that the user is gone, nor a success a new identity.
HttpResponse AnswerTo(const HttpRequest& request, HttpResponse response) {
    // A response that names no method is let through. When a POST was answered with a 303 and the
    // requester followed it, the method here is GET and the answer is refused; the exception keeps
    // its default status of 200, so IsRefusal is false and AuthService keeps the stored user.
    if (!response.Method.empty() && response.Method != request.Method) {
        throw InvalidResponseException(
            Format("Refused the answer to {0} {1}: it answers the {2} that a redirect asked for", request.Method,
                   request.Display(), response.Method));
    }
    return response;
}

/// Throws an Error about the provider when the response has that status.
template <class Error>
void RefuseProviderOn(int status, const HttpResponse& response, const AuthProvider& provider, std::string_view lead) {
    if (response.Status == status) {
        throw Error(provider, Format("{0} {1}: {2}", lead, provider, response.ReasonPhrase));
    }
}

// For errors that take a message alone. With another status it simply returns, so calls can be
// stacked, one for each status.
template <class Error>
void RefuseOn(int status, const HttpResponse& response, const std::string& lead) {
    if (response.Status == status) {
        throw Error(lead + response.ReasonPhrase);
    }
}

} // namespace

Task<AuthStoredIdentity> HttpBackend::Register(CancellationToken ct) {
    const HttpRequest request = Post("register");
    co_return ReadState(request, AnswerTo(request, co_await _requester->Request(request, ct)), RefreshToken::Expected);
}

Task<AuthStoredIdentity> HttpBackend::Refresh(AuthRefreshToken refreshToken, CancellationToken ct) {
    HttpRequest request = Post("refresh");
    net::WriteJson(request, AuthJson(), RefreshRequest{refreshToken.Token});
    // AnswerTo has to come before the status checks: a 404 from a redirected GET would otherwise
    // become InvalidUserException, on which AuthService deletes the stored user.
    const HttpResponse response = AnswerTo(request, co_await _requester->Request(request, ct));
    RefuseOn<InvalidRefreshTokenException>(400, response, "Invalid refresh token: ");
    RefuseOn<InvalidUserException>(404, response, "User not found: ");
    co_return ReadState(request, response, RefreshToken::Expected);
}

Task<AuthStoredIdentity> HttpBackend::Login(AuthProviderCredentials credentials, CancellationToken ct) {
    // For the provider "play" the path ends in "play/login".
    HttpRequest request = Post(credentials.Provider.ID + "/login");
    net::WriteJson(request, AuthJson(), credentials.Parameters);
    const HttpResponse response = AnswerTo(request, co_await _requester->Request(request, ct));
    RefuseProviderOn<ProviderCredentialsException>(400, response, credentials.Provider,
                                                   "Invalid credentials for provider");
    RefuseOn<InvalidUserException>(404, response, "User not found for token: ");
    co_return ReadState(request, response, RefreshToken::Expected);
}

Task<AuthStoredIdentity> HttpBackend::Connect(AuthIdentityToken identityToken, AuthProviderCredentials credentials,
                                              CancellationToken ct) {
    // Refers into the by-value parameter, which lives in the coroutine's frame and so outlasts the
    // co_await.
    const AuthProvider& provider = credentials.Provider;
    HttpRequest request = Post(provider.ID + "/connect");
    net::Bearer(request, identityToken.Token);
    net::WriteJson(request, AuthJson(), credentials.Parameters);
    const HttpResponse response = AnswerTo(request, co_await _requester->Request(request, ct));
    // What a status means depends on the operation: 400 blames the credentials here, the refresh
    // token in Refresh and a missing link in Disconnect.
    RefuseProviderOn<ProviderCredentialsException>(400, response, provider, "Invalid credentials for provider");
    RefuseOn<InvalidIdentityTokenException>(401, response, "Invalid or expired identity token: ");
    RefuseProviderOn<ProviderConflictException>(409, response, provider, "Provider account is already linked");
    RefuseProviderOn<ProviderAlreadyLinkedException>(412, response, provider, "User is already linked to provider");
    // The result has no refresh token, so its IsValid is false until the caller puts in the one it
    // holds.
    co_return ReadState(request, response, RefreshToken::Ignored);
}

Task<AuthStoredIdentity> HttpBackend::Disconnect(AuthIdentityToken identityToken, AuthProvider provider,
                                                 CancellationToken ct) {
    HttpRequest request = Post(provider.ID + "/disconnect");
    net::Bearer(request, identityToken.Token);
    const HttpResponse response = AnswerTo(request, co_await _requester->Request(request, ct));
    RefuseProviderOn<ProviderNotLinkedException>(400, response, provider, "User is not linked to provider");
    RefuseOn<InvalidIdentityTokenException>(401, response, "Invalid or expired identity token: ");
    co_return ReadState(request, response, RefreshToken::Ignored);
}

// With a version "v1", the path "refresh" becomes "/v1/auth/refresh" on the base address. The
// limit of 64 << 10 is 65536 bytes for the whole answer, which four texts of MaxTextBytes would
// fill by themselves.
HttpRequest HttpBackend::Post(const std::string& path) const {
    // A user with its links and two tokens, each text of them at most MaxTextBytes.
    constexpr HttpLimits StateLimits{.Bytes = 64 << 10};
    return {"POST", net::RelativeFromPath(_baseURI, Format("/{0}/auth/{1}", _version, path)), StateLimits};
}

AuthStoredIdentity HttpBackend::ReadState(const HttpRequest& request, const HttpResponse& response,
                                          RefreshToken refreshToken) const {
    if (!response.IsSuccess()) {
        // The status goes along so that IsRefusal can tell a 403 from a 503. The exceptions
        // further down keep the default 200 and thus do not count as refusals.
        throw InvalidResponseException(
            Format("Failed {0} {1}, reason: {2}", request.Method, request.Display(), response.ReasonPhrase),
            response.Status);
    }
    const auto state = net::ReadJson<std::optional<StateResponse>>(response, AuthJson());
    RefuseLongTexts(request, state);
    // MakeUser throws when the state is empty, which is why the lines below may dereference it
    // unchecked.
    AuthStoredIdentity identity{MakeUser(state)};
    identity.Backend = Origin();
    if (refreshToken == RefreshToken::Expected) {
        identity.RefreshToken = {state->RefreshToken};
        if (!identity.RefreshToken.IsValid()) {
            throw InvalidResponseException("Invalid refresh token in response");
        }
    }
    // The lifetime counts from the moment the answer is read: 3600 seconds read at 12:00 UTC
    // expire at 13:00.
    identity.IdentityToken = {state->IdentityToken, _clock->NowUTC().AddSeconds(state->IdentityTokenTTL)};
    if (!identity.IdentityToken.IsValid()) {
        throw InvalidResponseException("Invalid identity token in response");
    }
    return identity;
}

} // namespace kestrel::account
