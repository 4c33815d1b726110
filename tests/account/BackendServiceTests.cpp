/*
 * Runs the cloud save, mailbox and data deletion services against the test server and checks both
 * what they send and how they take good, broken and missing answers. Each fixture builds its
 * services from the requester and client of the latest Launch, so Launch or Open comes first.
 * Spoil makes a path answer with a fault until Mend or another Spoil, and TakeRequests or
 * TakePaths empties the record, which is why tests call them before the step they measure.
 */
#include "AccountFixture.h"
#include "account/auth/AuthJson.h"
#include "account/cloudsave/CloudsaveService.h"
#include "account/deletion/DataDeletionService.h"
#include "account/mail/MailboxService.h"
#include "account/mail/VornMailProvider.h"
#include "ads/consent/ConsentService.h"
#include "analytics/AudienceManager.h"
#include "engine/base/Files.h"
#include "profile/PlayerProfile.h"

namespace kestrel::account {
namespace {

using namespace testing;
using profile::DataProcessingJobState;

class Cloudsave : public AccountFixture {
protected:
    // Makes a new service at each call, so nothing is carried over in memory, and takes the
    // requester and client that Launch last made.
    std::shared_ptr<CloudsaveService> Cloud() {
        return std::make_shared<CloudsaveService>(std::make_shared<AuthorizedClient>(requester, client, Backend));
    }
};

TEST_F(Cloudsave, AProfileComesBackEqualAtTheNextLaunch) {
    Launch();
    // A new account has no profile yet, which is an empty answer and not a failure.
    EXPECT_FALSE(services.Await(Cloud()->TryLoadProfile({})));
    profile::PlayerProfile player;
    player.CurrencyProfile().SetKeys(7);
    const auto written = services.Await(Cloud()->WriteProfile(player.AsProfile(), {}));
    const auto request = services.TakeRequests().back();
    // The profile travels as a string inside the JSON, so its own text is quoted once more:
    // {"a":1} is sent as "{\"a\":1}".
    EXPECT_EQ(request.Body, R"({"profile":)" + Json(player.AsProfile().ToText()).Text() + "}");
    EXPECT_EQ(request.Headers.Find("Authorization"), "Bearer " + client->Token().Token);

    // Logs in again with the stored identity, so the profile has to come from the server under the
    // same user.
    Launch();
    const auto loaded = services.Await(Cloud()->TryLoadProfile({}));
    EXPECT_EQ(loaded->Profile.ToText(), player.AsProfile().ToText());
    EXPECT_EQ(loaded->ProfileHash, written->NewHash);
    // The test never advances the clock, so the time of writing is still the start time.
    EXPECT_EQ(loaded->LastUpdated, TestServices::StartTime);
}

TEST_F(Cloudsave, AnswersThatCannotBeTrustedFail) {
    Launch();
    const auto load = [&](const TestServices::Fault& fault) {
        services.Spoil("profile", fault);
        return services.Await(Cloud()->TryLoadProfile({}));
    };
    // An empty body reads as no profile, whereas the broken ones below throw.
    EXPECT_FALSE(load(TestServices::Body("")));
    // The three bodies fail for different reasons: a version that is not supported, profile text
    // that is cut off, and a missing hash.
    EXPECT_THROW(load(TestServices::Body(R"({"profile":"{}","hash":"h","version":2})")), UnsupportedProfileVersion);
    EXPECT_THROW(load(TestServices::Body(R"({"profile":"{","hash":"h"})")), ArgumentException);
    EXPECT_THROW(load(TestServices::Body(R"({"profile":"{}"})")), ArgumentException);
    // Clears the requests of the loads above, so that the count below covers the 401 alone.
    services.TakeRequests();
    EXPECT_THROW(load(TestServices::Status(401)), HttpRequestException);
    // One request means that cloud save neither refreshes the token nor tries again, unlike the
    // mailbox.
    EXPECT_THAT(services.TakeRequests(), SizeIs(1));
    services.Spoil("profile", TestServices::Status(404));
    EXPECT_THROW(services.Await(Cloud()->WriteProfile(profile::Profile::Empty(), {})), HttpRequestException);
}

class Mailbox : public AccountFixture {
protected:
    void Open(const std::string& mails) {
        // The mails are in place before the launch, and the provider is made after it because it
        // takes the new requester and client.
        services.Change([&](auto& server) { server.Accounts.Mail = Json::Parse(mails).AsArray(); });
        Launch();
        const auto provider = std::make_shared<DefaultVornMailProvider>(Logs::Meta(), requester, client,
                                                                        "https://meta.kestrel.invalid", "en-us");
        provider->SetAPIVersion("v2.0");
        const auto system = std::make_shared<MailboxSystem>(Logs::Mailbox());
        system->RegisterMailProvider(provider);
        const auto bus = MetaEventBus::Empty();
        // The subscription lets tests count how often the last unread mail was read.
        bus->Subscribe(this, &Mailbox::OnAllRead);
        mailbox = std::make_shared<MailboxService>(system, bus);
        // Removes the login's requests, so that the first one recorded afterwards is the mailbox's
        // own.
        services.TakeRequests();
    }

    void OnAllRead(const ReadAllMailEvent&) { ++allReadEvents; }
    static auto HasId(const std::string& id) { return Field(&Mail::ID, id); }

    std::shared_ptr<MailboxService> mailbox;
    int allReadEvents = 0;
};

TEST_F(Mailbox, MailIsFetchedFilteredAndMarkedRead) {
    // The list mixes a null entry, a mail already read, a null action beside a good link, a link
    // that is no web address and one with a space in it.
    const std::string mails = R"([{"id": "plain"}, null, {"id": "old", "read": "2024-05-01T13:45:30Z"},
        {"id": "survey", "actions": [null, {"type": "SurveyLink", "value": "https://example.org/s"}]},
        {"id": "file", "actions": [{"type": "SurveyLink", "value": "file:///etc/passwd"}]},
        {"id": "words", "actions": [{"type": "SurveyLink", "value": "https://example.org/a b"}]}])";
    Open(mails);
    // Set before the fetch, as the age goes out in the request's metrics.
    analytics::AudienceManager::SetUserAge(20);
    services.Await(mailbox->FetchMailAsync());
    EXPECT_EQ(services.TakeRequests().at(0).Body,
              R"({"language":"en-us","metrics":{"age":"20","coppa":"false","platform":"android"}})");
    // The null and the read mail vanish silently, while the two with unusable links are kept apart
    // as not parsable.
    EXPECT_THAT(mailbox->GetUnreadMails(), ElementsAre(HasId("plain"), Field(&Mail::Link, "https://example.org/s")));
    EXPECT_THAT(mailbox->GetNonParsableMails(), ElementsAre(HasId("file"), HasId("words")));

