#include "AccountFixture.h"
#include "account/auth/AuthBackend.h"
#include "account/auth/AuthJson.h"
#include "account/social/SocialAuthService.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "engine/crypto/Digest.h"
#include "net/http/IHttpRequester.h"
#include "standins/StandIns.h"
#include "standins/server/AccountStore.h"
#include "support/TestRuntime.h"

namespace kestrel::account {
namespace {

using namespace testing;
namespace fs = std::filesystem;
using Login = AccountFixture;

TEST_F(Login, AFirstLaunchRegistersAndTheNextRefreshesTheSameUser) {
    EXPECT_EQ(Launch(false), UserState::Unavailable);
    EXPECT_EQ(Launch(), UserState::Verified);
    EXPECT_TRUE(auth->IsNewUser());
    const auto registration = services.TakeRequests().at(0);
    EXPECT_EQ(registration.Method + " " + registration.Path + registration.Body, "POST /v1.0/auth/register");
    const auto stored = AuthJson::Deserialize<AuthStoredIdentity>(ReadFile(IdentityFile()));

    EXPECT_EQ(Launch(), UserState::Verified);
    EXPECT_FALSE(auth->IsNewUser());
    EXPECT_EQ(auth->GetUser().User, stored.User);
    const auto refresh = services.TakeRequests().at(0);
    EXPECT_EQ(refresh.Body, R"({"refreshToken":")" + stored.RefreshToken.Token + R"(","fbAccessToken":null})");
    EXPECT_THAT(refresh.Headers.Find("Content-Type"), Optional(StartsWith("application/json")));
    EXPECT_FALSE(refresh.Headers.Find("Authorization"));

    EXPECT_EQ(fs::status(IdentityFile()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    for (const char* folder : {"auth", "auth/prod"}) {
        EXPECT_EQ(fs::status(services.DataFolder() / folder).permissions(), fs::perms::owner_all);
    }
}

TEST_F(Login, NoFaultOfTheServerCostsThePlayerTheirAccount) {
    Launch();
    const std::string file = ReadFile(IdentityFile());
    const auto stored = AuthJson::Deserialize<AuthStoredIdentity>(file);
    const TestServices::Fault faults[] = {
        TestServices::Status(500),
        TestServices::Status(503),
        TestServices::Status(408),
        TestServices::Status(429),
        TestServices::Stall(),
        TestServices::CutOff(),
        TestServices::Body("<html>"),
        TestServices::Body("null"),
        TestServices::Body(R"({"user":{"id":"u"},"idToken":"t"})"),
        TestServices::Body(R"({"user":{"id":"u","links":[null]},"idToken":"t","refreshToken":"r"})"),
    };
    for (int index = 0; const auto& fault : faults) {
        SCOPED_TRACE(index++);
        services.Spoil("refresh", fault);
        EXPECT_EQ(Launch(), UserState::Unverified);
        EXPECT_EQ(ReadFile(IdentityFile()), file);
        EXPECT_THAT(services.Game().Errors(), IsEmpty());
        EXPECT_THAT(services.Game().Lines(), Each(Not(HasSubstr(stored.RefreshToken.Token))));
    }
}

TEST_F(Login, AnAnswerThatNamesAnotherUserIsRefusedAndTheStoredAccountKept) {
    Launch();
    const AuthUser user = client->User();
    const std::string intruder = R"({"user":{"id":"intruder"},"idToken":"t","refreshToken":"r","idTokenTtl":3600})";

    services.Spoil("refresh", TestServices::Body(intruder));
    EXPECT_EQ(Launch(), UserState::Unverified);
    EXPECT_EQ(client->User(), user);
    EXPECT_THAT(services.Game().Lines(), Contains("-- message: The answer to the refresh names another user than the "
                                                  "stored one"));
    services.Mend();
    EXPECT_EQ(Launch(), UserState::Verified);

    services.Spoil("connect", TestServices::Body(intruder));
    EXPECT_THROW(services.Await(client->ConnectProvider(AuthProviderCredentials::ForPlay("spoiled"), {})),
                 InvalidResponseException);
    EXPECT_EQ(client->User(), user);
    EXPECT_EQ(AuthJson::Deserialize<AuthStoredIdentity>(ReadFile(IdentityFile())).User, user);
    EXPECT_THAT(services.Game().Errors(), IsEmpty());
}

TEST_F(Login, AnAnswerWithATokenOrIdOver16KiBIsRefusedBeforeAnythingIsStored) {
    const std::string longText(16 * 1024 + 1, 'x');
    const std::string answers[] = {
        R"({"user":{"id":"u"},"idToken":")" + longText + R"(","refreshToken":"r"})",
        R"({"user":{"id":"u"},"idToken":"t","refreshToken":")" + longText + R"("})",
        R"({"user":{"id":")" + longText + R"("},"idToken":"t","refreshToken":"r"})",
        R"({"user":{"id":"u","links":[{"type":"play","id":")" + longText + R"("}]},"idToken":"t","refreshToken":"r"})",
    };
    for (const std::string& answer : answers) {
        services.Spoil("register", TestServices::Body(answer));
        EXPECT_EQ(Launch(), UserState::Unavailable) << answer.substr(0, 40);
        EXPECT_FALSE(fs::exists(IdentityFile())) << answer.substr(0, 40);
        EXPECT_THAT(services.Game().Lines(), Contains(HasSubstr("is longer than 16384 bytes")));
    }
}

TEST_F(Login, ARefusedTokenOrAnUnreadableFileRegistersAnew) {
    for (const int status : {400, 403}) {
        Launch();
        const AuthUser before = auth->GetUser().User;
        services.Spoil("refresh", TestServices::Status(status));
        EXPECT_EQ(Launch(), UserState::Verified);
        EXPECT_NE(auth->GetUser().User, before);
        services.Mend();
    }
    for (const char* damaged : {"", "null", "{\"userId\": null"}) {
        WriteFile(IdentityFile(), damaged);
        EXPECT_EQ(Launch(), UserState::Verified) << damaged;
        EXPECT_TRUE(auth->IsNewUser()) << damaged;
        EXPECT_THAT(services.Game().Lines(), Contains(HasSubstr("Failed parsing stored identity"))) << damaged;
    }
}

TEST_F(Login, AStoredLoginLargerThanALoginMayBeIsNotRead) {
    Launch();
    const AuthUser before = auth->GetUser().User;
    std::string stored = ReadFile(IdentityFile());
    // Still the same login once read: only the bound of a login's file can refuse it.
    const std::size_t bound = std::size_t{64} << 10;
    for (const std::size_t size : {bound, bound + 1}) {
        stored.resize(size, ' ');
        WriteFile(IdentityFile(), stored);
        EXPECT_EQ(Launch(), UserState::Verified) << size;
        EXPECT_EQ(auth->GetUser().User == before, size == bound) << size;
        stored = ReadFile(IdentityFile());
    }
    EXPECT_THAT(services.Game().Lines(), Contains(HasSubstr("The stored identity could not be read")));
}

TEST_F(Login, AStoredUserThatTheBackendNoLongerKnowsIsDroppedAndANewOneSignedUpInTheSameStart) {
    Launch();
    const AuthUser gone = auth->GetUser().User;
    services.Spoil("refresh", TestServices::Status(404));
    EXPECT_EQ(Launch(), UserState::Verified);
    EXPECT_TRUE(auth->IsNewUser());
    const AuthUser replacement = auth->GetUser().User;
    EXPECT_NE(replacement, gone);
    EXPECT_EQ(AuthJson::Deserialize<AuthStoredIdentity>(ReadFile(IdentityFile())).User, replacement);
    const std::vector<std::string> lines = services.Game().Lines();
    EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& line) { return line.find("user") != line.npos; }), 1)
        << "one warning, then the sign-up as on a first start";
    EXPECT_THAT(lines, Contains("Backend reported our stored refresh token to be associated with an invalid user"));
    EXPECT_THAT(services.Game().Errors(), IsEmpty());

