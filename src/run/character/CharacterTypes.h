/*
 * Declares the one call that registers the character types.
 */
#pragma once

#include "engine/assets/TypeRegistry.h"

namespace kestrel::run {

void RegisterCharacterTypes(TypeRegistry& types);

} // namespace kestrel::run
