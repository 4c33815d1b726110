#include <gmock/gmock.h>

#include "analytics/attribution/SingularSDKProvider.h"
#include "analytics/attribution/UserAttributionManager.h"
#include "analytics/crash/FirebaseApplication.h"
#include "analytics/crash/FirebaseCrashlytics.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TypeRegistry.h"
#include "standins/StandIns.h"
#include "standins/sdks/StandInSdks.h"
#include "support/TestRuntime.h"

namespace kestrel::analytics {
namespace {

using namespace testing;
using standins::StandInAttributionSdk;
using standins::StandInCrashReportSdk;

TEST(CrashReports, CallsWaitForTheCheckAndAreDroppedWhenItFails) {
    for (const auto result : {DependencyStatus::Available, DependencyStatus::UnavailableOther}) {
        // A runtime for each result, so that nothing kept per game carries over from the first
        // round to the second.
        TestRuntime game;
        standins::InstallStandInSdks();
        auto& sdk = static_cast<StandInCrashReportSdk&>(*PerGame<VendorSdks>().CrashReports);
        sdk.CheckResult = result;
        FirebaseApplication::Init();
        FirebaseCrashlytics::EnableForwarding();
        // The second call must not double the breadcrumbs: "early" is expected once.
        FirebaseCrashlytics::EnableForwarding();
        EngineLog::Warning("test", "early");
        EngineLog::Exception(Exception("never forwarded"));
        EXPECT_THAT(sdk.CurrentReport().Breadcrumbs, IsEmpty());

        game.Step();
        // No step follows: once the check has passed, a warning from another thread reaches the
        // report directly.
        std::thread([] { EngineLog::Warning("test", "late"); }).join();
        const std::deque<std::string> all = {"early", "late"};
        EXPECT_EQ(sdk.CurrentReport().Breadcrumbs,
                  result == DependencyStatus::Available ? all : std::deque<std::string>());
    }
}

class Attribution : public Test {
protected:
    // The members are built before this body runs, so the manager already exists when the SDK and
    // the configuration are put in place. It can rely on them no earlier than Initialize.
    Attribution() {
        standins::InstallStandInSdks();
        PerGame<TypeRegistry>().Add<SingularSDKConfiguration>();
        PerGame<Assets>().Files.Add(ProviderConfiguration::ActiveProviderConfigurationPath + std::string(".json"),
                                    R"({"type": "SingularSDKConfiguration", "APIKey": "key"})");
    }

    static StandInAttributionSdk& Sdk() {
        return static_cast<StandInAttributionSdk&>(*PerGame<VendorSdks>().Attribution);
    }

    TestRuntime game;
    UserAttributionManager& manager = PerGame<UserAttributionManager>();
};

TEST_F(Attribution, WithoutConsentTheSdkIsNeverStartedOrTold) {
    EXPECT_THROW(manager.Initialize({}, {"", true}), UserAttributionInitException);
    manager.Initialize({}, {"user", false});
    manager.TrackLogin();
    manager.SetUninstallToken("token");
    PerGame<AttributionSources>().ImpressionDataReady.Raise({});
    EXPECT_FALSE(Sdk().StartedWith);
    EXPECT_THAT(Sdk().Reports, IsEmpty());
    EXPECT_EQ(Sdk().DeviceToken, "");
}

TEST_F(Attribution, LinksAndImpressionsBecomeEventsAndOtherThreadsWaitTheirTurn) {
    // The first a wins, k=v=w is left out for its second equals sign, and b= gives an empty value.
    PerGame<AttributionSources>().LaunchLink = "game://open?a=1&a=2&k=v=w&b=";
    manager.Initialize({}, {"user", true});
    EXPECT_EQ(Sdk().StartedWith->ApiKey, "key");
    PerGame<AttributionSources>().LinkOpened.Raise("game://plain");
    PerGame<AttributionSources>().ImpressionDataReady.Raise({.AdNetwork = "net"});
    std::thread([&] {
        manager.TrackCompleteRegistration();
        manager.TrackLogin();
    }).join();

    const auto& reports = Sdk().Reports;
    ASSERT_THAT(reports, SizeIs(3));
    EXPECT_THAT(reports[0], FieldsAre("user_launch_attribution", AttributionData{{"a", "1"}, {"b", ""}}));
    EXPECT_THAT(reports[1], FieldsAre("user_attribution", AttributionData{{"attribution", "game://plain"}}));
    // The impression had only AdNetwork set, so a field without a value is left out and not sent
    // empty.
    EXPECT_TRUE(reports[2].Attributes.contains("network_name"));
    EXPECT_FALSE(reports[2].Attributes.contains("ad_unit_id"));
    // The thread has ended, yet its two events are not among the three above; each step releases
    // one, in the order of the calls.
    for (const std::string name : {"complete_registration", "login"}) {
        game.Step();
        EXPECT_EQ(reports.back().Name, name);
    }
}

} // namespace
} // namespace kestrel::analytics
