#pragma once

#include "engine/assets/Asset.h"
#include "engine/base/Curve.h"
#include "engine/base/Fields.h"

namespace kestrel::run {

/// The rider's movement, in metres and seconds.
struct PlayerMovementConfig : Asset {
    static constexpr float NoOverride = -1;

    Curve SpeedCurve; ///< Shapes the steady rise from the starting to the top speed; both axes are 0..1.
    float SpeedStart = 18;
    float SpeedEnd = 36;
    float SpeedAcceleation = 0.092f;
    float JumpHeight = 3;
    float Gravity = -30;
    float CoyoteTimeDuration = 0.15f; ///< How long after leaving the ground a jump is still allowed.
    float ForgivingGroundedTimeDuration = 0.05f;
    float BounceHeight = 8;
    float DiveVelocity = 4.5f; ///< The height of the jump whose speed a dive starts with; negative is downward.
    float RollForSeconds = 0.54f;
    float StompForSeconds = 0.25f;
    float StandingHeight = 1.35f;
    float RollingHeight = 0.675f;
    float LaneChangeDistance = 4.5f; ///< The run that a change of lane takes.
    float LaneChangeReturnDistance = 4.5f;
    float LaneThresholdSnap = 0.95f;
    float LaneThresholdOutOfBounds = 0.2f; ///< How far a change off the track gets.
    float StumbleDuration = 5;
    float StumbleIgnoreDuration = 0.5f; ///< A second hit is not fatal this early in a stumble.
    AssetRef StumbleVFX;
    float LowStumbleJumpHeight = 1;
    float StartSpeedOverride = NoOverride;
    float EndSpeedOverride = NoOverride;
    float RewindSpeed = 1;
    float RewindStartDelay = 1;
    float WaterCoyoteThreshold = 0.2f; ///< How long a rider who runs onto water stays up.
    float StandardHeightCap = 9;
    float TunnelHeightCap = 9;
    float TrickForSeconds = 0.54f;
    KESTREL_FIELDS(SpeedCurve, SpeedStart, SpeedEnd, SpeedAcceleation, JumpHeight, Gravity, CoyoteTimeDuration,
                   ForgivingGroundedTimeDuration, BounceHeight, DiveVelocity, RollForSeconds, StompForSeconds,
                   StandingHeight, RollingHeight, LaneChangeDistance, LaneChangeReturnDistance, LaneThresholdSnap,
                   LaneThresholdOutOfBounds, StumbleDuration, StumbleIgnoreDuration, StumbleVFX, LowStumbleJumpHeight,
                   RewindSpeed, RewindStartDelay, WaterCoyoteThreshold, StandardHeightCap, TunnelHeightCap,
                   TrickForSeconds)

    [[nodiscard]] float RemapVelocityOnCurve(float unmappedVelocity) const;
    /// 0..1 between the starting and the top speed, whatever the overrides.
    [[nodiscard]] float NormalizedSpeed(float speed) const;
    /// Overrides last across runs.
    void SetSpeedOverrides(float startSpeed, float endSpeed);
    void ResetSpeedOverrides() { SetSpeedOverrides(NoOverride, NoOverride); }

    [[nodiscard]] float InitialJumpVelocity() const { return InitialBounceVelocity(JumpHeight); }
    [[nodiscard]] float InitialBounceVelocity() const { return InitialBounceVelocity(BounceHeight); }
    /// Downward for a negative height.
    [[nodiscard]] float InitialBounceVelocity(float height) const;
    [[nodiscard]] float InitialLowStumbleVelocity() const { return InitialBounceVelocity(LowStumbleJumpHeight); }
    [[nodiscard]] float InitialDiveVelocity() const { return InitialBounceVelocity(DiveVelocity); }

    void Check() const override;
};

struct InputConfig : Asset {
    static constexpr float DefaultGracePeriod = 0.1f;

    float SwipeThreshold = 50; ///< In canvas units.
    /// How long a gesture that comes too early waits for its move to become possible.
    float GracePeriodUp = DefaultGracePeriod;
    float GracePeriodDown = DefaultGracePeriod;
    float GracePeriodLeft = DefaultGracePeriod;
    float GracePeriodRight = DefaultGracePeriod;
    float GracePeriodTap = DefaultGracePeriod;
    KESTREL_FIELDS(SwipeThreshold, GracePeriodUp, GracePeriodDown, GracePeriodLeft, GracePeriodRight, GracePeriodTap)
};

} // namespace kestrel::run