    services.Await(mailbox->MarkAsReadAsync("plain"));
    // The survey is still unread, so reading the first mail raises no event.
    EXPECT_EQ(allReadEvents, 0);
    const Task<> last = mailbox->MarkAsReadAsync("survey");
    // Checked before the task is awaited: the event comes with the call itself and does not wait
    // for the server's answer.
    EXPECT_EQ(allReadEvents, 1);
    services.Await(last);

    // Open puts the original list back, in which neither mail carries a read date, so the marks
    // must have outlived the restart outside that list.
    Open(mails);
    services.Await(mailbox->FetchMailAsync());
    EXPECT_FALSE(mailbox->HasUnreadMail());
}

TEST_F(Mailbox, AnUnauthorizedRequestIsRetriedOnceAndAnUnreadableMailEndsTheList) {
    // The second mail has a word where its attachment needs a number.
    Open(R"([{"id": "first"}, {"id": "bad", "attachments": [{"value": "five"}]}, {"id": "unreached"}])");
    services.Spoil("mail", TestServices::Status(401));
    services.Await(mailbox->FetchMailAsync());
    // The 401 leads to one token refresh and one more try; as the fault persists, that fails too
    // and the mailbox gives up.
    EXPECT_THAT(services.TakePaths(), ElementsAre("/v2.0/mail", "/v1.0/auth/refresh", "/v2.0/mail"));
    EXPECT_FALSE(mailbox->HasUnreadMail());

    services.Mend();
    services.Await(mailbox->FetchMailAsync());
    // The list is read in order and stops at the bad mail: the one before it is kept, the one
    // after it is lost.
    EXPECT_THAT(mailbox->GetUnreadMails(), ElementsAre(HasId("first")));
}

struct Online : net::NetworkService {
    bool IsOnline() const override { return true; }
};

/// Keeps the profile in memory, and notes the deletion state at every write.
struct RecordingProfileService : profile::IProfileService {
    profile::PlayerProfile& PlayerProfile() const override { return *Live; }
    Task<profile::ProfileInitialization> LoadOrInitialize(CancellationToken) override { return {}; }
    // Writes at once and returns a finished task, so that both kinds of write land in the same
    // record.
    Task<> WriteAsync(CancellationToken) override {
        Write();
        return {};
    }
    // Notes the state as it is at this moment; a later change to the live profile does not alter
    // the record.
    void Write() override { Written.push_back(Live->ConsentProfile().Consent().DataProcessingState); }
    // Leaves no trace in the record, so the tests see explicit writes only.
    void WriteIfDirty() override {}
    void Reset() override {}
    Task<> Reset(CancellationToken) override { return {}; }

