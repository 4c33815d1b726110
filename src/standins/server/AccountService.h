#pragma once

#include "engine/json/Json.h"
#include "standins/server/AccountStore.h"
#include "standins/server/StandInServer.h"

namespace kestrel::standins {

/// Login, cloud save, mail and data deletion. The one provider it knows is "play", whose codes it expects as
/// "<player id>.<anything new>".
class AccountService {
public:
    /// How long after it was asked for a deletion is done.
    static constexpr TimeSpan DeletionTime = TimeSpan::FromMinutes(1);

    AccountService(const std::filesystem::path& stateFolder, const std::filesystem::path& package);

    void AddRoutes(StandInServer& server);

    /// What every user is sent until they have read it; at first the package's "services/mail.json".
    Json::Array Mail;

private:
    using UserHandler = ServiceResponse (AccountService::*)(const ServiceRequest&, Account&);

    ServiceResponse Register(const ServiceRequest& request);
    ServiceResponse Refresh(const ServiceRequest& request);
    ServiceResponse Login(const ServiceRequest& request);

    ServiceResponse Connect(const ServiceRequest& request, Account& account);
    ServiceResponse Disconnect(const ServiceRequest& request, Account& account);
    ServiceResponse ReadProfile(const ServiceRequest& request, Account& account);
    ServiceResponse WriteProfile(const ServiceRequest& request, Account& account);
    ServiceResponse ListMail(const ServiceRequest& request, Account& account);
    ServiceResponse MarkMailRead(const ServiceRequest& request, Account& account);
    ServiceResponse RequestDeletion(const ServiceRequest& request, Account& account);
    ServiceResponse DeletionStatus(const ServiceRequest& request, Account& account);

    /// Answers 401 unless the request's bearer token is good.
    ServiceResponse Authorized(const ServiceRequest& request, UserHandler handler);
    /// The player that the request's one-time code vouches for.
    std::optional<std::string> RedeemCode(const ServiceRequest& request);
    /// Wipes the account once its deletion is due, all but what tells that it was deleted.
    bool IsDeleted(Account& account, DateTime now);
    ServiceResponse State(const Account& account, const std::string& refreshToken, DateTime now);

    AccountStore _store;
};

} // namespace kestrel::standins