    services.Mend();
    EXPECT_EQ(Launch(), UserState::Verified);
    EXPECT_FALSE(auth->IsNewUser());
    EXPECT_EQ(auth->GetUser().User, replacement);
}

TEST_F(Login, ATokenIsHandedOutUntilTenSecondsAfterItsExpiry) {
    Launch();
    const std::string first = client->Token().Token;
    services.AdvanceTime(TimeSpan::FromSeconds(3605));
    EXPECT_EQ(services.Await(auth->GetTokenString({})), first);
    services.AdvanceTime(TimeSpan::FromSeconds(6));
    EXPECT_THAT(services.Await(auth->GetTokenString({})), AllOf(Ne(first), Not(IsEmpty())));

    services.AdvanceTime(TimeSpan::FromHours(2));
    services.Spoil("refresh", TestServices::Status(400));
    EXPECT_EQ(services.Await(auth->GetTokenString({})), "");
    EXPECT_FALSE(fs::exists(IdentityFile()));
}

TEST_F(Login, EachStatusOfAProviderRequestHasItsError) {
    Launch();
    const auto connect = [&](int status) {
        services.Spoil("connect", TestServices::Status(status));
        services.Await(client->ConnectProvider(AuthProviderCredentials::ForPlay("spoiled"), {}));
    };
    EXPECT_THAT([&] { connect(400); }, ThrowsMessage<ProviderCredentialsException>(
                                           "Invalid credentials for provider Provider(play): Bad Request"));
    EXPECT_THROW(connect(401), InvalidIdentityTokenException);
    EXPECT_THROW(connect(409), ProviderConflictException);
    EXPECT_THROW(connect(412), ProviderAlreadyLinkedException);
    services.Mend();
    EXPECT_THROW(services.Await(client->DisconnectProvider(AuthProvider::Play(), {})), ProviderNotLinkedException);
    EXPECT_EQ(client->State(), AuthState::Verified);

    services.Await(client->Unload({}));
    EXPECT_THROW(services.Await(client->LoginWithProvider(AuthProviderCredentials::ForPlay("nobody.1"), {})),
                 InvalidUserException);
    EXPECT_THROW(services.Await(client->LoginWithProvider(AuthProviderCredentials::ForPlay("nobody.1"), {})),
                 ProviderCredentialsException);
}

TEST(LoginBackend, TheAnswerToTheGetThatARedirectAskedForSaysNothingOfTheUser) {
    struct Answering : net::IHttpRequester {
        Task<HttpResponse> Request(HttpRequest request, CancellationToken) override {
            HttpResponse response;
            response.Status = 404;
            response.Method = Method.empty() ? request.Method : Method;
            return TaskFromResult(std::move(response));
        }
        std::string Method;
    };
    TestRuntime game;
    const auto requester = std::make_shared<Answering>();
    const auto backend =
        std::make_shared<HttpBackend>(std::make_shared<WallClock>(), requester, Uri("http://127.0.0.1:9/"), "1.0.0");
    const auto refresh = [&] {
        Task<AuthStoredIdentity> refreshing = backend->Refresh({"token"}, {});
        game.StepUntil([&] { return refreshing.IsDone(); });
        (void)refreshing.Result();
    };
    EXPECT_THROW(refresh(), InvalidUserException) << "the backend's own answer";
    requester->Method = "GET";
    EXPECT_THAT(refresh,
                ThrowsMessage<InvalidResponseException>(HasSubstr("it answers the GET that a redirect asked for")));
}

TEST_F(Login, APlatformAccountThatBelongsToAnotherUserBringsThatUserBack) {
    const auto socialUser = [&] {
        standins::InstallStandInSdks();
        return SocialAuthFactory::CreateProvider(true, client)->Users().at(0);
    };
    Launch();
    services.Await(socialUser()->StartLoginFlow({}));
    const AuthUser linked = client->User();
    ASSERT_TRUE(linked.GetProviderLink(AuthProvider::Play()));

    fs::remove(IdentityFile());
    Launch();
    services.TakePaths();
    services.Await(socialUser()->StartLoginFlow({}));
    EXPECT_THAT(services.TakePaths(), ElementsAre("/v1.0/auth/play/connect", "/v1.0/auth/play/login"));

    Launch();
    EXPECT_EQ(client->User(), linked);
    const auto user = socialUser();
    EXPECT_EQ(services.Await(user->TryLoadCachedDataAsync({}))->UserName, "Local Rider");
    services.Await(user->DisconnectAsync({}));
    EXPECT_FALSE(services.Await(user->TryLoadCachedDataAsync({})));
    EXPECT_THAT(client->User().Links, IsEmpty());
    EXPECT_THAT(SocialAuthFactory::CreateProvider(false, client)->Users(), IsEmpty());
}

TEST_F(Login, StoredTokensGoOnlyToTheBackendThatIssuedThemAndAnotherGetsANewRegistration) {
    constexpr const char* Other = "https://other.kestrel.invalid/";
    Launch();
    auto stored = AuthJson::Deserialize<AuthStoredIdentity>(ReadFile(IdentityFile()));
    EXPECT_EQ(stored.Backend, Backend);
    // As a file from before identities named their backend, which was then always the settings' own.
    stored.Backend.clear();
    WriteFile(IdentityFile(), Strings::Replace(AuthJson::Serialize(stored), R"(,"backend":"")", ""));
    ASSERT_THAT(ReadFile(IdentityFile()), Not(HasSubstr("backend")));
    const auto sentTokens = [&] {
        return std::ranges::count_if(services.TakeRequests(), [&](const standins::ServiceRequest& request) {
            const std::string seen = request.Body + request.Headers.Find("Authorization").value_or("");
            return seen.find(stored.RefreshToken.Token) != std::string::npos ||
                   seen.find(stored.IdentityToken.Token) != std::string::npos;
        });
    };

    formerBackend = Other;
    EXPECT_EQ(Launch(), UserState::Verified);
    EXPECT_TRUE(auth->IsNewUser()) << "the file's backend is the settings' one, not this start's";
    EXPECT_EQ(sentTokens(), 0);
    EXPECT_THAT(services.Game().Lines(),
                Contains(StartsWith("The stored login was issued by https://other.kestrel.invalid/, not by this "
                                    "start's backend https://meta.kestrel.invalid/")));

    formerBackend = Backend;
    stored = AuthJson::Deserialize<AuthStoredIdentity>(ReadFile(IdentityFile()));
    EXPECT_EQ(Launch(true, Other), UserState::Verified);
    EXPECT_TRUE(auth->IsNewUser());
    EXPECT_EQ(sentTokens(), 0);
    EXPECT_EQ(AuthJson::Deserialize<AuthStoredIdentity>(ReadFile(IdentityFile())).Backend, Other);

    stored = AuthJson::Deserialize<AuthStoredIdentity>(ReadFile(IdentityFile()));
    EXPECT_EQ(Launch(true, Other), UserState::Verified);
    EXPECT_FALSE(auth->IsNewUser()) << "the backend that issued it refreshes it";
    EXPECT_EQ(client->User(), stored.User);
}

TEST(BuiltinAccounts, AFieldThatCannotBeReadCostsOnlyItselfAndAnUnreadableFileStartsEmpty) {
    const std::string digest = Digest::Sha1Hex("token");
    const struct {
        std::string File;
        bool Kept;
        std::vector<std::string> Lines;
    } cases[] = {
        {R"([{"Id":"a","RefreshTokenDigests":[")" + digest + R"(",7],"Profile":"p","ProfileUpdated":5},4,{"Id":3}])",
         true,
         {"accounts (accounts.json): [0].RefreshTokenDigests[1]: ", "accounts (accounts.json): [0].ProfileUpdated: ",
          "accounts (accounts.json): [1]: ", "accounts (accounts.json): [2].Id: "}},
        {"[{\"Id\":\"a\"", false, {"accounts (accounts.json) cannot be read, and start empty"}},
        {R"({"Id":"a"})", false, {"accounts (accounts.json) cannot be read, and start empty"}},
    };
    for (const auto& [file, kept, lines] : cases) {
        SCOPED_TRACE(file);
        const TestRuntime game;
        const TempFolder folder;
        WriteFile(folder.Path() / "accounts.json", file);
        standins::AccountStore store(folder.Path());
        standins::Account* account = store.ByRefreshToken("token");
        EXPECT_EQ(account != nullptr, kept);
        if (account) {
            EXPECT_EQ(account->Profile, "p");
            EXPECT_EQ(account->RefreshTokenDigests, (std::vector<std::string>{digest, ""}));
        }
        std::vector<Matcher<std::string>> expected;
        for (const std::string& line : lines) {
            expected.push_back(HasSubstr(line));
        }
        EXPECT_THAT(game.Lines(), ElementsAreArray(expected));
        // The next sign-up writes a file that reads whole.
        (void)store.Create();
        store.Save();
        standins::AccountStore again(folder.Path());
        EXPECT_EQ(again.ByRefreshToken("token") != nullptr, kept);
        EXPECT_EQ(game.Lines().size(), lines.size());
    }
}

TEST(AuthRecords, NoTextFormShowsAWholeToken) {
    EXPECT_EQ(AuthRefreshToken{"0123456789abcdefghij"}.ToString(), R"(Refresh(".."))");
    EXPECT_EQ(AuthRefreshToken{"0123456789-abcdefghij"}.ToString(), R"(Refresh("0123456789..abcdefghij"))");
}

} // namespace
} // namespace kestrel::account