    // Belongs to the fixture and not to a launch, so the job's state survives a restart within a
    // test.
    std::shared_ptr<profile::PlayerProfile> Live = profile::PlayerProfile::Empty();
    std::vector<DataProcessingJobState> Written;
};

class Deletion : public AccountFixture {
protected:
    // Call it anew after each Launch, which replaces the requester and auth service that are
    // passed here.
    std::shared_ptr<DataDeletionService> Deleter() {
        return std::make_shared<DataDeletionService>(*requester, *auth, profiles, network, consent,
                                                     net::MetaEnvironment::Default());
    }

    Online network;
    RecordingProfileService profiles;
    ads::ConsentService consent{Log()};
};

TEST_F(Deletion, AJobGoesFromQueuedToDoneAcrossARestartAndEachStateIsWritten) {
    Launch();
    // Kept now, as the last Launch puts another user in the client's place.
    const std::string deleted = client->User().ID;
    services.Spoil("gdpr", TestServices::Status(500));
    // A refusal by the server reads as no job, but an answer without a state, as below, throws.
    EXPECT_EQ(services.Await(Deleter()->GetStatus({})), DataProcessingJobState::None);
    services.Spoil("gdpr", TestServices::Body("{}"));
    EXPECT_ANY_THROW(services.Await(Deleter()->GetStatus({})));
    services.Mend();
    EXPECT_TRUE(services.Await(Deleter()->RequestDeletion({})));
    // The user's ID goes out as the one advertising identifier, and the other is null.
    EXPECT_EQ(services.TakeRequests().back().Body, R"({"idfa":null,"gaid":")" + client->User().ID + R"("})");

    // The new deletion service knows of the job only through the profile and the server.
    Launch();
    EXPECT_EQ(services.Await(Deleter()->GetStatus({})), DataProcessingJobState::Queued);
    // Moves the clock on by the time the test server takes to delete, so that the next query finds
    // the job finished.
    services.AdvanceTime(standins::AccountService::DeletionTime);
    EXPECT_EQ(services.Await(Deleter()->GetStatus({})), DataProcessingJobState::Done);
    // Asking while the job was still queued added no write: two changes of state make two entries.
    EXPECT_THAT(profiles.Written, ElementsAre(DataProcessingJobState::Queued, DataProcessingJobState::Done));
    // A finished deletion leaves an answer on record, and that answer is no.
    EXPECT_TRUE(consent.ConsentExists() && !consent.ConsentGiven());
    // Done is reported once; after that there is no job any more.
    EXPECT_EQ(services.Await(Deleter()->GetStatus({})), DataProcessingJobState::None);

    // The backend knows the deleted user no more: the next start signs up a new one.
    EXPECT_EQ(Launch(), UserState::Verified);
    EXPECT_TRUE(auth->IsNewUser());
    EXPECT_THAT(auth->GetUser().User.ID, AllOf(Not(IsEmpty()), Ne(deleted)));
}

/// Every service of the account against a server that fails it in each way.
class ServiceFaults : public Mailbox {
protected:
    using Operation = std::function<Task<std::string>()>;

