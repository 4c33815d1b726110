/*
 * Checks how requests, the server's time, the online state and the choice of backend come out when
 * the network or a clock misbehaves. The HTTP and listener tests start a game on TestServices, use
 * Spoil to set how it answers from then on, and step frames through Await, StepFor or StepUntil.
 * The ServerTimeHelper tests instead move the clock by hand, FollowFrames setting the device's
 * date and Advance letting time pass. The MetaSettings tests need no network: they look at
 * settings files and at the addresses a manifest may name.
 */
#include <gmock/gmock.h>

#include "core/logging/Logs.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/base/FrameLoop.h"
#include "net/connection/MetaEnvironment.h"
#include "net/connection/NetworkConnectionListener.h"
#include "net/http/HttpExtensions.h"
#include "net/http/HttpRequester.h"
#include "support/services/TestServices.h"

namespace kestrel::net {
namespace {

using namespace testing;

HttpRequest Ping() {
    return {"GET", Uri("https://ping.kestrel.invalid/ping")};
}

TEST(HttpRequester, AnyStatusIsAResponseAndEveryTransportFailureHasItsType) {
    TestServices services;
    services.StartGame();
    HttpRequester requester;

    services.Spoil("ping", TestServices::Status(500));
    const HttpResponse response = services.Await(requester.Request(Ping(), {}));
    EXPECT_EQ(response.StatusName(), "InternalServerError");
    EXPECT_EQ(response.Date(), TestServices::StartTime);

    services.Spoil("ping", TestServices::Stall());
    EXPECT_THROW(services.Await(requester.Request(Ping(), {})), TimeoutException);
    services.Spoil("ping", TestServices::CutOff());
    EXPECT_THAT([&] { services.Await(requester.Request(Ping(), {})); },
                ThrowsMessage<NetworkException>("Failed: GET https://ping.kestrel.invalid/ping"));
    // The connection itself is refused here, so the failure counts as being offline and not as a
    // NetworkException.
    EXPECT_THAT([&] { services.Await(requester.Request({"GET", Uri("http://127.0.0.1:1/")}, {})); },
                ThrowsMessage<OfflineException>(HasSubstr("status: ConnectFailure")));
    PerGame<HttpClient>().DisconnectServices();
    // Result is read without stepping a frame, so with the services disconnected the request must
    // already have failed when Request returns.
    EXPECT_THROW(requester.Request(Ping(), {}).Result(), OfflineException);
    // Every way of failing above has to give back its place, or the count would stay above zero.
    EXPECT_EQ(PerGame<HttpClient>().RequestsInFlight(), 0);
}

TEST(HttpRequester, ARequestWaitsForASlotAndItsTimeStartsOnlyThen) {
    TestServices services;
    services.StartGame();
    services.Spoil("ping", TestServices::Stall());
    // With a single slot, first holds it and the other two queue behind it.
    HttpRequester requester({}, {.Concurrency = 1});
    const CancellationSource impatient;
    const auto first = requester.Request(Ping(), {});
    const auto cancelled = requester.Request(Ping(), impatient.Token());
    const auto last = requester.Request(Ping(), {});

    impatient.Cancel();
    // Cancelled while still queued, it ends without a frame being stepped, and with the same
    // exception type as a request that ran out of time.
    EXPECT_THROW(cancelled.Result(), TimeoutException);
    EXPECT_THROW(services.Await(first), TimeoutException);
    EXPECT_THROW(services.Await(last), TimeoutException);
    // Two stalled requests one after the other take about 5 s each. If the time of last ran from
    // its call instead of from its slot, both would end at about 5 s.
    EXPECT_NEAR(PerGame<FrameTime>().UnscaledTotal, 10, 0.1);
}

TEST(HttpRequester, QuittingDuringAStalledRequestTakesUnderASecond) {
    // Held in an optional so that the test can take the services down at a moment it chooses and
    // measure that.
    std::optional<TestServices> services(std::in_place);
    services->StartGame();
    services->Spoil("ping", TestServices::Stall());
    std::make_shared<HttpRequester>()->Request(Ping(), {}).Forget();
    // The request must have reached the server first, or there would be nothing stalled to quit
    // from.
    services->StepUntil([&] { return !services->TakeRequests().empty(); });

    const auto start = std::chrono::steady_clock::now();
    services.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(HttpRequester, ATokenCannotSmuggleAHeader) {
    HttpRequest request = Ping();
    // CR LF ends a header line in HTTP, so what follows it would count as a header of its own. The
    // whole token is rejected rather than cut at the break.
    EXPECT_THROW(Bearer(request, "token\r\nX-Admin: yes"), ArgumentException);
}

// The window includes both its ends: the moment of the build and the same moment YearsOfPlay later
// are taken, and one second beyond either is not.
TEST(ServerTimeHelper, TakesOnlyATimeFromTheBuildUntilSomeYearsAfter) {
    TestRuntime game;
    const DateTime built = ServerTimeWindow::BuildDate();
    const struct {
        DateTime date;
        bool taken;
    } cases[] = {
        {built, true},
        {built.AddYears(ServerTimeWindow::YearsOfPlay), true},
        {built.AddSeconds(-1), false},
        {built.AddYears(ServerTimeWindow::YearsOfPlay).AddSeconds(1), false},
        {DateTime(9999, 12, 31, 23, 59, 59, DateTimeKind::Utc), false},
        {DateTime::UnixEpoch(), false},
    };
    for (const auto& [date, taken] : cases) {
        // The device's clock agrees, so that only the window decides; outside it, it is no estimate either.
        Clock::Current().FollowFrames(date);
        // A new helper for each case, as an answer believed earlier would have a say in the next
        // verdict.
        ServerTimeHelper helper;
        EXPECT_EQ(helper.UpdateServerTime(date), taken ? ServerTimeVerdict::Taken : ServerTimeVerdict::OutsideWindow)
            << date.ToIsoString();
        EXPECT_EQ(helper.HasFetchedServerTime(), taken) << date.ToIsoString();
        if (taken) {
            EXPECT_EQ(helper.ServerTime(), date);
        }
    }
}

TEST(ServerTimeHelper, BelievesAnAnswerOnlyWhereTheDeviceAndTheStampsBearItOut) {
    TestRuntime game;
    // A hundred days after the build keeps even the cases 61 days either way inside the window, so
    // that a refusal here is Disagrees and not OutsideWindow.
    const DateTime device = ServerTimeWindow::BuildDate().AddDays(100);
    const TimeSpan hour = TimeSpan::FromHours(1), day = TimeSpan::FromDays(1), months = TimeSpan::FromDays(61);
    const struct {
        TimeSpan answer;               ///< From the device's clock.
        std::optional<TimeSpan> stamp; ///< The latest stored stamp, from the device's clock.
        bool taken;
    } cases[] = {
        {TimeSpan::FromMinutes(50), TimeSpan::Zero(), true},
        {-TimeSpan::FromMinutes(50), TimeSpan::Zero(), true},
        // Behind the device: believed unless the stamps prove it wrong, as a time behind them costs nothing.
        {-hour * 2, std::nullopt, true},
        {-day, -day * 2, true},
        {-hour * 2, TimeSpan::Zero(), false},
        {-day, -hour * 3, false},
        {-months, -day, false},
        // Ahead of the device: believed only where the stamps prove the device wrong.
        {hour * 2, std::nullopt, false},
        {day, TimeSpan::Zero(), false},
        {months, -day, false},
        {day, day - TimeSpan::FromMinutes(5), true},
        {months, months, true},
    };
    // Two cases traced: an answer one day behind, with a stamp 3 hours behind, lies 21 hours
    // before a time already seen and is refused. An answer one day ahead, with a stamp 5 minutes
    // short of that, is taken, because the stamp shows the device to be almost a day slow.
    for (const auto& [answer, stamp, taken] : cases) {
        const std::string name =
            fmt::format("{} with stamps at {}", answer.ToString(), stamp ? stamp->ToString() : std::string("none"));
        Clock::Current().FollowFrames(device);
        ServerTimeHelper helper;
        if (stamp) {
            // HoldStamps returns true only when it takes back an answer already believed, and here
            // there is none yet.
            EXPECT_FALSE(helper.HoldStamps(device + *stamp)) << name;
        }
        EXPECT_EQ(helper.UpdateServerTime(device + answer),
                  taken ? ServerTimeVerdict::Taken : ServerTimeVerdict::Disagrees)
            << name;
        // An answer that disagrees still leaves a time to play by, marked as an estimate, unlike
        // one outside the window, which leaves none.
        ASSERT_TRUE(helper.HasFetchedServerTime()) << name;
        EXPECT_EQ(helper.Estimates(), !taken) << name;
        // Not taken, the game goes by the device's clock, or the stamps where the device stands behind them.
        const DateTime goesBy = taken ? device + answer : std::max(device, device + stamp.value_or(TimeSpan::Zero()));
        EXPECT_EQ(helper.ServerTime(), goesBy) << name;
    }
}

TEST(ServerTimeHelper, StampsReadAfterTheFirstAnswerStillRefuteIt) {
    TestRuntime game;
    const DateTime device = ServerTimeWindow::BuildDate().AddDays(100);
    Clock::Current().FollowFrames(device);
    ServerTimeHelper helper;
    // Two hours behind the device is believed as long as no stamp speaks against it.
    ASSERT_EQ(helper.UpdateServerTime(device.AddHours(-2)), ServerTimeVerdict::Taken);
    // The stamp is 1 h 50 min later than the answer, so the answer is taken back and the device's
    // clock, ahead of the stamp, is used.
    EXPECT_TRUE(helper.HoldStamps(device.AddMinutes(-10)));
    EXPECT_EQ(helper.ServerTime(), device);
    EXPECT_TRUE(helper.Estimates());

    ServerTimeHelper older;
    ASSERT_EQ(older.UpdateServerTime(device.AddHours(-2)), ServerTimeVerdict::Taken);
    EXPECT_FALSE(older.HoldStamps(device.AddHours(-5))) << "the stamps are older than the answer";
    EXPECT_EQ(older.ServerTime(), device.AddHours(-2));

    // Nor does the device's clock refute an answer ahead of it once the stamps show that clock to stand behind.
    ServerTimeHelper behind;
    ASSERT_EQ(behind.UpdateServerTime(device.AddDays(365)), ServerTimeVerdict::Disagrees);
    Clock::Current().Advance(TimeSpan::FromSeconds(2));
    // The stamp lies 364 days ahead of the device, so it is the device that is wrong. The answer
    // of 365 days that had disagreed is now believed, with the 2 seconds since then added to it.
    // Nothing believed was taken back, hence false.
    EXPECT_FALSE(behind.HoldStamps(device.AddDays(364)));
    EXPECT_FALSE(behind.Estimates());
    EXPECT_EQ(behind.ServerTime(), device.AddDays(365).AddSeconds(2));
    EXPECT_EQ(behind.UpdateServerTime(device.AddDays(365).AddSeconds(5)), ServerTimeVerdict::Taken);
}

// A first answer is weighed against the device and the stamps; later ones are weighed against the
// believed time as carried forward.
TEST(ServerTimeHelper, OnceAnAnswerIsBelievedTheMonotonicClockJudgesTheNext) {
    TestRuntime game;
    const DateTime device = ServerTimeWindow::BuildDate().AddDays(100);
    Clock::Current().FollowFrames(device);
    ServerTimeHelper helper;
    ASSERT_EQ(helper.UpdateServerTime(device.AddHours(-5)), ServerTimeVerdict::Taken);
    // Advance moves the time that is carried along, while the FollowFrames after it changes just
    // the device's date.
    Clock::Current().Advance(TimeSpan::FromMinutes(10));
    // The player moves the device's clock: the time carried forward does not follow.
    Clock::Current().FollowFrames(device.AddDays(3));
    const DateTime carried = device.AddHours(-5).AddMinutes(10);
    EXPECT_EQ(helper.ServerTime(), carried);
    // The last offset, 3 days, lands 4 h 50 min behind the moved device and would pass as a first
    // answer. Against the carried time it is refused, and a refusal leaves that time as it was.
    for (const TimeSpan off : {TimeSpan::FromHours(2), TimeSpan::FromDays(-1), TimeSpan::FromDays(3)}) {
        EXPECT_EQ(helper.UpdateServerTime(carried + off), ServerTimeVerdict::Disagrees) << off.ToString();
        EXPECT_EQ(helper.ServerTime(), carried);
    }
    // Three minutes off is near enough, and the answer then replaces the carried time.
    EXPECT_EQ(helper.UpdateServerTime(carried.AddMinutes(3)), ServerTimeVerdict::Taken);
    EXPECT_EQ(helper.ServerTime(), carried.AddMinutes(3));
}

class Listener : public Test {
protected:
    Listener() {
        services.StartGame();
        listener = &PerGame<NetworkConnectionListener>();
        // Added before Initialize, so that no change of the online state goes unrecorded.
        listener->InternetAvailabilityChanged.Add([this](bool online) { changes.push_back(online); });
        listener->Initialize(std::make_shared<HttpRequester>(), {}, {});
    }

    // Declared before services so that it is destroyed after them, as the callback writes into it
    // for as long as the listener lives.
    std::vector<bool> changes;
    TestServices services;
    NetworkConnectionListener* listener = nullptr;
};

TEST_F(Listener, PingsEverMoreRarelyAndCarriesTheServersTimeForward) {
    EXPECT_TRUE(services.Await(listener->ScheduleInternetConnectionCheck({})));
    // Sets the device's date to another century, which would show at once if the reported time
    // were taken from it.
    Clock::Current().FollowFrames(DateTime(2000, 1, 1));
    services.StepFor(2);
    EXPECT_NEAR((listener->ServerTime() - TestServices::StartTime).TotalSeconds(), 2, 0.1);

    // Due about 3, 9 and 18 seconds after the first, and then not before 30.
    services.StepFor(25);
    // One check by hand and those due at about 3, 9 and 18 s fall within the 27 s stepped so far.
    EXPECT_THAT(services.TakeRequests(), SizeIs(4));
    // Several good pings raise the event once, because it tells of a change and not of each check.
    EXPECT_THAT(changes, ElementsAre(true));
}

TEST_F(Listener, OnlyAGameThatWasOnlinePingsTwiceBeforeGivingUp) {
    ASSERT_TRUE(services.Await(listener->ScheduleInternetConnectionCheck({})));
    services.Spoil("ping", TestServices::Status(500));
    // The first round starts online and allows a second ping before giving up; the next starts
    // offline and gives up after one.
    for (const std::size_t pings : {2, 1}) {
        services.TakeRequests();
        EXPECT_FALSE(services.Await(listener->ScheduleInternetConnectionCheck({})));
        EXPECT_THAT(services.TakeRequests(), SizeIs(pings));
    }
    // A status of 500 is still an answer, so there is a time to report. The stall below brings
    // none, and the value becomes -1.
    EXPECT_GE(listener->LastInternetCheckTimeMS(), 0);

    services.Spoil("ping", TestServices::Stall());
    EXPECT_FALSE(services.Await(listener->ScheduleInternetConnectionCheck({})));
    EXPECT_EQ(listener->LastInternetCheckTimeMS(), -1);
    EXPECT_THAT(changes, ElementsAre(true, false));
}

TEST_F(Listener, SendsNothingWhilePausedOrWithoutAConnection) {
    services.Await(listener->ScheduleInternetConnectionCheck({}));
    services.TakeRequests();
    PerGame<Application>().PauseChanged.Raise(true);
    const Task<bool> check = listener->ScheduleInternetConnectionCheck({});
    services.StepFor(10);
    // A check asked for while paused is neither sent nor failed: it waits for the game to resume.
    EXPECT_FALSE(check.IsDone());

    // Reported before the resume, so that the waiting check finds no connection when it wakes and
    // ends false without a ping.
    listener->OnReceivedNetworkStatus(NetworkStatus::NoConnection);
    PerGame<Application>().PauseChanged.Raise(false);
    EXPECT_FALSE(services.Await(check));
    EXPECT_THAT(services.TakeRequests(), IsEmpty());
}

TEST(MetaSettings, AFileThatLeavesOutTheEndpointMeansProductionAndThePlayersFolderHasNoSay) {
    TestServices services;
    services.StartGame();
    // Stage in the player's folder must not show up in any Fetch below.
    WriteFile(services.DataFolder() / "settings/meta.environment.json", R"({"Endpoint": "Stage"})");
    WriteFile(services.Package() / "settings/meta.environment.json", R"({"EndpointFallbackURL": "https://a/"})");
    EXPECT_EQ(MetaSettings::Fetch().Endpoint, MetaEndpoint::Prod);
    EXPECT_EQ(MetaSettings::Fetch().EndpointFallbackURL, "https://a/");

    // The generated file in the package is read too, and by the next Fetch of the same game.
    WriteFile(services.Package() / "settings/generated/meta.environment.json", R"({"Endpoint": "Dev"})");
    EXPECT_EQ(MetaSettings::Fetch().Endpoint, MetaEndpoint::Dev);
}

TEST(MetaSettings, AManifestsBackendIsTakenOnlyOverHttpsToAnAllowedHostOrOnLoopback) {
    TestRuntime game;
    MetaSettings settings;
    settings.BackendHosts = {"kestrel.invalid", "127.0.0.1"};
    const struct {
        std::string named;
        bool taken;
    } cases[] = {
        {"https://meta.kestrel.invalid/", true},     {"https://meta-dev.kestrel.invalid:8443/", true},
        {"https://kestrel.invalid/", true},          {"http://127.0.0.1:8080/", true},
        {"http://meta.kestrel.invalid/", false},     {"http://backend.example.invalid/", false},
        {"https://backend.example.invalid/", false}, {"https://meta.kestrel.invalid.example/", false},
        {"https://evilkestrel.invalid/", false},     {"http://127.0.0.2:8080/", false},
        {"ftp://meta.kestrel.invalid/", false},
    };
    for (const auto& [named, taken] : cases) {
        const std::size_t before = game.Lines().size();
        const Uri chosen = settings.ChooseBackend(Uri(named), Logs::Network());
        EXPECT_EQ(chosen, taken ? Uri(named) : Uri(settings.EndpointFallbackURL)) << named;
        // A refusal writes one line and falls back to EndpointFallbackURL, while a backend that is
        // taken is not logged.
        EXPECT_EQ(game.Lines().size() - before, taken ? 0U : 1U) << named;
    }
    // Relies on the ftp address being the last case in the table.
    EXPECT_THAT(game.Lines().back(), HasSubstr("Refused the backend ftp://meta.kestrel.invalid/"));
}

} // namespace
} // namespace kestrel::net
