#pragma once

namespace kestrel::run {

/// Flight under a constant, negative vertical acceleration `a`. `h` is the apex height and `t` the time since take-off.
struct JumpUtils {
    struct JumpCurve {
        float Gravity = 0;
        float Height = 0;
        float EndOffsetY = 0; ///< Of the landing above the take-off.

        /// The air time; that of a level jump when the landing is out of reach.
        [[nodiscard]] float ComputeDuration() const;
    };

    [[nodiscard]] static float FallingFromRestY(float t, float a);
    /// The height on a flight that goes from `y0` to `y1` in `duration`.
    [[nodiscard]] static float EvaluateJump(float y0, float y1, float a, float duration, float t);
    [[nodiscard]] static float EvaluateJump(float a, float duration, float t);
    /// The take-off speed of that flight.
    [[nodiscard]] static float EvalulateInitialJumpVelocity(float y0, float y1, float a, float duration);

    [[nodiscard]] static float JumpApexTime(float h, float a);
    [[nodiscard]] static float InitialJumpVelocity(float h, float a);
    [[nodiscard]] static float JumpVelocityAt(float t, float h, float a);
    [[nodiscard]] static float RelativeJumpY(float t, float h, float a);
    /// The air time of a level jump.
    [[nodiscard]] static float JumpTime(float h, float a);
    /// When a jump from `y0` passes `y1`: rising, or falling for a negative `sign`. Not a number if it never does.
    [[nodiscard]] static float JumpTime(float y0, float y1, float h, float a, float sign);
};

struct JumpCurve {
    /// The parabola of height `h` from 0 to `d`; 0 outside it.
    [[nodiscard]] static float GetHeightAtPoint(float currentZ, float d, float h);
};

} // namespace kestrel::run