    /// What became of the operation: its answer, or the kind of its failure.
    std::string Outcome(const Operation& operation) {
        try {
            return services.Await(operation());
        } catch (const net::TimeoutException&) {
            return "time-out";
        } catch (const HttpRequestException&) {
            return "refused";
        } catch (const std::exception&) {
            // Whatever is neither a time-out nor a failed request counts as an answer that could
            // not be read.
            return "unreadable";
        }
    }

    // These overloads turn each result type into a word for the table. They take the task by
    // value, so that the coroutine owns it while it waits.
    static Task<std::string> Said(Task<bool> task) { co_return (co_await task) ? "accepted" : "refused"; }
    static Task<std::string> Said(Task<DataProcessingJobState> task) { co_return EnumName(co_await task); }
    static Task<std::string> Said(Task<std::optional<ProfileResponse>> task) {
        co_return (co_await task) ? "profile" : "nothing";
    }
    static Task<std::string> Said(Task<std::optional<ProfileHash>> task) {
        co_return (co_await task) ? "hash" : "no hash";
    }
    Task<std::string> Fetched() {
        // A failed fetch does not throw, so the outcome is read from what the mailbox holds
        // afterwards.
        co_await mailbox->FetchMailAsync();
        co_return mailbox->HasUnreadMail() ? "mail" : "no mail";
    }

