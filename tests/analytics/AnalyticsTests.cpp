/*
 * Follows analytics events from posting, through the stored log, to the upload and the server's
 * own record. The fixture tests run the whole game against test services and may start it several
 * times over the same data, as a player's launches would. The plain tests build a service or
 * backend directly, with a scripted backend or requester, to reach failures and thread timing.
 * Frames and clock are moved by hand, and what arrived is compared in order, which also exposes
 * lost or repeated events.
 */
#include <gmock/gmock.h>

#include "analytics/AnalyticsManager.h"
#include "analytics/AnalyticsWrapper.h"
#include "analytics/AudienceManager.h"
#include "analytics/events/GameEvents.h"
#include "analytics/storage/PersistentAnalyticsEventLog.h"
#include "analytics/upload/DefaultAnalyticsService.h"
#include "analytics/upload/HttpBackend.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "engine/device/Preferences.h"
#include "net/http/IHttpRequester.h"
#include "support/RecordingChannel.h"
#include "support/services/TestServices.h"

namespace kestrel::analytics {
namespace {

using namespace testing;

class Analytics : public Test {
protected:
    // Can be called repeatedly within a test; each call is another launch over the data the last
    // one left.
    void Start(bool online = true) {
        services.StartGame(online);
        AnalyticsManager::Init();
    }

    // Writes into the package's settings, so the tests call it before the launch that should read
    // it.
    void Configure(const std::string& id, const std::string& json) {
        WriteFile(services.Package() / "settings" / ("vorn.analytics." + id + ".json"), json);
    }

    static void PostLevel(int level) {
        AnalyticsPostEventHelper::PostLevelUpEvent(LevelUpParameters().SetLevel(level));
    }

    /// What the server has accepted under that name, once the periodic upload has had its turn.
    std::vector<Json> Received(const std::string& name) {
        // The server's log keeps growing across launches, so the result holds earlier events too.
        // Tests therefore take the last one or compare the full list.
        services.StepFor(65);
        std::vector<Json> events;
        services.Change([&](auto&) {
            for (const auto& line : Strings::Split(ReadFile(services.DataFolder() / "services/analytics.log"), '\n')) {
                // Splitting text that ends in a line break leaves an empty last piece, which is
                // not valid JSON and must be skipped.
                if (!line.empty() && Json::Parse(line)["event_name"] == Json(name)) {
                    events.push_back(Json::Parse(line));
                }
            }
        });
        return events;
    }

    // Without a key the whole group is returned as text, which also fixes the order of its
    // members.
    static std::vector<std::string> Texts(const std::vector<Json>& events, const std::string& group,
                                          const std::string& key = {}) {
        std::vector<std::string> texts;
        for (const Json& event : events) {
            texts.push_back((key.empty() ? event[group] : event[group][key]).Text());
        }
        return texts;
    }

    // Joins the names in the order they are stored, so a reordered event fails as well as an
    // incomplete one.
    static std::string Keys(const Json& object) {
        std::string keys;
        for (const auto& member : object.AsObject()) {
            keys += (keys.empty() ? "" : " ") + member.first;
        }
        return keys;
    }

