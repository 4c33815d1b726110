#pragma once

#include "standins/server/AccountService.h"
#include "standins/server/AnalyticsInbox.h"
#include "standins/server/ContentService.h"

namespace kestrel::standins {

/// All that the game's online services do, as one running server. Reach the parts through `Server.Synchronized`
/// while requests may be under way.
struct StandInServices {
    StandInServices(const std::filesystem::path& stateFolder, const std::filesystem::path& package,
                    std::function<DateTime()> now)
        : Content(package), Accounts(stateFolder, package), Analytics(stateFolder), Server(std::move(now)) {
        Server.Route("GET", "/ping", [](const ServiceRequest&) { return ServiceResponse{200, "pong", "text/plain"}; });
        Accounts.AddRoutes(Server);
        Analytics.AddRoutes(Server);
        Content.AddRoutes(Server);
    }

    ContentService Content;
    AccountService Accounts;
    AnalyticsInbox Analytics;
    StandInServer Server; ///< Last, so that it stops first.
};

} // namespace kestrel::standins
