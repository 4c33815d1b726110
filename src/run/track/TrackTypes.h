#pragma once

#include "engine/assets/TypeRegistry.h"

namespace kestrel::run {

/// Makes the track's configurations, level data and scene components known to content.
void RegisterTrackTypes(TypeRegistry& types);

} // namespace kestrel::run
