#pragma once

#include "engine/assets/TypeRegistry.h"

namespace kestrel::engine {

/// Makes the engine's own components, assets and file kinds known to content.
void RegisterEngineTypes(TypeRegistry& types);

} // namespace kestrel::engine
