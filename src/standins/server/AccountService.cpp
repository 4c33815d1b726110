#include "standins/server/AccountService.h"

#include "core/json/KestrelJson.h"
#include "engine/base/Files.h"
#include "engine/crypto/Digest.h"

namespace kestrel::standins {
namespace {

ServiceResponse Answer(Json::Object body) {
    return {200, Json(std::move(body)).Text()};
}

std::string TextIn(const ServiceRequest& request, std::string_view key) {
    return Json::Parse(request.Body)[key].AsString();
}

} // namespace

AccountService::AccountService(const std::filesystem::path& stateFolder, const std::filesystem::path& package)
    : _store(stateFolder) {
    if (const auto file = package / "services/mail.json"; std::filesystem::exists(file)) {
        Mail = Json::Parse(ReadFile(file)).AsArray();
    }
}

void AccountService::AddRoutes(StandInServer& server) {
    server.Route("POST", "/v1.0/auth/register", std::bind_front(&AccountService::Register, this));
    server.Route("POST", "/v1.0/auth/refresh", std::bind_front(&AccountService::Refresh, this));
    server.Route("POST", "/v1.0/auth/([a-z]+)/login", std::bind_front(&AccountService::Login, this));
    const std::tuple<const char*, const char*, UserHandler> userRoutes[] = {
        {"POST", "/v1.0/auth/([a-z]+)/connect", &AccountService::Connect},
        {"POST", "/v1.0/auth/([a-z]+)/disconnect", &AccountService::Disconnect},
        {"GET", "/v1.0/profile", &AccountService::ReadProfile},
        {"POST", "/v1.0/profile", &AccountService::WriteProfile},
        {"POST", "/v2.0/mail", &AccountService::ListMail},
        {"POST", "/v2.0/mail/read", &AccountService::MarkMailRead},
        {"POST", "/v1.0/gdpr/delete", &AccountService::RequestDeletion},
        {"GET", "/v1.0/gdpr/status", &AccountService::DeletionStatus},
    };
    for (const auto& [method, pattern, handler] : userRoutes) {
        server.Route(method, pattern,
                     [this, handler](const ServiceRequest& request) { return Authorized(request, handler); });
    }
}

ServiceResponse AccountService::Register(const ServiceRequest& request) {
    Account& account = _store.Create();
    const std::string refreshToken = _store.IssueRefreshToken(account);
    _store.Save();
    return State(account, refreshToken, request.Now);
}

ServiceResponse AccountService::Refresh(const ServiceRequest& request) {
    const std::string refreshToken = TextIn(request, "refreshToken");
    Account* account = _store.ByRefreshToken(refreshToken);
    if (!account) {
        return {400};
    }
    return IsDeleted(*account, request.Now) ? ServiceResponse{404} : State(*account, refreshToken, request.Now);
}

ServiceResponse AccountService::Login(const ServiceRequest& request) {
    const auto player = RedeemCode(request);
    if (!player) {
        return {400};
    }
    Account* account = _store.ByLink(request.Captures[0], *player);
    if (!account || IsDeleted(*account, request.Now)) {
        return {404};
    }
    const std::string refreshToken = _store.IssueRefreshToken(*account);
    _store.Save();
    return State(*account, refreshToken, request.Now);
}

ServiceResponse AccountService::Connect(const ServiceRequest& request, Account& account) {
    const std::string& provider = request.Captures[0];
    const auto player = RedeemCode(request);
    if (!player) {
        return {400};
    }
    if (account.Links.contains(provider)) {
        return {412};
    }
    if (Account* owner = _store.ByLink(provider, *player); owner && !IsDeleted(*owner, request.Now)) {
        return {409};
    }
    account.Links[provider] = *player;
    _store.Save();
    return State(account, {}, request.Now);
}

ServiceResponse AccountService::Disconnect(const ServiceRequest& request, Account& account) {
    if (account.Links.erase(request.Captures[0]) == 0) {
        return {400};
    }
    _store.Save();
    return State(account, {}, request.Now);
}

ServiceResponse AccountService::ReadProfile(const ServiceRequest&, Account& account) {
    if (account.Profile.empty()) {
        return {404};
    }
    return Answer({{"profile", account.Profile},
                   {"hash", Digest::Sha1Hex(account.Profile)},
                   {"updated", ToJson(account.ProfileUpdated)},
                   {"version", 0}});
}

ServiceResponse AccountService::WriteProfile(const ServiceRequest& request, Account& account) {
    account.Profile = TextIn(request, "profile");
    account.ProfileUpdated = request.Now;
    _store.Save();
    return Answer({{"hash", Digest::Sha1Hex(account.Profile)}});
}

ServiceResponse AccountService::ListMail(const ServiceRequest&, Account& account) {
    Json::Array unread;
    std::ranges::copy_if(Mail, std::back_inserter(unread), [&](const Json& mail) {
        return !mail["id"].IsString() || std::ranges::count(account.ReadMail, mail["id"].AsString()) == 0;
    });
    return Answer({{"mail", std::move(unread)}});
}

ServiceResponse AccountService::MarkMailRead(const ServiceRequest& request, Account& account) {
    const std::string id = TextIn(request, "id");
    if (std::ranges::none_of(Mail, [&](const Json& mail) { return mail["id"] == Json(id); })) {
        return {404};
    }
    if (std::ranges::count(account.ReadMail, id) == 0) {
        account.ReadMail.push_back(id);
        _store.Save();
    }
    return Answer({});
}

ServiceResponse AccountService::RequestDeletion(const ServiceRequest& request, Account& account) {
    if (!account.DeletionRequested) {
        account.DeletionRequested = request.Now;
        _store.Save();
    }
    return DeletionStatus(request, account);
}

ServiceResponse AccountService::DeletionStatus(const ServiceRequest& request, Account& account) {
    const DateTime created = account.DeletionRequested.value_or(request.Now);
    const bool done = IsDeleted(account, request.Now);
    const char* waiting = account.DeletionRequested ? "Queued" : "None";
    return Answer({{"job", Json::Object{{"kind", "Delete"},
                                        {"state", done ? "Done" : waiting},
                                        {"url", nullptr},
                                        {"createdAt", ToJson(created)},
                                        {"endedAt", done ? ToJson(created + DeletionTime) : Json()}}}});
}

ServiceResponse AccountService::Authorized(const ServiceRequest& request, UserHandler handler) {
    constexpr std::string_view Scheme = "Bearer ";
    const std::string header = request.Headers.Find("Authorization").value_or("");
    Account* account =
        header.starts_with(Scheme) ? _store.ByIdentityToken(header.substr(Scheme.size()), request.Now) : nullptr;
    // All that a deleted user may still do is learn that it is so.
    if (!account || (IsDeleted(*account, request.Now) && handler != &AccountService::DeletionStatus)) {
        return {401};
    }
    return (this->*handler)(request, *account);
}

std::optional<std::string> AccountService::RedeemCode(const ServiceRequest& request) {
    const std::string code = TextIn(request, "authcode");
    const std::size_t dot = code.find('.');
    if (request.Captures[0] != "play" || dot == 0 || dot == std::string::npos || !_store.SpendCode(code)) {
        return std::nullopt;
    }
    return code.substr(0, dot);
}

bool AccountService::IsDeleted(Account& account, DateTime now) {
    if (!account.DeletionRequested || now < *account.DeletionRequested + DeletionTime) {
        return false;
    }
    if (!account.Profile.empty() || !account.Links.empty() || !account.ReadMail.empty()) {
        account = {.Id = account.Id,
                   .RefreshTokenDigests = account.RefreshTokenDigests,
                   .DeletionRequested = account.DeletionRequested};
        _store.Save();
    }
    return true;
}

ServiceResponse AccountService::State(const Account& account, const std::string& refreshToken, DateTime now) {
    Json::Array links;
    for (const auto& [provider, playerId] : account.Links) {
        links.push_back(Json::Object{{"type", provider}, {"id", playerId}});
    }
    return Answer(
        {{"idToken", _store.IssueIdentityToken(account, now)},
         {"idTokenTtl", AccountStore::IdentityTokenSeconds},
         {"refreshToken", refreshToken.empty() ? Json() : Json(refreshToken)},
         {"user",
          Json::Object{{"id", account.Id}, {"name", nullptr}, {"picture", nullptr}, {"links", std::move(links)}}}});
}

} // namespace kestrel::standins
