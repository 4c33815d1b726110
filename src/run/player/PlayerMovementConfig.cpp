/*
 * Derives speeds and take-off velocities from the tuned values, and rejects settings that would
 * break the movement.
 */
#include "run/player/PlayerMovementConfig.h"

#include "engine/base/Exception.h"
#include "engine/base/Math.h"
#include "run/player/JumpUtils.h"

namespace kestrel::run {

float PlayerMovementConfig::RemapVelocityOnCurve(float unmappedVelocity) const {
    // Each end is decided on its own, so an override may replace just one of them; -1 itself means
    // none.
    const float start = Approximately(StartSpeedOverride, NoOverride) ? SpeedStart : StartSpeedOverride;
    const float end = Approximately(EndSpeedOverride, NoOverride) ? SpeedEnd : EndSpeedOverride;
    // Equal ends leave no range to measure progress in, so the rise counts as complete.
    const float progress = Approximately(start, end) ? 1 : InverseLerp(start, end, unmappedVelocity);
    // From 18 to 36, an unmapped 27 is halfway; a curve value of 0.7 there gives 30.6.
    return Lerp(start, end, SpeedCurve.Evaluate(progress));
}

float PlayerMovementConfig::NormalizedSpeed(float speed) const {
    return InverseLerp(SpeedStart, SpeedEnd, speed);
}

void PlayerMovementConfig::SetSpeedOverrides(float startSpeed, float endSpeed) {
    StartSpeedOverride = startSpeed;
    EndSpeedOverride = endSpeed;
}

float PlayerMovementConfig::InitialBounceVelocity(float height) const {
    // The magnitude sets the speed and the sign its direction: -4.5 gives the speed of a 4.5 m
    // jump, pointed down.
    return Sign(height) * JumpUtils::InitialJumpVelocity(std::abs(height), Gravity);
}

void PlayerMovementConfig::Check() const {
    const std::pair<bool, const char*> rules[] = {
        {!SpeedCurve.Keys.empty(), "SpeedCurve needs keys"},
        {Gravity < 0, "Gravity must be negative"},
        {DiveVelocity < 0, "DiveVelocity must be negative, or a dive goes up"},
        {RewindSpeed > 0, "RewindSpeed must be positive"},
        {LaneChangeDistance > 0 && LaneChangeReturnDistance > 0, "A lane change needs a distance"},
        {LaneThresholdOutOfBounds < LaneThresholdSnap, "LaneThresholdOutOfBounds must be below LaneThresholdSnap"},
    };
    for (const auto& [holds, message] : rules) {
        if (!holds) {
            throw ContentException(message);
        }
    }
}

} // namespace kestrel::run
