/*
 * Turns a kind of debug menu into a list of tabs, each with a title, a short label and a callback
 * that fills it with panels. Factory captures the long-lived inputs; when the menu calls the
 * result, it fetches the shared run data from the given systems and hands everything to
 * MakeScreenTabs. That packs the inputs into one constant TabContext, which all the tabs of the
 * list hold through a shared pointer. No panel exists until a tab's callback runs one of the
 * Create functions, so services are looked up at that moment and not when the list is made.
 */
#include "startup/systems/DebugMenuTabs.h"

#include "account/auth/AuthService.h"
#include "ads/service/IAdService.h"
#include "core/build/BuildDetails.h"
#include "core/ecs/SystemPhases.h"
#include "core/features/FeatureFlags.h"
#include "core/features/FeatureService.h"
#include "core/logging/Logs.h"
#include "debug/panels/DebugPanelLevelScheduling.h"
#include "debug/panels/DebugPanelPerformance.h"
#include "debug/panels/DebugPanelPresets.h"
#include "debug/panels/OverlayPanels.h"
#include "debug/panels/RunTuningPanels.h"
#include "debug/panels/ServicePanels.h"
#include "debug/panels/UnlockPanels.h"
#include "debug/panels/account/DebugPanelCloudsave.h"
#include "debug/panels/account/DebugPanelMailbox.h"
#include "debug/panels/account/DebugPanelSocialAuth.h"
#include "debug/panels/account/DebugPanelUserAttribution.h"
#include "debug/panels/account/DebugPanelUserInformation.h"
#include "debug/panels/info/DebugPanelGamedata.h"
#include "debug/panels/info/DebugPanelLocalization.h"
#include "debug/panels/info/DebugPanelLogging.h"
#include "debug/panels/info/DebugPanelMeta.h"
#include "debug/panels/info/DebugPanelNetwork.h"
#include "debug/panels/info/DebugPanelRemoteContent.h"
#include "debug/panels/meta/DebugDailyMissionsPanel.h"
#include "debug/panels/meta/DebugMainlineMissionsPanel.h"
#include "debug/panels/meta/DebugPanelSeasonPass.h"
#include "debug/panels/meta/DebugPanelShop.h"
#include "debug/panels/meta/DebugPanelShopV2.h"
#include "debug/panels/meta/DebugPanelTrials.h"
#include "debug/panels/player/DebugPanelProfile.h"
#include "economy/boards/BoardService.h"
#include "economy/riders/RiderRoster.h"
#include "economy/riders/RiderService.h"
#include "net/content/BundlesManager.h"
#include "net/http/IHttpRequester.h"
#include "profile/ProfileService.h"
#include "run/flow/IGameModeService.h"
#include "run/track/scheduling/SchedulersProvider.h"
#include "startup/GameReferences.h"
#include "startup/Services.h"

