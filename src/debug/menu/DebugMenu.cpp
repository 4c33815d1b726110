/*
 * Maps a game state to the debug menu on offer; states without a case fall to None.
 */
#include "debug/menu/DebugMenu.h"

namespace kestrel::debug {

DebugMenu::Kind DebugMenu::KindFromState(run::GameState state) {
    switch (state) {
    case run::GameState::Home:
        return Kind::Home;
    case run::GameState::Run:
        return Kind::Run;
    default:
        return Kind::None;
    }
}

} // namespace kestrel::debug
