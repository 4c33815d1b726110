/*
 * Turns a touch on the trigger area into an event asking for the current state's debug menu,
 * listening only between OnEnable and OnDisable.
 */
#include "debug/menu/ScreenDebugPause.h"

#include "debug/menu/DebugMenu.h"

namespace kestrel::debug {

void ScreenDebugPause::OnTrigger() {
    const DebugMenu::Kind kind = DebugMenu::KindFromState(_shared->State.Current);
    if (kind != DebugMenu::Kind::None) {
        _shared->Events.Push(ShowDebugMenuEvent{.Kind = kind});
    }
}

void ScreenDebugPause::OnEnable() {
    if (_trigger) {
        _touched = _trigger->Touched.Subscribe([this] { OnTrigger(); });
    }
}

void ScreenDebugPause::OnDisable() {
    // Without this, a disabled screen would still react.
    _touched.Reset();
}

} // namespace kestrel::debug
