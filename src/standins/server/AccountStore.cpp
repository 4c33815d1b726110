/*
 * Holds accounts, sessions and spent codes in memory, each in a deque that AddBounded keeps within
 * a limit. The accounts are read from a JSON file at construction and reach it again only through
 * Save, so whoever creates or changes an account must call that afterwards. Sessions and spent
 * codes are never written and end with the object. A refresh token or a link leads straight to an
 * account, while an identity token leads to a session first and from there to the account by its
 * id.
 */
#include "standins/server/AccountStore.h"

#include "core/json/KestrelJson.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Guid.h"
#include "engine/crypto/ByteText.h"
#include "engine/crypto/Cipher.h"
#include "engine/crypto/Digest.h"
#include "standins/AddBounded.h"

namespace kestrel::standins {
namespace {

constexpr const char* AccountsFile = "accounts.json";
constexpr std::size_t MaxAccounts = 32;
constexpr std::size_t MaxTokensOfAccount = 8;
constexpr std::size_t MaxRemembered = 256;

// Gives 64 hex digits for 32 random bytes.
std::string RandomToken() {
    std::array<std::uint8_t, 32> bytes{};
    SecureRandom::Fill(bytes);
    return Hex::Encode(std::string(bytes.begin(), bytes.end()));
}

} // namespace

AccountStore::AccountStore(const std::filesystem::path& folder)
    : _storage(folder.string(), Log::Null, StoredFileBound::Profile) {
    // A missing file is the ordinary first start and passes without a word. Any other failure
    // drops whatever was read, so that the store starts empty.
    try {
        std::vector<std::string> mended;
        _accounts = KestrelJson::DeserializeStored<std::deque<Account>>(
            Convert::ToBytes(_storage.ReadStream(AccountsFile)),
            fmt::format("The built-in services' accounts ({})", AccountsFile), mended);
        for (const std::string& line : mended) {
            EngineLog::Warning("services", line);
        }
        // An account that lost its id can be reached by no one.
        std::erase_if(_accounts, [](const Account& account) { return account.Id.empty(); });
    } catch (const FileNotFoundException&) {
    } catch (const std::exception& error) {
        // The file is written anew at the first sign-up.
        _accounts.clear();
        EngineLog::Warning("services",
                           fmt::format("The built-in services' accounts ({}) cannot be read, and start empty: {}",
                                       AccountsFile, error.what()));
    }
}

Account& AccountStore::Create() {
    return AddBounded(_accounts, {NewGuidText()}, MaxAccounts);
}

void AccountStore::Save() {
    _storage.WriteTransactional(AccountsFile, Convert::ToStream(KestrelJson::Serialize(_accounts)));
}

// The token itself is not kept, so its digest is what gets looked up.
Account* AccountStore::ByRefreshToken(const std::string& token) {
    const std::string digest = Digest::Sha1Hex(token);
    return Find([&](const Account& account) { return std::ranges::count(account.RefreshTokenDigests, digest) > 0; });
}

Account* AccountStore::ByIdentityToken(const std::string& token, DateTime now) {
    const auto session = std::ranges::find(_sessions, token, &Session::Token);
    // A session is still good at the very instant of its expiry.
    if (session == _sessions.end() || session->Expires < now) {
        return nullptr;
    }
    // A session can outlast its account, once newer sign-ups have pushed that out; the answer is
    // then null.
    return Find([&](const Account& account) { return account.Id == session->AccountId; });
}

Account* AccountStore::ByLink(const std::string& provider, const std::string& playerId) {
    return Find([&](const Account& account) {
        return account.Links.contains(provider) && account.Links.at(provider) == playerId;
    });
}

std::string AccountStore::IssueRefreshToken(Account& account) {
    std::string token = RandomToken();
    // A ninth token pushes out the digest of the oldest, which from then on finds no account.
    AddBounded(account.RefreshTokenDigests, Digest::Sha1Hex(token), MaxTokensOfAccount);
    return token;
}

std::string AccountStore::IssueIdentityToken(const Account& account, DateTime now) {
    // The client reckons the expiry from when the answer reaches it, and uses a token a little past that.
    constexpr int GraceSeconds = 30;
    // With 3600 + 30 seconds, a token issued at 12:00:00 works until 13:00:30.
    return AddBounded(_sessions, {RandomToken(), account.Id, now.AddSeconds(IdentityTokenSeconds + GraceSeconds)},
                      MaxRemembered)
        .Token;
}

bool AccountStore::SpendCode(const std::string& code) {
    if (std::ranges::count(_spentCodes, code) > 0) {
        return false;
    }
    AddBounded(_spentCodes, code, MaxRemembered);
    return true;
}

Account* AccountStore::Find(const std::function<bool(const Account&)>& matches) {
    const auto found = std::ranges::find_if(_accounts, matches);
    return found == _accounts.end() ? nullptr : &*found;
}

} // namespace kestrel::standins
