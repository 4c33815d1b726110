/*
 * Declares the function that registers the economy's configuration types.
 */
#pragma once

#include "engine/assets/TypeRegistry.h"

namespace kestrel::economy {

void RegisterEconomyTypes(TypeRegistry& types);

} // namespace kestrel::economy
