/*
 * Builds panels that show build and service information and trigger service actions by hand.
 * Simple fields are filled once while the panel is built and do not follow later changes.
 * Downloads and registration run as coroutines: their handlers reach the panel through
 * shared_from_this, so those panels must be owned by a shared_ptr, and each coroutine holds its
 * own reference while it waits.
 */
#include "debug/panels/ServicePanels.h"

#include "account/auth/AuthService.h"
#include "account/auth/DefaultAuthService.h"
#include "ads/library/AdManager.h"
#include "ads/service/IAdService.h"
#include "analytics/crash/FirebaseApplication.h"
#include "analytics/crash/FirebaseCrashlytics.h"
#include "core/logging/Logs.h"
#include "engine/base/Enum.h"
#include "engine/base/Namespaces.h"
#include "engine/base/Runtime.h"
#include "gamedata/DataTags.h"
#include "net/content/BundlesManager.h"
#include "net/content/ContentBundles.h"
#include "profile/ProfileService.h"

namespace kestrel::debug {

using profile::DataProcessingJobState;

void DebugPanelBuild::BuildPanel(IDebugMenuBuilder& root) {
    const auto group = root.Group();
    group->Header("BUILD");
    // The pairs point at the optional members, which avoids copying the strings. A detail without
    // a value still gets its row, with empty text.
    for (const auto& [label, value] : {std::pair{"VERSION", &_details.Version},
                                       {"NUMBER", &_details.Number},
                                       {"BRANCH", &_details.Branch},
                                       {"IDENTIFIER", &_details.Identifier},
                                       {"ENVIRONMENT", &_details.BuildEnvironment},
                                       {"CLIENT", &_details.ClientEnvironment}}) {
        group->Field(label, value->value_or(""));
    }
}

DebugPanelBundles::DebugPanelBundles(net::MetaEnvironment environment, core::BuildDetails details,
                                     std::shared_ptr<net::BundlesManager> bundlesManager)
    : _environment(std::move(environment)), _details(std::move(details)), _bundlesManager(std::move(bundlesManager)) {}

void DebugPanelBundles::BuildPanel(IDebugMenuBuilder& root) {
    const auto foldout = root.Foldout("CONTENT BUNDLES");
    foldout->Field("IDENTIFIER", _details.Identifier.value_or(""));
    foldout->Field("CONTENT TAG", _environment.BundlesContentTag);
    // Drops the toggles of an earlier build, so that bundles no longer listed are not updated by
    // clearing the cache.
    _bundleToggles.clear();
    const auto bundles = foldout->Foldout("BUNDLES");
    for (const std::string& name : _bundlesManager->GetBundles()) {
        _bundleToggles[name] = bundles->Toggle(name, [this, name](IDebugToggle& toggle) {
            // The requested state is ignored, so a click in either direction asks for the
            // download. Switching off a cached bundle ends in true and does not remove it; that
            // takes "CLEAR CACHE".
            toggle.onChange().Bind(
                [this, name](bool, const CancellationToken&) { return shared_from_this()->Download(name); });
        });
    }
    // The starting states are set in a second pass, from the cache itself.
    for (const auto& [name, toggle] : _bundleToggles) {
        toggle->SetToggled(_bundlesManager->IsCached(name));
    }
    foldout->Button("CLEAR CACHE")->onClick().Bind([this] { ClearCache(); });
}

// The name is taken by value so that the coroutine owns it for as long as the download lasts.
Task<bool> DebugPanelBundles::Download(std::string name) {
    // Keeps the panel alive across the wait, even if the menu lets go of it meanwhile.
    const auto self = shared_from_this();
    if (_bundlesManager->IsCached(name)) {
        Logs::Addressables().Warning("Bundle " + name + " already on memory!");
        co_return true;
    }
    const bool downloaded = co_await _bundlesManager->TryDownloadBundleAsync(name);
    // A finished download counts only if the bundle is then found in the cache, so the toggle's
    // result agrees with what the other paths read.
    co_return downloaded && _bundlesManager->IsCached(name);
}

void DebugPanelBundles::ClearCache() {
    PerGame<net::ContentBundles>().ClearCache();
    for (const auto& [name, toggle] : _bundleToggles) {
        if (toggle) {
            // Asks the cache again instead of assuming it is empty, so a bundle that is still
            // cached stays switched on.
            toggle->SetToggled(_bundlesManager->IsCached(name));
        }
    }
}

void DebugPanelFirebase::BuildPanel(IDebugMenuBuilder& root) {
    using namespace analytics;
    const auto group = root.Group();
    group->Header("FIREBASE");
    group->Field("STATUS", EnumName(FirebaseHelper::Status()));
    // The status above is shown in any case; the app details and crash controls below are left out
    // until Firebase is initialised.
    if (!FirebaseApplication::Initialized()) {
        return;
    }
    const ICrashReportSdk::AppOptions app = FirebaseHelper::DefaultApp();
    group->Field("APP NAME", app.Name);
    group->Field("APP ID", app.AppId);
    group->Field("PROJECT ID", app.ProjectId);
    group->Header("CRASHLYTICS");
    group->Field("ENABLED", FirebaseCrashlytics::IsCollecting() ? "yes" : "no");
    group->Button("LOG MESSAGE");
    group->Button("LOG EXCEPTION")->onClick().Bind([] {
        // The exception is handed to the logger and not thrown, so the game carries on.
        Logs::Default().Exception(Exception("test exception, please ignore"));
    });
    // std::abort ends the process at once, without unwinding the stack or running destructors.
    group->Button("FORCE CRASH - ENGINE")->onClick().Bind([] { std::abort(); });
}

void DebugPanelAds::BuildPanel(IDebugMenuBuilder& root) {
    const auto group = root.Group();
    group->Header("ADS");
    group->Button("SHOW AD")->onClick().Bind([this] { ShowAd(); });
    group->Button("LAUNCH TEST SUITE")->onClick().Bind([] { ads::AdManager::Instance().LaunchTestSuite(); });
}

void DebugPanelAds::ShowAd() const {
    // The success callback captures the profile pointer and not the panel, so it does not depend
    // on the panel still being there when the ad ends.
    _adService.RequestRewardedVideoAd({
        .RequestedFromScreen = "debug_screen",
        .Placement = _adService.Placements().DebugRewardedAdPlacement,
        .OnSuccess =
            [profile = _sharedData.Profile] {
                // The balance is read when the ad succeeds, not when it is requested, so keys
                // gained in between are kept: with 5 keys by then and a reward of 3, 8 would be
                // stored.
                profile->CurrencyProfile().SetKeys(SaturatingSum(profile->CurrencyProfile().Keys(), RewardKeys));
            },
    });
}

DebugPanelAuth::DebugPanelAuth(std::shared_ptr<account::AuthService> authService,
                               profile::IProfileService& profileService, net::MetaEnvironment metaEnvironment,
                               std::shared_ptr<net::IHttpRequester> httpRequester)
    : _authService(std::move(authService)),
      _profileService(profileService),
      _metaEnvironment(std::move(metaEnvironment)),
      _httpRequester(std::move(httpRequester)) {}

void DebugPanelAuth::BuildPanel(IDebugMenuBuilder& root) {
    const auto group = root.Group();
    group->Header("AUTH");
    // Tested only while the panel is built, so the button stays in an open menu after a
    // registration has cleared the state.
    if (_profileService.PlayerProfile().ConsentProfile().Consent().DataProcessingState !=
        DataProcessingJobState::None) {
        group->Button("Register New User")->onClick().Bind([this](CancellationToken ct) {
            return shared_from_this()->RegisterNewUser(std::move(ct));
        });
    }
}

Task<> DebugPanelAuth::RegisterNewUser(CancellationToken ct) {
    // Holds the panel, and with it the services it uses, until the last wait is over.
    const auto self = shared_from_this();
    const auto client = account::DefaultAuthServiceBuilder::Build(Logs::Bootstrap(), [&](auto& builder) {
        builder.WithPersistentStorageWorkspace(net::AsStorageKey(_metaEnvironment.MetaEndpoint));
        builder.WithHttpBackend(_metaEnvironment.MetaEndpointURL).Requester = _httpRequester;
    });
    // The service has to be given the new client before registering, so that the registration runs
    // against the configured endpoint.
    _authService->Reinitialize(client);
    // If this throws, the coroutine ends here and neither the consent state nor the saved profile
    // is touched.
    co_await _authService->Register(ct);
    // A registration that failed quietly leaves no user: then the deletion state stays as it was.
    if (!_authService->GetUser().User.IsValid()) {
        Logs::Bootstrap().Warning("[DebugPanelAuth] no user was registered; the data deletion state is kept");
        co_return;
    }
    // Cleared before the write below, so that the saved profile already holds the new state.
    _profileService.PlayerProfile().ConsentProfile().Consent().DataProcessingState = DataProcessingJobState::None;
    co_await _profileService.WriteAsync(ct);
}

} // namespace kestrel::debug
