/*
 * Lays out the game's start as a tree of named steps, in a full form and a short one that stops at
 * the game data. Three completion sources tie together steps of different groups: one step is
 * given the source and another waits on its task, so the order of the groups matters. Steps that
 * the start can do without go through Fallible, which puts a time limit on them; the others are
 * placed bare.
 */
#include "startup/Bootstrapping.h"

#include "core/logging/Logs.h"
#include "gamedata/DataTags.h"
#include "startup/GameReferences.h"
#include "startup/Services.h"
#include "startup/StepFault.h"
#include "startup/steps/AccountSteps.h"
#include "startup/steps/AdServiceBootstrapper.h"
#include "startup/steps/AnalyticsSteps.h"
#include "startup/steps/ConsentBootstrappers.h"
#include "startup/steps/ContentSteps.h"
#include "startup/steps/GamedataSteps.h"
#include "startup/steps/LocalizationBootstrapper.h"
#include "startup/steps/MissionsBootstrapper.h"
#include "startup/steps/PlatformBootstrappers.h"
#include "startup/steps/PlatformServiceSteps.h"
#include "startup/steps/PlayerBootstrappers.h"
#include "startup/steps/ShopBootstrapper.h"
#include "startup/steps/ShopV2Bootstrapper.h"
#include "startup/steps/TrialsBootstrapper.h"
#include "ui/screens/WaitingScreens.h"
#include "ui/screens/startup/ConsentScreens.h"

