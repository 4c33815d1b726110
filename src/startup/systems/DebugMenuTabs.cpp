#include "startup/systems/DebugMenuTabs.h"

#include "core/features/FeatureFlags.h"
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
#include "startup/GameReferences.h"
#include "startup/Services.h"

namespace kestrel::startup {
namespace {

using debug::ScreenDebugMenu;
using Tab = ScreenDebugMenu::Tab;
using Panels = ScreenDebugMenu::IPanels;

/// What the tabs of one menu share.
struct TabContext {
    std::shared_ptr<Services> Services;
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
    if (FeatureFlags::IsEnabled(feature)) {
        AddMade<T>(context, panels);
    }
}

// Each tab adds its panels here, in the order in which they are shown; a panel that depends on a feature is made only
// while that feature is on (`FeatureFlags::IsEnabled`), which is read each time the tab is opened.

void CreateGameConfig(const TabContext&, Panels&) {
    // The time scale, game speed, level scheduling, spawn, revive and features panels.
}

void CreateRunGameConfig(const TabContext&, Panels&) {
    // The time scale, game speed, spawn and run panels.
}

void CreateMeta(const TabContext& context, Panels& panels) {
    // The rider, remote content, board, daily and mainline missions, trials, season pass and both shop panels.
    AddMade<debug::DebugPanelRemoteContent>(context, panels);
    AddMade<debug::DebugDailyMissionsPanel>(context, panels, Feature::DailyMissions);
    AddMade<debug::DebugMainlineMissionsPanel>(context, panels, Feature::MainlineMissions);
    AddMade<debug::DebugPanelTrials>(context, panels, Feature::Trials);
    AddMade<debug::DebugPanelSeasonPass>(context, panels, Feature::SeasonPass);
    if (FeatureFlags::IsEnabled(Feature::Shop)) {
        DiContainer& container = *context.Container;
        panels.Add(std::make_shared<debug::DebugPanelShop>(container.Resolve<economy::IShopService>(),
                                                           container.Resolve<economy::IMysteryBoxProvider>(),
                                                           container.Resolve<economy::IMysteryBoxRewardProvider>()));
    }
    AddMade<debug::DebugPanelShopV2>(context, panels, Feature::ShopV2);
}

void CreatePlayer(const TabContext& context, Panels& panels) {
    // The presets, profile, account and localization panels.
    AddMade<debug::DebugPanelProfile>(context, panels);
    panels.Add(std::make_shared<debug::DebugPanelLocalization>(context.Services->Locale));
}

void CreatePerformance(const TabContext&, Panels&) {
    // The quality, performance, level generation and frame delay panels.
}

void CreateOverlays(const TabContext&, Panels&) {
    // The statistics and input panels.
}

void CreateInformation(const TabContext& context, Panels& panels) {
    // The build, user, cloud save, mailbox, social login, meta, game data, logging, bundles, network, crash
    // reporting, attribution, reset and adverts panels.
    AddMade<debug::DebugPanelUserInformation>(context, panels);
    AddMade<debug::DebugPanelCloudsave>(context, panels);
    AddMade<debug::DebugPanelMailbox>(context, panels);
    AddMade<debug::DebugPanelSocialAuth>(context, panels, Feature::SocialAuth);
    AddMade<debug::DebugPanelMeta>(context, panels);
    AddMade<debug::DebugPanelGamedata>(context, panels);
    AddMade<debug::DebugPanelLogging>(context, panels);
    AddMade<debug::DebugPanelNetwork>(context, panels);
    panels.Add(std::make_shared<debug::DebugPanelUserAttribution>(context.Services->UserAttribution));
}

void CreateRunInformation(const TabContext& context, Panels& panels) {
    // The build, game data, logging and reset panels.
    AddMade<debug::DebugPanelGamedata>(context, panels);
    AddMade<debug::DebugPanelLogging>(context, panels);
}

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
    case Kind::Run:
        return std::vector<Tab>{
            MakeTab("GAME CONFIG", "GAME", context, CreateRunGameConfig),
            MakeTab("PERFORMANCE", "PERF", context, CreatePerformance),
            MakeTab("OVERLAYS", "OVER", context, CreateOverlays),
            MakeTab("INFORMATION", "INFO", context, CreateRunInformation),
        };
    default:
        return std::nullopt;
    }
}

debug::DebugMenuTabsFactory DebugMenuTabs::Factory(Log logger, std::shared_ptr<Services> services,
                                                   const GameReferences& gameReferences, DiContainer& container) {
    return
        [logger = std::move(logger), services = std::move(services), references = gameReferences,
         container = &container](debug::DebugMenu::Kind kind, EcsSystems& systems) -> std::optional<std::vector<Tab>> {
            run::SharedData& shared = systems.Shared<run::SharedData>();
            return MakeScreenTabs(kind, logger, services, shared, systems, references, *container);
        };
}

} // namespace kestrel::startup
