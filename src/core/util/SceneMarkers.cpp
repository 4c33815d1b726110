/*
 * Makes the two marker components known to the type registry in one call.
 */
#include "core/util/SceneMarkers.h"

#include "engine/assets/TypeRegistry.h"

namespace kestrel::core {

void RegisterSceneMarkerTypes(TypeRegistry& types) {
    types.Add<IgnoreSetLayer, Snappable>();
}

} // namespace kestrel::core
