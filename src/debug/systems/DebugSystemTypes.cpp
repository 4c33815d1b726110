/*
 * Adds the debug configuration, the overlay screens and the performance widgets to the type
 * registry; a further type that content is to name must be added here too.
 */
#include "debug/systems/DebugSystemTypes.h"

#include "debug/systems/DebugConfig.h"
#include "debug/systems/DebugSpawnSystems.h"
#include "debug/systems/overlays/DebugGestureSystem.h"
#include "debug/systems/overlays/DebugPerformanceSystem.h"
#include "debug/systems/overlays/ScreenDebugStats.h"
#include "engine/assets/TypeRegistry.h"

namespace kestrel::debug {

void RegisterDebugSystemTypes(engine::TypeRegistry& types) {
    types.Add<DebugConfig, ScreenDebugStats, ScreenDebugFrameRate, ScreenDebugMetricsLog, ScreenTestingStats>();
    types.Add<ScreenDebugGesture, ScreenDebugSpawn, FPSCounter, PerformanceMonitor>();
}

} // namespace kestrel::debug
