#include "standins/StandIns.h"

#include "ads/consent/Tracking.h"
#include "engine/base/Application.h"
#include "engine/base/Clock.h"
#include "engine/base/Guid.h"
#include "engine/base/Runtime.h"
#include "engine/device/Preferences.h"
#include "engine/http/HttpClient.h"
#include "standins/ads/StandInMediation.h"
#include "standins/sdks/StandInSdks.h"
#include "standins/server/StandInServices.h"

namespace kestrel::standins {
namespace {

struct BuiltinServices {
    Clock& GameClock = Clock::Current();
    StandInServices Services{PerGame<Application>().DataFolder / "services", PerGame<Application>().PackageFolder,
                             [this] { return GameClock.UtcNow(); }};
};

/// Made up when it is first asked for, which takes the player's consent, and then kept.
std::string StandInAdvertisingId() {
    constexpr auto Key = "standin_advertising_id";
    if (std::optional<std::string> stored = PerGame<Preferences>().FindString(Key)) {
        return std::move(*stored);
    }
    std::string made = NewGuidText();
    PerGame<Preferences>().SetString(Key, made);
    return made;
}

} // namespace

StandInServices& StartBuiltinServices() {
    // The server is made first so that it dies last: stopping waits for the connections that the client holds open.
    StandInServices& services = PerGame<BuiltinServices>().Services;
    PerGame<HttpClient>().RedirectServices(services.Server.Address());
    return services;
}

void InstallStandInSdks() {
    PerGame<analytics::VendorSdks>() = {std::make_shared<StandInCrashReportSdk>(), std::make_shared<StandInSocialSdk>(),
                                        std::make_shared<StandInAttributionSdk>()};
    PerGame<account::GameServices>().Sdk = std::make_shared<StandInGameServicesSdk>();
    PerGame<ads::AdvertisingIdHelper>().ReadIdentifier = &StandInAdvertisingId;
    StandInMediation::Install();
}

} // namespace kestrel::standins