    TestServices services;
};

TEST_F(Analytics, EventsReachTheServerWithTheirKeysInOrderPlainAndCompressed) {
    for (const bool compressed : {false, true}) {
        Configure("package",
                  fmt::format(R"({{"UseAutoFlushFeature": true, "UseCompressionForFlush": {}}})", compressed));
        Start();
        AnalyticsWrapper::UpdateUserBackendID("user");
        // The value is set twice on purpose: the second call replaces the number but keeps its
        // place before "type". A type of nullopt is sent as null and not left out.
        AnalyticsPostEventHelper::PostWarningEvent(
            WarningParameters().SetValue(1).SetType(std::nullopt).SetValue(0.1f));

        const Json event = Received("warning").back();
        EXPECT_EQ(Keys(event), "event_id event_timestamp event_name device core common custom");
        EXPECT_EQ(Keys(event["core"]), "platform app_id app_version user_id vendor_id sample_val install_source "
                                       "session_id session_no session_time_ms backend_id");
        EXPECT_EQ(event["custom"].Text(), R"({"value":0.1,"type":null})");
        EXPECT_EQ(event["event_timestamp"].AsInt64(), TestServices::StartTime.ToUnixMilliseconds());
        const HttpHeaders headers = services.TakeRequests().back().Headers;
        EXPECT_EQ(headers.Find("Content-Encoding") == "gzip", compressed);
        EXPECT_EQ(headers.Find("Content-Md5").has_value(), compressed);
    }
    // The log covers both rounds. The session number goes on from 1 to 2 while the user id stays,
    // so both survive a restart.
    const auto starts = Received("session_start");
    EXPECT_THAT(Texts(starts, "core", "session_no"), ElementsAre("1", "2"));
    EXPECT_EQ(starts[0]["core"]["user_id"], starts[1]["core"]["user_id"]);
}

TEST_F(Analytics, EventsArriveOnceAndInOrderThroughKillsAndRefusals) {
    Configure("package",
              R"({"UseAutoFlushFeature": true, "ChunkSizeThresholdKB": 2, "UseEncryptionForStorage": true})");
    std::vector<std::string> posted;
    // Seven events a call, with levels counting on from earlier calls. The four calls below give
    // the levels 0 to 27.
    const auto post = [&] {
        for (int count = 0; count < 7; ++count) {
            PostLevel(static_cast<int>(posted.size()));
            posted.push_back(std::to_string(posted.size()));
        }
    };
    Start(false);
    post();
    // A 503 is tried a second time straight away, while 204 and 400 end the attempt after one
    // request. None of the three may make the game drop its events.
    for (const auto& [status, tries] : {std::pair{503, 2}, {204, 1}, {400, 1}}) {
        services.Spoil("analytics", TestServices::Status(status));
        Start();
        services.StepFor(0.5);
        EXPECT_THAT(services.TakeRequests(), SizeIs(tries)) << status;
        post();
    }
    Start(false);
    // A spoiled answer comes after the server has stored the upload.
    services.Change([&](auto&) { std::filesystem::remove(services.DataFolder() / "services/analytics.log"); });
    services.Mend();
    Start();
    EXPECT_EQ(Texts(Received("level_up"), "custom", "level"), posted);
    // Another launch must send nothing again: the list stays the same.
    Start();
    EXPECT_EQ(Texts(Received("level_up"), "custom", "level"), posted);
}

TEST_F(Analytics, OnlyALongTimeInTheBackgroundStartsANewSession) {
    Start();
    Application& application = PerGame<Application>();
    // The first value is exactly 30 minutes and keeps the session; one millisecond more starts the
    // next.
    for (const int milliseconds : {1'800'000, 1'800'001}) {
        application.SetFocused(false);
        application.PauseChanged.Raise(true);
        services.AdvanceTime(TimeSpan::FromMilliseconds(milliseconds));
        application.PauseChanged.Raise(false);
        application.SetFocused(true);
    }
    EXPECT_THAT(Texts(Received("session_start"), "core", "session_no"), ElementsAre("1", "2"));
    // One for each move to the background, and one a second into the session that lasted.
    EXPECT_THAT(Texts(Received("user_engagement"), "core", "session_no"), ElementsAre("1", "1", "2"));
}

TEST_F(Analytics, AUserWhoseSampleValueReachesThePercentageSendsNothing) {
    Configure("project", R"({"SampledEvents": {"level_up": 25}})");
    for (const int sampleValue : {24, 25}) {
        // Start is not used here, because the sample value has to be written after the game exists
        // but before analytics reads it.
        services.StartGame();
        PerGame<Preferences>().SetInt("AnalyticsPackage_UserSampleVal", sampleValue);
        AnalyticsManager::Init();
        PostLevel(sampleValue);
        // With a limit of 25, the value 24 sends and 25 does not. The second round expects the
        // same list because the log still holds the first event.
        EXPECT_THAT(Texts(Received("level_up"), "custom", "level"), ElementsAre("24"));
    }
}

TEST_F(Analytics, DeviceInfoGoesOncePerInstallationAndConsentAfterStartUp) {
    for (int launch = 0; launch < 2; ++launch) {
        Start();
        // Only the first launch sets age and consent, between the start and end of its start-up.
        // The second sets neither and must add no session data.
        AnalyticsWrapper::PostBootstrapStart("game", 0);
        if (launch == 0) {
            AnalyticsWrapper::UpdateSessionAge(16);
            AnalyticsWrapper::UpdateSessionGDPR(true);
        }
        AnalyticsWrapper::PostBootstrapEnd("game", 5);
        EXPECT_THAT(Received("device_info"), SizeIs(1));
    }
    EXPECT_THAT(Texts(Received("session_data"), "custom"),
                ElementsAre(R"({"age":16,"consent":"Given","lang":"","region_code":"","cmp":""})"));
}

TEST_F(Analytics, TheAudienceCacheKeepsWhatItDoesNotKnow) {
    // The cache holds just a country. Setting the age and starting again must write the new values
    // without losing it.
    WriteFile(services.DataFolder() / "audience/cache", R"({"country":"dk"})");
    services.StartGame();
    AudienceManager::SetUserAge(15);
    services.StartGame();
    EXPECT_THAT(AudienceManager::GetAudienceParams(), ElementsAre(Pair("age", "15"), Pair("coppa", "true"),
                                                                  Pair("country", "dk"), Pair("platform", "android")));
}

TEST(AnalyticsService, NeitherAFailedAppendNorAFailedFlushStopsLaterOnesAndShutdownStoresTheQueue) {
    struct FailingBackend : IBackend {
        Task<> Flush(std::shared_ptr<IChunkConsumer>, CancellationToken) override {
            ++Flushes;
            // Returns a failed task instead of throwing from the call, so the failure reaches the
            // service when it awaits the flush.
            return TaskFromException(IOException("down"));
        }
        int Flushes = 0;
    };
    TestRuntime game;
    const auto storage =
        std::make_shared<FileStorage>(PerGame<Application>().DataFolder, Log::Null, StoredFileBound::Cache);
    const auto log = PersistentAnalyticsEventLog::CreateAnalyticsEventLog("q", 1, 100, storage, {});
    const auto backend = std::make_shared<FailingBackend>();
    const auto service = std::make_shared<DefaultAnalyticsService>(log, Log(), 60);
    service->SetupBackend(backend, false);

    // The 2000-character name is there to make this append fail; the events after it must still be
    // stored and flushed.
    service->PostEvent(AnalyticsEvent(std::string(2000, 'x')), true);
    for (int flush = 1; flush <= 2; ++flush) {
        service->PostEvent(AnalyticsEvent("transaction"), true);
        game.Step();
        // The count rises by one each round although each flush fails, so a failure does not
        // switch off the next.
        EXPECT_EQ(backend->Flushes, flush);
    }

    // With the worker held up, only Shutdown itself can store the event.
    std::atomic<bool> released = false;
    RunOnWorker([&released] { released.wait(false); }).Forget();
    service->PostEvent(AnalyticsEvent("last"), true);
    service->Shutdown();
    // Checked before the worker is released, so the event can only have been stored by the call to
    // Shutdown.
    EXPECT_THAT(log->GetDecoratedChunkForSending()->Data, HasSubstr(R"("event_name":"last")"));
    // The flag is set before the notify: a waiter woken while it still reads false would go back
    // to waiting.
    released = true;
    released.notify_all();
    game.Step();
}

TEST(AnalyticsUpload, AnAnswerThatDoesNotTakeTheEventsIsToldOnceForEachStatusAndTheEventsWait) {
    struct Answering : net::IHttpRequester {
        Task<HttpResponse> Request(HttpRequest, CancellationToken) override {
            HttpResponse response;
            // Answers follow the script in order. One request more than planned makes at() throw
            // instead of passing unnoticed.
            response.Status = Statuses.at(Sent++);
            return TaskFromResult(std::move(response));
        }
        std::vector<int> Statuses;
        std::size_t Sent = 0;
    };
    TestRuntime game;
    const auto storage =
        std::make_shared<FileStorage>(PerGame<Application>().DataFolder, Log::Null, StoredFileBound::Cache);
    const auto log = PersistentAnalyticsEventLog::CreateAnalyticsEventLog("q", 1, 100, storage, {});
    const auto requester = std::make_shared<Answering>();
    // A 503 is asked again at once; each other answer ends the flush.
    requester->Statuses = {999, 999, 302, 503, 503, 200, 999};
    const auto logged = std::make_shared<RecordingChannel>();
    const auto backend = std::make_shared<HttpBackend>(Log(logged), requester, "http://127.0.0.1:9", false, false);
    // Steps frames until the task is done, so the flushes never overlap.
    const auto flush = [&] {
        Task<> flushing = backend->Flush(log, {});
        game.StepUntil([&] { return flushing.IsDone(); });
    };
    log->Append(R"({"event_name":"first"})");
    for (int times = 0; times < 5; ++times) {
        flush();
    }
    EXPECT_FALSE(log->HasData()) << "taken at the 200";
    log->Append(R"({"event_name":"second"})");
    flush();
    EXPECT_EQ(requester->Sent, 7u);
    // Seven answers give four lines. The repeated 999 and the retried 503 are told once, but the
    // 999 after the 200 is told again, so a success clears what was already reported.
    EXPECT_THAT(logged->Lines,
                ElementsAre(HasSubstr("answered 999 to POST http://127.0.0.1:9/v1.0/analytics/send"),
                            HasSubstr("answered 302"), HasSubstr("answered 503"), HasSubstr("answered 999")));
    EXPECT_TRUE(log->HasData()) << "the events of the last, refused upload wait";
}

TEST(AnalyticsService, TheMainThreadLeavesEveryAppendToTheWorkerInTheOrderOfPosting) {
    TestRuntime game;
    const auto storage =
        std::make_shared<FileStorage>(PerGame<Application>().DataFolder, Log::Null, StoredFileBound::Cache);
    const auto log = PersistentAnalyticsEventLog::CreateAnalyticsEventLog("q", 100, 1000, storage, {});
    const auto service = std::make_shared<DefaultAnalyticsService>(log, Log(), 60);

    // With the worker held up, as by a slow disk, no post may wait for it.
    std::atomic<bool> released = false;
    RunOnWorker([&released] { released.wait(false); }).Forget();
    service->PostEvent(AnalyticsEvent("queued"), true);
    service->PostEvent(AnalyticsEvent("session_start"), false);
    // Both posts have returned while the worker is still blocked, so the empty log shows that
    // neither wrote on the calling thread.
    EXPECT_FALSE(log->HasData());
    released = true;
    released.notify_all();
    game.Step();
    // The two posts differ in their second argument, yet the order of posting must hold between
    // them.
    EXPECT_THAT(log->GetDecoratedChunkForSending()->Data,
                ContainsRegex(R"("event_name":"queued".*"event_name":"session_start")"));
}

} // namespace
} // namespace kestrel::analytics
