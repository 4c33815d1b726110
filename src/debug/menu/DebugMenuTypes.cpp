/*
 * Registers the menu's item components, its builder and its screen types with the engine's type
 * registry.
 */
#include "debug/menu/DebugMenuTypes.h"

#include "debug/menu/ScreenDebugMenu.h"
#include "debug/menu/ScreenDebugPause.h"
#include "engine/assets/TypeRegistry.h"

namespace kestrel::debug {

// A new component that content is to name must be added here too.
void RegisterDebugMenuTypes(engine::TypeRegistry& types) {
    types.Add<DebugMenuGroup, DebugMenuHeader, DebugMenuButton, DebugMenuField, DebugMenuInputField, DebugMenuToggle,
              DebugMenuSlider, DebugMenuDropdown, DebugMenuRadios, DebugMenuFoldout, DebugMenuBuilder>();
    types.Add<ScreenDebugMenuTabButton, ScreenDebugMenu, ScreenDebugPause>();
}

} // namespace kestrel::debug
