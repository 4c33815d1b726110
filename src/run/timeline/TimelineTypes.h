/*
 * Declares the call that adds the timeline's types to a registry.
 */
#pragma once

#include "engine/assets/TypeRegistry.h"

namespace kestrel::run {

void RegisterRunTimelineTypes(TypeRegistry& types);

} // namespace kestrel::run
