#pragma once

#include "run/flow/GameState.h"

namespace kestrel::debug {

/// Which debug menu the game offers in a state.
struct DebugMenu {
    enum class Kind { None = 0, Home = 1, Run = 2 };

    /// `Home` at home, `Run` in a run, `None` in every other state.
    [[nodiscard]] static Kind KindFromState(run::GameState state);
};

/// Opens the debug menu of that kind; pushed into the frame's events by the pause trigger.
struct ShowDebugMenuEvent {
    DebugMenu::Kind Kind = DebugMenu::Kind::None;
};

/// Closes the debug menu; pushed by panels whose action should take effect with the menu closed.
struct HideDebugMenuEvent {};

} // namespace kestrel::debug
