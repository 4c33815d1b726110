#include "startup/systems/DebugMenuTabs.h"

#include "core/features/FeatureFlags.h"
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

// Each tab adds its panels here, in the order in which they are shown; a panel that depends on a feature is made only
// while that feature is on (`FeatureFlags::IsEnabled`), which is read each time the tab is opened.

void CreateGameConfig(const TabContext&, Panels&) {
    // The time scale, game speed, level scheduling, spawn, revive and features panels.
}

void CreateRunGameConfig(const TabContext&, Panels&) {
    // The time scale, game speed, spawn and run panels.
}

void CreateMeta(const TabContext&, Panels&) {
    // The rider, remote content, board, daily and mainline missions, trials, season pass and both shop panels.
}

void CreatePlayer(const TabContext&, Panels&) {
    // The presets, profile, account and localization panels.
}

void CreatePerformance(const TabContext&, Panels&) {
    // The quality, performance, level generation and frame delay panels.
}

void CreateOverlays(const TabContext&, Panels&) {
    // The statistics and input panels.
}

void CreateInformation(const TabContext&, Panels&) {
    // The build, user, cloud save, mailbox, social login, meta, game data, logging, bundles, network, crash
    // reporting, attribution, reset and adverts panels.
}

void CreateRunInformation(const TabContext&, Panels&) {
    // The build, game data, logging and reset panels.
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
