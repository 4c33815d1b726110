#pragma once

#include "engine/assets/TypeRegistry.h"

namespace kestrel::run {

/// The configurations of the rider and the score, and the components of conversion, triggers and the tutorial.
void RegisterPlayerTypes(TypeRegistry& types);

} // namespace kestrel::run
