#include "ui/kit/screens/FixtureScreens.h"

#include "engine/assets/TypeRegistry.h"

namespace kestrel::ui {

void RegisterFixtureScreens([[maybe_unused]] TypeRegistry& types) {}

} // namespace kestrel::ui
