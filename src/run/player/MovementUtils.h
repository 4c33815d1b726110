#pragma once

namespace kestrel::run {

struct PlayerMovementConfig;

struct MovementUtils {
    /// The speed that a rider has on reaching that depth of the track.
    [[nodiscard]] static float GetVelocityAt(float positionZ, const PlayerMovementConfig& movementConfig);
};

} // namespace kestrel::run
