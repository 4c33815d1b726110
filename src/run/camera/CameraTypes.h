/*
 * Declares the one call that adds the camera types.
 */
#pragma once

#include "engine/assets/TypeRegistry.h"

namespace kestrel::run {

void RegisterCameraTypes(TypeRegistry& types);

} // namespace kestrel::run
