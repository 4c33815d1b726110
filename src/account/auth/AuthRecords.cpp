/*
 * Gives the login records their behaviour beyond plain data: it builds provider credentials,
 * compares users, prints records and converts a provider to and from JSON. Provider ids are
 * lower-cased when a provider is built from text, so later comparisons can be exact. Tokens are
 * printed through Masked.
 */
#include "account/auth/AuthRecords.h"

#include "engine/base/Format.h"
#include "engine/base/Strings.h"

namespace kestrel::account {
namespace {

/// The two ends of a token, in quotation marks; nothing of one so short that they would be all of it.
std::string Masked(const std::string& token) {
    // Up to 20 characters give nothing but the dots; a token of 50 shows 20 and hides 30.
    constexpr std::size_t Shown = 10;
    return token.size() <= 2 * Shown ? "\"..\""
                                     : "\"" + token.substr(0, Shown) + ".." + token.substr(token.size() - Shown) + "\"";
}

// Hands its argument back, so that the check can stand inside an initializer.
const std::string& NotBlank(const std::string& text, const char* complaint) {
    if (Strings::IsBlank(text)) {
        throw ArgumentException(complaint);
    }
    return text;
}

} // namespace

// "Facebook" thus equals AuthProvider::Facebook(), which the defaulted comparison would otherwise
// deny.
AuthProvider::AuthProvider(const std::optional<std::string>& id) : ID(Strings::ToLower(id.value_or("invalid"))) {}

AuthProviderCredentials AuthProviderCredentials::ForPlay(const std::string& authCode) {
    return {AuthProvider::Play(), {{"authcode", NotBlank(authCode, "Play authcode is empty")}}};
}

AuthProviderCredentials AuthProviderCredentials::ForGamecenter(const std::string& playerId,
                                                               const std::string& signature,
                                                               const std::string& publicKeyUrl, const std::string& salt,
                                                               std::uint64_t timestamp) {
    // A blank text throws while the object is being built, so half-filled credentials never reach
    // the backend.
    return {
        AuthProvider::Gamecenter(),
        {{"playerId", NotBlank(playerId, "Gamecenter player id is empty")},
         {"verification", Json::Object{{"signature", NotBlank(signature, "Gamecenter signature is empty")},
                                       {"publicKeyUrl", NotBlank(publicKeyUrl, "Gamecenter public key url is empty")},
                                       {"salt", NotBlank(salt, "Gamecenter salt is empty")},
                                       {"timestamp", timestamp}}}}};
}

std::string AuthUserLink::ToString() const {
    return Format(R"(Link("{0}","{1}"))", Provider.ID, ID);
}

// Gives a copy of the first match, which stays valid when Links changes.
std::optional<AuthUserLink> AuthUser::GetProviderLink(const AuthProvider& provider) const {
    const auto link = std::ranges::find(Links, provider, &AuthUserLink::Provider);
    return link == Links.end() ? std::nullopt : std::optional(*link);
}

std::string AuthUser::ToString() const {
    if (!IsValid()) {
        return "User(invalid)";
    }
    std::vector<std::string> links;
    std::ranges::transform(Links, std::back_inserter(links), &AuthUserLink::ToString);
    // One link gives User("7",[Link("play","a1")]), none gives User("7").
    return Format(R"(User("{0}"{1}))", ID, links.empty() ? "" : ",[" + Strings::Join(",", links) + "]");
}

// A provider that the other user lacks gives an empty optional, which equals no link. The
// comparison counts on at most one link for a provider, because GetProviderLink stops at the
// first.
bool AuthUser::operator==(const AuthUser& other) const {
    return ID == other.ID && Links.size() == other.Links.size() &&
           std::ranges::all_of(Links,
                               [&](const AuthUserLink& link) { return other.GetProviderLink(link.Provider) == link; });
}

std::string AuthRefreshToken::ToString() const {
    return IsValid() ? "Refresh(" + Masked(Token) + ")" : "Refresh(invalid)";
}

std::string AuthIdentityToken::ToString() const {
    return IsValid() ? Format("Identity({0}, {1})", Masked(Token), ExpiresAt) : "Identity(invalid)";
}

// Prints no identity token. An identity from Connect or Disconnect shows as "Stored(invalid)", as
// it has no refresh token.
std::string AuthStoredIdentity::ToString() const {
    return IsValid() ? Format("Stored({0},{1})", User, RefreshToken) : "Stored(invalid)";
}

} // namespace kestrel::account

namespace kestrel::engine {

// Goes through the constructor, so ids from a file or an answer are lower-cased too; null gives
// "invalid".
void JsonCodec<account::AuthProvider>::Read(JsonReader&, const Json& json, account::AuthProvider& value) {
    value = json.IsNull() ? account::AuthProvider() : account::AuthProvider(json.AsString());
}

// A bare string, not an object with an id field.
Json JsonCodec<account::AuthProvider>::Write(const account::AuthProvider& value, JsonDialect) {
    return value.ID;
}

} // namespace kestrel::engine