    Online network;
    RecordingProfileService profiles;
    ads::ConsentService consent{Log()};
};

TEST_F(ServiceFaults, EachAnswersAsSpecifiedAndNoneCostsTheStoredIdentity) {
    // A mail is waiting on the server, so "no mail" in the table comes from the fault and not from
    // an empty box.
    Open(R"([{"id": "m1"}])");
    // Read before the first fault, to be compared byte for byte at the end.
    const std::string identity = ReadFile(IdentityFile());
    const std::string refreshToken = AuthJson::Deserialize<AuthStoredIdentity>(identity).RefreshToken.Token;
    const auto cloud =
        std::make_shared<CloudsaveService>(std::make_shared<AuthorizedClient>(requester, client, Backend));
    const auto deleter = std::make_shared<DataDeletionService>(*requester, *auth, profiles, network, consent,
                                                               net::MetaEnvironment::Default());
    const struct {
        const char* path;
        Operation operation;
        std::array<std::string, 4> outcomes; ///< After a 500, a stall, a body that is no JSON and a 204.
    } cases[] = {
        {"profile", [&] { return Said(cloud->TryLoadProfile({})); }, {"refused", "time-out", "unreadable", "nothing"}},
        {"profile",
         [&] { return Said(cloud->WriteProfile(profile::Profile::Empty(), {})); },
         {"refused", "time-out", "unreadable", "no hash"}},
        // A failed fetch is logged, and the home screen goes on without mail; only 200 is a success.
        {"mail", [&] { return Fetched(); }, {"no mail", "no mail", "no mail", "no mail"}},
        {"gdpr/delete",
         [&] { return Said(deleter->RequestDeletion({})); },
         {"refused", "time-out", "unreadable", "unreadable"}},
        {"gdpr/status", [&] { return Said(deleter->GetStatus({})); }, {"None", "time-out", "unreadable", "unreadable"}},
    };
    for (const auto& [path, operation, outcomes] : cases) {
        // The order must match that of the outcomes: index 1 is the stall, so a stalled profile
        // load has to say "time-out".
        const TestServices::Fault faults[] = {TestServices::Status(500), TestServices::Stall(),
                                              TestServices::Body("<html>"), TestServices::Status(204)};
        for (std::size_t index = 0; index < std::size(faults); ++index) {
            SCOPED_TRACE(testing::Message() << path << " " << index);
            // Replaces the fault before it on the same path; Mend clears the last one before the
            // next path's turn.
            services.Spoil(path, faults[index]);
            EXPECT_EQ(Outcome(operation), outcomes[index]);
            // None of these faults may log the player out.
            EXPECT_EQ(client->State(), AuthState::Verified);
        }
        services.Mend();
    }
    EXPECT_EQ(ReadFile(IdentityFile()), identity);
    // A deletion request that failed must not leave a queued state in the profile.
    EXPECT_THAT(profiles.Written, IsEmpty());
    // Neither the stored refresh token nor the current access token may turn up in a log line.
    for (const std::string& token : {refreshToken, client->Token().Token}) {
        EXPECT_THAT(services.Game().Lines(), Each(Not(HasSubstr(token))));
    }
    // Without any lines the check above would pass for nothing.
    EXPECT_TRUE(services.Game().Lines().size() > 0) << "the failures are logged";
}

TEST_F(ServiceFaults, ABaseAddressWithAPathKeepsLoginAtTheRootAndTheOthersEachInTheirWay) {
    // The bases differ in the final slash alone. Login drops the base's path, profile and mail
    // append to it, and deletion resolves against it as a relative address, where a last segment
    // without a slash is replaced: "/api/" keeps its "api" and "/api" loses it.
    const struct {
        std::string base;
        std::vector<std::string> paths;
    } cases[] = {
        {"https://meta.kestrel.invalid/api/",
         {"/v1.0/auth/register", "/api/v1.0/profile", "/api/v2.0/mail", "/api/v1.0/gdpr/delete"}},
        {"https://meta.kestrel.invalid/api",
         {"/v1.0/auth/register", "/api/v1.0/profile", "/api/v2.0/mail", "/v1.0/gdpr/delete"}},
    };
    for (const auto& [base, paths] : cases) {
        SCOPED_TRACE(base);
        // Without a stored identity the launch has to register, which gives the first expected
        // path in both rounds.
        std::filesystem::remove(IdentityFile());
        Launch(true, base);
        const auto cloud =
            std::make_shared<CloudsaveService>(std::make_shared<AuthorizedClient>(requester, client, base));
        std::string mailBase = base;
        // Cuts off trailing slashes, so "/api/" becomes "/api"; a base without one stays as it is.
        mailBase.erase(mailBase.find_last_not_of('/') + 1);
        const auto provider =
            std::make_shared<DefaultVornMailProvider>(Logs::Meta(), requester, client, mailBase, "en-us");
        provider->SetAPIVersion("v2.0");
        const auto system = std::make_shared<MailboxSystem>(Logs::Mailbox());
        system->RegisterMailProvider(provider);
        net::MetaEnvironment environment = net::MetaEnvironment::Default();
        // Deletion takes its address from the environment, so the base has to be set here as well.
        environment.MetaEndpointURL = Uri(base);
        const auto deleter =
            std::make_shared<DataDeletionService>(*requester, *auth, profiles, network, consent, environment);

        services.Await(cloud->TryLoadProfile({}));
        services.Await(system->FetchMails());
        services.Await(deleter->RequestDeletion({}));
        // The login's request is still on record, and the order of the three calls above is that
        // of the remaining paths.
        EXPECT_EQ(services.TakePaths(), paths);
    }
}

} // namespace
} // namespace kestrel::account
