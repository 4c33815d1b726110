/*
 * Simulates starts of the game that log in against a test server. Launch replaces the requester,
 * client and auth service, while services lives through the whole test, so a second Launch in one
 * test acts as a restart with the same stored data. Whatever was built from the former three has
 * to be built anew afterwards.
 */
#pragma once

#include <gmock/gmock.h>

#include "account/auth/AuthService.h"
#include "account/auth/DefaultAuthService.h"
#include "core/logging/Logs.h"
#include "net/http/HttpRequester.h"
#include "support/services/TestServices.h"

namespace kestrel::account {

/// Launches that log in as start-up does, against the stand-in server.
class AccountFixture : public testing::Test {
protected:
    using UserState = AuthService::UserState;
    static constexpr const char* Backend = "https://meta.kestrel.invalid/";

    UserState Launch(bool online = true, const std::string& backend = Backend) {
        services.StartGame(online);
        requester = std::make_shared<net::HttpRequester>(Logs::HTTP());
        client =
            DefaultAuthServiceBuilder::Build(Logs::Bootstrap(), [this, &backend](DefaultAuthServiceBuilder& builder) {
                // IdentityFile spells out this workspace name in its path, so the two must change
                // together.
                builder.WithPersistentStorageWorkspace("prod");
                builder.WithHttpBackend(Uri(backend)).Requester = requester;
                builder.FormerBackend = Uri(formerBackend);
            });
        auth = std::make_shared<AuthService>(Logs::Meta(), client);
        // Drops earlier requests but not those of the login below, which a test can still take.
        services.TakeRequests();
        return services.Await(auth->LoadVerifyOrRegister({}));
    }

    [[nodiscard]] std::filesystem::path IdentityFile() const { return services.DataFolder() / "auth/prod/identity"; }

    // Read during Launch, so a test that wants another value sets it beforehand.
    std::string formerBackend = Backend; ///< As the settings name it.
    TestServices services;
    std::shared_ptr<net::HttpRequester> requester;
    std::shared_ptr<DefaultAuthService> client;
    std::shared_ptr<AuthService> auth;
};

} // namespace kestrel::account