namespace kestrel::startup {
namespace {

constexpr int TargetFramerate = 60;
constexpr TimeSpan ConnectionDeadline = TimeSpan::FromSeconds(3);
constexpr TimeSpan UpdateDeadline = TimeSpan::FromSeconds(10);
constexpr TimeSpan TokenDeadline = TimeSpan::FromSeconds(5);
// How long each optional step may take before the start goes on without it: a little beyond the waits of its own.
constexpr TimeSpan CheckPatience = TimeSpan::FromSeconds(5);
// Two seconds over UpdateDeadline: the step's own wait runs out at 10 seconds, and it has until 12
// to finish by itself. Raise the two together.
constexpr TimeSpan UpdatePatience = TimeSpan::FromSeconds(12);
// Counted for each step, not for a group: environment, auth and addressables-content follow one
// another, so at worst they take 20 + 20 + 30 = 70 seconds.
constexpr TimeSpan ServicePatience = TimeSpan::FromSeconds(20);
constexpr TimeSpan CatalogPatience = TimeSpan::FromSeconds(30);
constexpr TimeSpan SizePatience = TimeSpan::FromSeconds(10);
// The district's downloads, which share a deadline of their own. The player's answer to the download's question is no
// work, and is waited for as long as it takes.
constexpr TimeSpan DistrictPatience = TimeSpan::FromSeconds(90);

/// An optional item, in the fault that the test switch names for it, if any.
BootstrapNode Fallible(BootstrapNode item, TimeSpan deadline, std::vector<TaskCompletionSource<bool>> signals = {}) {
    // The fault goes inside and the time limit outside, so that a planted fault is met as one of
    // the step's own would be. It is looked up by the item's ID: of the two items called pylon,
    // only the one under update comes through here.
    item.Step = WithPlantedFault(item.ID, deadline, std::move(item.Step));
    return Optional(std::move(item), deadline, std::move(signals));
}

// The trees are laid out by hand, so that they read as outlines.
// clang-format off
BootstrapNode Player(DiContainer& container, const ui::UIScreenTable& screens) {
    // The consent items each bring a screen and stand in a sequence, so that one question is put
    // at a time. Only social-auth has a patience here; the player's answers have none.
    return Sequentially("player", {
        Item<CloudsaveServiceBootstrapper>("cloudsave", container),
        Item<MailboxServiceBootstrapper>("mailbox", container),
        Item<ProfileServiceBootstrapper>("profile", container),
        Item<PlayerSettingsServiceBootstrapper>("settings", container),
        Sequentially("consent", {
            ItemWithInteraction<ConsentAgeBootstrapper>("age", screens.Template(ui::ScreenConsentAge::Tag), container),
            ItemWithInteraction<ConsentDataBootstrapper>("data", screens.Template(ui::ScreenConsentData::Tag), container),
            ItemWithInteraction<ConsentPersonalizedAdsBootstrapper>("ads", screens.Template(ui::ScreenConsentPersonalizedAds::Tag), container),
        }),
        Fallible(Item<SocialAuthBootstrapper>("social-auth", container), ServicePatience),
    });
}

} // namespace

// The screen templates are looked up and the services' members read while the tree is laid out,
// not when a step runs, so both must be filled in before the call.
BootstrapNode Bootstrapping::MakeDefaultSequence(DiContainer& container, const std::shared_ptr<Services>& services,
                                                 const GameReferences& references, bool enableDebugging) {
    // The update goes on in the background; the steps that need its results wait for these.
    const TaskCompletionSource<bool> manifestReady;
    // The load step waits on this with no patience around it, so it has to be completed even when
    // the update is given up. Hence the update's sources go to Fallible as well as to the step.
    const TaskCompletionSource<bool> gamedataReady;
    // Given to the providers step and awaited by missions. Keep features ahead of missions: the
    // other way round, missions would wait on a step that had not begun.
    const TaskCompletionSource<bool> featuresReady;
    const ui::UIScreenTable& screens = *references.UIScreens;

    // A step may count on the groups before its own, but not on its neighbours in a concurrent
    // group. The update stands before services because it begins the work whose signals services
    // wait for.
    return Sequentially("ROOT", {
        Sequentially("startup", {
            Item<BuildBootstrapper>("build", container),
            Item<FirebaseBootstrapper>("firebase"),
        }),
        Concurrently("initialize", {
            Fallible(Item<NetworkServiceBootstrapper>("network", container, ConnectionDeadline), CheckPatience),
            Item<FramerateBootstrapper>("framerate", TargetFramerate),
            Item<LocalizationBootstrapper>("localization", services->Locale),
            Item<PylonBootstrapper>("pylon", container, services->LastGood),
            Item<DebugBootstrapper>("debug", container, services, enableDebugging),
            Item<FacebookBootstrapper>("facebook"),
        }),
        Concurrently("update", {
            Fallible(Item<PylonUpdateBootstrapper>("pylon", container, manifestReady, gamedataReady, UpdateDeadline),
                     UpdatePatience, {manifestReady, gamedataReady}),
        }),
        Concurrently("services", {
            Sequentially("meta", {
                Fallible(Item<MetaEnvironmentBootstrapper>("environment", manifestReady.GetTask(), container), ServicePatience),
                Fallible(Item<AuthServiceBootstrapper>("auth", container), ServicePatience),
                Fallible(Item<BundlesContentBootstrapper>("addressables-content", container), CatalogPatience),
            }),
            Sequentially("gamedata", {
                Item<MetaGamedataBootstrapper>("load", gamedataReady.GetTask(), container, enableDebugging, services->LastGood),
            }),
            Sequentially("timer", {Item<TimerServiceBootstrapper>("timer-service", container)}),
        }),
        Concurrently("content-update", {Fallible(Item<RemoteContentUpdateBootstrapper>("remote-content-update", container), SizePatience)}),
        Sequentially("features", {
            Item<FeatureServiceBootstrapper>("providers", container, featuresReady),
            Item<SeasonPassBootstrapper>("season-pass", container),
        }),
        Concurrently("shop-and-player", {
            Item<ShopServiceBootstrapper>("shop", container),
            Item<ShopV2ServiceBootstrapper>("shopV2", container, references.ShopProductVisualSetConfig),
            Player(container, screens),
        }),
        Concurrently("force-content-load", {
            Fallible(Item<RemoteContentForceDownloadBootstrapper>("remote-content-load", container, screens.Template(DataTags::Screens::Popup),
                                                                  screens.Template(ui::ScreenLoadingBar::Tag)), DistrictPatience),
            Item<TrialsBootstrapper>("trials", container),
        }),
        Sequentially("missions", {Item<MissionsBootstrapper>("missions", container, featuresReady.GetTask())}),
        Item<AdServiceBootstrapper>("ads", references.AdPlacementConfig, Logs::Ads(), container),
        Item<AnalyticsBootstrapper>("analytics", Logs::Bootstrap(), container),
        Item<UserAttributionBootstrapper>("user-attribution", Logs::UserAttribution(), TokenDeadline, container),
        Item<AnalyticsMandatoryEventsBootstrapper>("analytics-mandatory-events", Logs::Bootstrap(), container),
    });
}

// Takes no services or screens, so it can run where neither exists. The game data's wait gets a
// task that is already complete, as no update step is here to signal it.
BootstrapNode Bootstrapping::MakeLightweightSequence(DiContainer& container) {
    return Sequentially("ROOT", {
        Item<BuildBootstrapper>("build", container),
        Item<FramerateBootstrapper>("framerate", TargetFramerate),
        Item<PylonBootstrapper>("pylon", container),
        Item<MetaGamedataBootstrapper>("gamedata", TaskFromResult(false), container, false),
    });
}
// clang-format on

} // namespace kestrel::startup
