/*
 * Declares the one call that registers the types for effects.
 */
#pragma once

#include "engine/assets/TypeRegistry.h"

namespace kestrel::run {

void RegisterEffectTypes(TypeRegistry& types);

} // namespace kestrel::run
