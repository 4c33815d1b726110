#pragma once

#include "debug/menu/DebugMenuSystems.h"

namespace kestrel::startup {

struct GameReferences;
struct Services;

/// What the debug menu's tabs hold: the panels that each tab makes when it is opened.
struct DebugMenuTabs {
    /// The tabs of that kind of menu, in order; none for `Kind::None`. The creation actions share what this call was
    /// given (the references copied), and make every panel anew each time their tab is opened.
    [[nodiscard]] static std::optional<std::vector<debug::ScreenDebugMenu::Tab>>
    MakeScreenTabs(debug::DebugMenu::Kind kind, const Log& logger, const std::shared_ptr<Services>& services,
                   run::SharedData& shared, EcsSystems& systems, const GameReferences& gameReferences,
                   DiContainer& container);

    /// For the menu system: the tabs of a kind, over the given services.
    [[nodiscard]] static debug::DebugMenuTabsFactory Factory(Log logger, std::shared_ptr<Services> services,
                                                             const GameReferences& gameReferences,
                                                             DiContainer& container);
};

} // namespace kestrel::startup
