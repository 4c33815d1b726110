#pragma once

// The values that the login library deals in. Their text forms never show a whole token.

#include <optional>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Namespaces.h"
#include "engine/json/JsonCodec.h"

namespace kestrel::account {

/// A platform that can vouch for the player.
struct AuthProvider {
    AuthProvider() = default;
    /// Lower-cased; no id gives "invalid".
    explicit AuthProvider(const std::optional<std::string>& id);

    [[nodiscard]] static AuthProvider Facebook() { return AuthProvider("facebook"); }
    [[nodiscard]] static AuthProvider Gamecenter() { return AuthProvider("gamecenter"); }
    [[nodiscard]] static AuthProvider Play() { return AuthProvider("play"); }
    [[nodiscard]] static AuthProvider Apple() { return AuthProvider("apple"); }
    [[nodiscard]] static AuthProvider Amazon() { return AuthProvider("amazon"); }
    [[nodiscard]] static AuthProvider GoogleSignIn() { return AuthProvider("google"); }

    [[nodiscard]] std::string ToString() const { return "Provider(" + ID + ")"; }
    bool operator==(const AuthProvider&) const = default;

    std::string ID = "invalid";
};

/// What a provider's login or connect sends.
struct AuthProviderCredentials {
    /// These throw ArgumentException for a blank text.
    [[nodiscard]] static AuthProviderCredentials ForPlay(const std::string& authCode);
    [[nodiscard]] static AuthProviderCredentials ForGamecenter(const std::string& playerId,
                                                               const std::string& signature,
                                                               const std::string& publicKeyUrl, const std::string& salt,
                                                               std::uint64_t timestamp);

    AuthProvider Provider;
    Json::Object Parameters; ///< Each provider has a shape of its own.
};

struct AuthUserLink {
    AuthProvider Provider;
    std::string ID; ///< The user's id at that provider.

    [[nodiscard]] std::string ToString() const;
    bool operator==(const AuthUserLink&) const = default;

    void Describe(auto& field) {
        field("provider", Provider);
        field("id", ID);
    }
};

struct AuthUser {
    std::string ID;
    std::optional<std::string> Name;
    std::optional<std::string> ProfilePictureUrl;
    std::vector<AuthUserLink> Links;

    [[nodiscard]] static AuthUser Invalid() { return {}; }
    [[nodiscard]] bool IsValid() const { return !ID.empty(); }
    [[nodiscard]] std::optional<AuthUserLink> GetProviderLink(const AuthProvider& provider) const;
    [[nodiscard]] std::string ToString() const;
    /// By id and links, in any order; name and picture do not count.
    bool operator==(const AuthUser& other) const;

    void Describe(auto& field) {
        field("id", ID);
        field("name", Name);
        field("picture", ProfilePictureUrl);
        field("links", Links);
    }
};

/// The long-lived proof that this device is that user.
struct AuthRefreshToken {
    std::string Token;

    [[nodiscard]] static AuthRefreshToken Invalid() { return {}; }
    [[nodiscard]] bool IsValid() const { return !Token.empty(); }
    [[nodiscard]] std::string ToString() const;
    bool operator==(const AuthRefreshToken&) const = default;

    void Describe(auto& field) { field("token", Token); }
};

/// The short-lived bearer token of the backend's other services.
struct AuthIdentityToken {
    std::string Token;
    DateTime ExpiresAt;

    [[nodiscard]] static AuthIdentityToken Invalid() { return {}; }
    [[nodiscard]] bool IsValid() const { return !Token.empty(); }
    [[nodiscard]] bool IsValidAndNotExpiredAt(DateTime utcNow) const { return IsValid() && ExpiresAt >= utcNow; }
    [[nodiscard]] std::string ToString() const;
    bool operator==(const AuthIdentityToken&) const = default;

    void Describe(auto& field) {
        field("token", Token);
        field("expiresAt", ExpiresAt);
    }
};

/// What survives from one launch to the next.
struct AuthStoredIdentity {
    AuthUser User;
    AuthRefreshToken RefreshToken;
    AuthIdentityToken IdentityToken;
    /// Scheme, host and port of the backend that issued the tokens, the only one that may see them. Empty in a file
    /// from before identities named it.
    std::string Backend;

    [[nodiscard]] static AuthStoredIdentity Invalid() { return {}; }
    [[nodiscard]] bool IsValid() const { return User.IsValid() && RefreshToken.IsValid(); }
    [[nodiscard]] std::string ToString() const;
    bool operator==(const AuthStoredIdentity&) const = default;

    void Describe(auto& field) {
        field("user", User);
        field("refreshToken", RefreshToken);
        field("identityToken", IdentityToken);
        field("backend", Backend);
    }
};

class IAuthClock {
public:
    virtual ~IAuthClock() = default;
    [[nodiscard]] virtual DateTime NowUTC() const = 0;
};

class WallClock : public IAuthClock {
public:
    [[nodiscard]] DateTime NowUTC() const override { return DateTime::UtcNow(); }
};

} // namespace kestrel::account

namespace kestrel::engine {
KESTREL_JSON_CODEC(account::AuthProvider);
}