namespace kestrel::startup {
namespace {

using debug::ScreenDebugMenu;
using Tab = ScreenDebugMenu::Tab;
using Panels = ScreenDebugMenu::IPanels;
using namespace debug;
using std::make_shared;

/// What the tabs of one menu share.
struct TabContext {
    std::shared_ptr<Services> Services;
    // This pointer, the systems and the container are borrowed. The callbacks dereference them
    // without a null check when a tab is opened, so all three must outlive the tabs.
    run::SharedData* Shared = nullptr;
    EcsSystems* Systems = nullptr;
    GameReferences References;
    DiContainer* Container = nullptr;
};

/// A panel whose services the container gives.
template <class T>
void AddMade(const TabContext& context, Panels& panels) {
    panels.Add(context.Container->Instantiate<T>());
}

/// The same, only while the feature is on.
template <class T>
void AddMade(const TabContext& context, Panels& panels, Feature feature) {
    // The flag is tested before the container is asked for anything, so with the feature off the
    // services that T needs are not looked up here.
    if (FeatureFlags::IsEnabled(feature)) {
        AddMade<T>(context, panels);
    }
}

// Each tab adds its panels here, in the order in which they are shown; a panel that depends on a feature is made only
// while that feature is on (`FeatureFlags::IsEnabled`), which is read each time the tab is opened.

std::shared_ptr<IDebugPanel> GameSpeedPanel(const TabContext& context) {
    return make_shared<DebugPanelGameSpeed>(context.References.PlayerMovementConfig);
}

std::shared_ptr<IDebugPanel> SpawnPanel(const TabContext& context) {
    // The debug config is dereferenced as soon as the panel is made, so the references must carry
    // one before a tab with this panel is opened.
    return make_shared<DebugSpawnPanel>(context.References.DebugConfig->Spawns, *context.Shared);
}

std::shared_ptr<IDebugPanel> ResetPanel(const TabContext& context) {
    // The callback holds its own share of the services, so it stays valid even if the panel
    // outlives the tab context. It replaces the settings object in the services, which is the one
    // that GameSystemsBuilder::Build passes to the shared data of the next game it builds.
    return make_shared<DebugPanelReset>(
        *context.Shared,
        [services = context.Services](const std::shared_ptr<DebugSettings>& settings) { services->Debug = settings; });
}

std::shared_ptr<IDebugPanel> BuildPanel(const TabContext& context) {
    return make_shared<DebugPanelBuild>(context.Container->Get<BuildDetails>());
}

void CreateGameConfig(const TabContext& context, Panels& panels) {
    // The time scale, game speed, level scheduling, spawn, revive and features panels.
    DiContainer& container = *context.Container;
    panels.Add(make_shared<DebugPanelTimescale>(*context.Shared));
    panels.Add(GameSpeedPanel(context));
    // Both services are registered by GameSystemsBuilder while it binds the run. They are found
    // here because the tab is opened only after that build.
    panels.Add(make_shared<DebugPanelLevelScheduling>(*context.Shared, container.Get<run::IGameModeService>(),
                                                      container.Get<run::ISchedulersProvider>()));
    panels.Add(SpawnPanel(context));
    panels.Add(make_shared<DebugPanelGameRevive>(*context.Shared));
    panels.Add(make_shared<DebugPanelFeatures>(container.Get<FeatureService>()));
}

// The smaller counterpart of CreateGameConfig for the menu of a run: it leaves out level
// scheduling, revive and features, and adds the run panel.
void CreateRunGameConfig(const TabContext& context, Panels& panels) {
    // The time scale, game speed, spawn and run panels.
    panels.Add(make_shared<DebugPanelTimescale>(*context.Shared));
    panels.Add(GameSpeedPanel(context));
    panels.Add(SpawnPanel(context));
    // World() without a name gives the default world, unlike the presets panel, which asks for the
    // UI world by its name.
    panels.Add(make_shared<DebugPanelGameRun>(*context.Shared, context.Systems->World()));
}

void CreateMeta(const TabContext& context, Panels& panels) {
    // The rider, remote content, board, daily and mainline missions, trials, season pass and both shop panels.
    DiContainer& container = *context.Container;
    panels.Add(make_shared<DebugPanelCharacter>(context.References.CharactersDataConfig, *context.Shared,
                                                container.Get<economy::IRiderService>()));
    AddMade<DebugPanelRemoteContent>(context, panels);
    // This panel also takes the shared run data, so it is made by hand and needs its own flag test
    // instead of the AddMade overload. The board service itself is bound whether or not the
    // feature is on.
    if (FeatureFlags::IsEnabled(Feature::Boards)) {
        panels.Add(make_shared<DebugPanelBoard>(container.Get<BoardCollection>(),
                                                container.Get<economy::IBoardService>(), *context.Shared));
    }
    AddMade<DebugDailyMissionsPanel>(context, panels, Feature::DailyMissions);
    AddMade<DebugMainlineMissionsPanel>(context, panels, Feature::MainlineMissions);
    AddMade<DebugPanelTrials>(context, panels, Feature::Trials);
    AddMade<DebugPanelSeasonPass>(context, panels, Feature::SeasonPass);
    // Resolve gives shared pointers where Get gives references, so this panel receives owning
    // handles to the three services. They are looked up inside the branch, so nothing is asked of
    // the container while the shop is off.
    if (FeatureFlags::IsEnabled(Feature::Shop)) {
        panels.Add(make_shared<DebugPanelShop>(container.Resolve<economy::IShopService>(),
                                               container.Resolve<economy::IMysteryBoxProvider>(),
                                               container.Resolve<economy::IMysteryBoxRewardProvider>()));
    }
    // The two shops have separate flags, so the tab can show both shop panels, either one or
    // neither.
    AddMade<DebugPanelShopV2>(context, panels, Feature::ShopV2);
}

void CreatePlayer(const TabContext& context, Panels& panels) {
    // The presets, profile, account and localization panels.
    DiContainer& container = *context.Container;
    // Needs the UI world, which GameSystemsBuilder creates under this same constant; the name must
    // match on both sides.
    panels.Add(make_shared<DebugPanelPresets>(*context.Shared, container.Get<profile::IProfileService>(),
                                              container.Get<FeatureService>(),
                                              context.Systems->World(EcsConstants::UIWorldName)));
    AddMade<DebugPanelProfile>(context, panels);
    panels.Add(make_shared<DebugPanelAuth>(
        container.Resolve<account::AuthService>(), container.Get<profile::IProfileService>(),
        container.Get<net::MetaEnvironment>(), container.Resolve<net::IHttpRequester>()));
    // The locale is read from the services when the tab is opened, so reopening the tab picks up a
    // locale that was replaced in the meantime.
    panels.Add(make_shared<DebugPanelLocalization>(context.Services->Locale));
}

// Used by both the home and the run menu, as is CreateOverlays, so a panel added here appears in
// both. It must not rely on anything that exists only at home.
void CreatePerformance(const TabContext& context, Panels& panels) {
    // The quality, performance, level generation and frame delay panels.
    panels.Add(make_shared<DebugPanelQuality>());
    panels.Add(make_shared<DebugPanelPerformance>(*context.Shared));
    panels.Add(make_shared<DebugPanelLevelGeneration>(*context.Shared));
    panels.Add(make_shared<DebugPanelFrameDelay>(*context.Shared));
}

void CreateOverlays(const TabContext& context, Panels& panels) {
    // The statistics and input panels.
    panels.Add(make_shared<DebugPanelStats>(*context.Shared));
    panels.Add(make_shared<DebugPanelInput>(*context.Shared, context.References.PlayerInputConfig));
}

void CreateInformation(const TabContext& context, Panels& panels) {
    // The build, user, cloud save, mailbox, social login, meta, game data, logging, bundles, network, crash
    // reporting, attribution, reset and adverts panels.
    DiContainer& container = *context.Container;
    panels.Add(BuildPanel(context));
    AddMade<DebugPanelUserInformation>(context, panels);
    AddMade<DebugPanelCloudsave>(context, panels);
    AddMade<DebugPanelMailbox>(context, panels);
    AddMade<DebugPanelSocialAuth>(context, panels, Feature::SocialAuth);
    AddMade<DebugPanelMeta>(context, panels);
    AddMade<DebugPanelGamedata>(context, panels);
    AddMade<DebugPanelLogging>(context, panels);
    // The bundles manager is created for this panel alone, and a new one is made each time the tab
    // is opened. It does not come from the container, so any state it holds is not shared through
    // there.
    panels.Add(make_shared<DebugPanelBundles>(container.Get<net::MetaEnvironment>(), container.Get<BuildDetails>(),
                                              make_shared<net::BundlesManager>(Logs::Addressables())));
    AddMade<DebugPanelNetwork>(context, panels);
    panels.Add(make_shared<DebugPanelFirebase>());
    panels.Add(make_shared<DebugPanelUserAttribution>(context.Services->UserAttribution));
    panels.Add(ResetPanel(context));
    panels.Add(make_shared<DebugPanelAds>(container.Get<ads::IAdService>(), *context.Shared));
}

// The run menu's short form of CreateInformation. It leaves out the account, network and advert
// panels, so a panel wanted in both menus has to be added to both functions.
void CreateRunInformation(const TabContext& context, Panels& panels) {
    // The build, game data, logging and reset panels.
    panels.Add(BuildPanel(context));
    AddMade<DebugPanelGamedata>(context, panels);
    AddMade<DebugPanelLogging>(context, panels);
    panels.Add(ResetPanel(context));
}

// Ties a Create function to the context without calling it. The callback copies the plain function
// pointer and a share of the context, so the context lives until the last tab that uses it is
// gone. The function pointer type means that a creator cannot capture anything: what it needs must
// be in TabContext.
Tab MakeTab(std::string title, std::string label, const std::shared_ptr<const TabContext>& context,
            void (*create)(const TabContext&, Panels&)) {
    return {.Title = std::move(title), .Label = std::move(label), .Create = [context, create](Panels& panels) {
                create(*context, panels);
            }};
}

} // namespace

std::optional<std::vector<Tab>> DebugMenuTabs::MakeScreenTabs(debug::DebugMenu::Kind kind, const Log&,
                                                              const std::shared_ptr<Services>& services,
                                                              run::SharedData& shared, EcsSystems& systems,
                                                              const GameReferences& gameReferences,
                                                              DiContainer& container) {
    using Kind = debug::DebugMenu::Kind;
    // One context serves the whole list. For the home menu six tabs share it, for the run menu
    // four. The references are copied into it, while the shared data, systems and container are
    // stored by address.
    const auto context = std::make_shared<const TabContext>(TabContext{.Services = services,
                                                                       .Shared = &shared,
                                                                       .Systems = &systems,
                                                                       .References = gameReferences,
                                                                       .Container = &container});
    switch (kind) {
    case Kind::Home:
        return std::vector<Tab>{
            MakeTab("GAME CONFIG", "GAME", context, CreateGameConfig),
            MakeTab("META", "META", context, CreateMeta),
            MakeTab("PLAYER", "PLAYER", context, CreatePlayer),
            MakeTab("PERFORMANCE", "PERF", context, CreatePerformance),
            MakeTab("OVERLAYS", "OVER", context, CreateOverlays),
            MakeTab("INFORMATION", "INFO", context, CreateInformation),
        };
    // The overlays and performance tabs are the same functions as at home; the game config and
    // information tabs use the run variants under the same titles. There is no meta or player tab
    // during a run.
    case Kind::Run:
        return std::vector<Tab>{
            MakeTab("GAME CONFIG", "GAME", context, CreateRunGameConfig),
            MakeTab("PERFORMANCE", "PERF", context, CreatePerformance),
            MakeTab("OVERLAYS", "OVER", context, CreateOverlays),
            MakeTab("INFORMATION", "INFO", context, CreateRunInformation),
        };
    // No value is different from an empty list: it says that this kind has no tabs at all. A newly
    // added kind also ends up here until it gets its own case.
    default:
        return std::nullopt;
    }
}

debug::DebugMenuTabsFactory DebugMenuTabs::Factory(Log logger, std::shared_ptr<Services> services,
                                                   const GameReferences& gameReferences, DiContainer& container) {
    // The callable may be kept long after this call, so it owns the logger, its share of the
    // services and a copy of the references. The container is captured by pointer and must outlive
    // it.
    return
        [logger = std::move(logger), services = std::move(services), references = gameReferences,
         container = &container](debug::DebugMenu::Kind kind, EcsSystems& systems) -> std::optional<std::vector<Tab>> {
            // Taken from the systems passed on each call, so the tabs work on the shared data of
            // those systems. MakeScreenTabs keeps its address, which is why the reference must not
            // be replaced by a local copy.
            run::SharedData& shared = systems.Shared<run::SharedData>();
            return MakeScreenTabs(kind, logger, services, shared, systems, references, *container);
        };
}

} // namespace kestrel::startup
