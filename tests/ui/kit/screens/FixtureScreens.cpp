/*
 * Adds the test screen's class to the registry that the caller passes in.
 */
#include "ui/kit/screens/FixtureScreens.h"

#include "engine/assets/TypeRegistry.h"
#include "ui/kit/screens/ScreenKitFixture.h"

namespace kestrel::ui {

void RegisterFixtureScreens(TypeRegistry& types) {
    types.Add<ScreenKitFixture>();
}

} // namespace kestrel::ui
