#pragma once

#include <deque>

#include "core/storage/FileStorage.h"
#include "engine/base/Fields.h"
#include "engine/base/Namespaces.h"

namespace kestrel::standins {

struct Account {
    std::string Id;
    std::vector<std::string> RefreshTokenDigests;
    std::map<std::string, std::string> Links; ///< By provider, the player's id there.
    std::vector<std::string> ReadMail;
    std::string Profile;
    DateTime ProfileUpdated;
    std::optional<DateTime> DeletionRequested;

    KESTREL_FIELDS(Id, RefreshTokenDigests, Links, ReadMail, Profile, ProfileUpdated, DeletionRequested)
};

/// The stand-in's users, kept in "accounts.json". Tokens are random, and only the digests of refresh tokens are kept.
/// Every list has a limit, beyond which its oldest entry goes.
class AccountStore {
public:
    static constexpr int IdentityTokenSeconds = 3600;

    /// A file that cannot be read counts as empty, with a warning; in one that can, a field that cannot be read reads
    /// as its default, with a warning, and an account without an id is left out.
    explicit AccountStore(const std::filesystem::path& folder);

    Account& Create();
    void Save();

    // Null when there is none.
    [[nodiscard]] Account* ByRefreshToken(const std::string& token);
    [[nodiscard]] Account* ByIdentityToken(const std::string& token, DateTime now);
    [[nodiscard]] Account* ByLink(const std::string& provider, const std::string& playerId);

    [[nodiscard]] std::string IssueRefreshToken(Account& account);
    /// Good until it expires or the server stops.
    [[nodiscard]] std::string IssueIdentityToken(const Account& account, DateTime now);
    /// False for a one-time code that has been presented before.
    [[nodiscard]] bool SpendCode(const std::string& code);

private:
    struct Session {
        std::string Token;
        std::string AccountId;
        DateTime Expires;
    };

    [[nodiscard]] Account* Find(const std::function<bool(const Account&)>& matches);

    FileStorage _storage;
    std::deque<Account> _accounts;
    std::deque<Session> _sessions;
    std::deque<std::string> _spentCodes;
};

} // namespace kestrel::standins
