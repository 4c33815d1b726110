/*
 * Derives speed from the distance run instead of the time, by v² = v0² + 2as, then passes it
 * through the config's curve.
 */
#include "run/player/MovementUtils.h"

#include "run/player/PlayerMovementConfig.h"

namespace kestrel::run {

float MovementUtils::GetVelocityAt(float positionZ, const PlayerMovementConfig& movementConfig) {
    const float start = movementConfig.SpeedStart;
    const float squared = start * start + 2 * movementConfig.SpeedAcceleation * positionZ;
    // A start of 10 and an acceleration of 1 give 20 at Z 150. The max keeps the root real.
    return movementConfig.RemapVelocityOnCurve(std::sqrt(std::max(squared, 0.0f)));
}

} // namespace kestrel::run
