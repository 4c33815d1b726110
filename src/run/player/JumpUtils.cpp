/*
 * Solves vertical flight in closed form under a constant `a`, which must be negative for the
 * square root of the apex time to be real. Take-off speed and air time both derive from that apex
 * time, so they describe the same parabola.
 */
#include "run/player/JumpUtils.h"

#include "engine/base/Math.h"

namespace kestrel::run {

float JumpUtils::JumpCurve::ComputeDuration() const {
    // The -1 picks the later, falling root. With Height 2, Gravity -4 and EndOffsetY 3 the root is
    // taken of 16 - 24, which gives NaN, so the level time of 2 is returned.
    const float duration = JumpTime(0, EndOffsetY, Height, Gravity, -1);
    return std::isnan(duration) ? JumpTime(Height, Gravity) : duration;
}

float JumpUtils::FallingFromRestY(float t, float a) {
    return 0.5f * a * t * t;
}

float JumpUtils::EvaluateJump(float y0, float y1, float a, float duration, float t) {
    return FallingFromRestY(t, a) + EvalulateInitialJumpVelocity(y0, y1, a, duration) * t + y0;
}

float JumpUtils::EvaluateJump(float a, float duration, float t) {
    return 0.5f * a * t * (t - duration);
}

float JumpUtils::EvalulateInitialJumpVelocity(float y0, float y1, float a, float duration) {
    return (y1 - y0 - FallingFromRestY(duration, a)) / duration;
}

float JumpUtils::JumpApexTime(float h, float a) {
    return std::sqrt(-2 * h / a);
}

float JumpUtils::InitialJumpVelocity(float h, float a) {
    return -JumpApexTime(h, a) * a;
}

float JumpUtils::JumpVelocityAt(float t, float h, float a) {
    return a * t + InitialJumpVelocity(h, a);
}

float JumpUtils::RelativeJumpY(float t, float h, float a) {
    return FallingFromRestY(t, a) + InitialJumpVelocity(h, a) * t;
}

float JumpUtils::JumpTime(float h, float a) {
    return 2 * JumpApexTime(h, a);
}

float JumpUtils::JumpTime(float y0, float y1, float h, float a, float sign) {
    const float k = JumpApexTime(h, a) * a;
    return (k + Sign(sign) * std::sqrt(k * k + (y0 - y1) * (-2 * a))) / a;
}

float JumpCurve::GetHeightAtPoint(float currentZ, float d, float h) {
    constexpr float LowestApex = 0.001f;
    const float height = 4 * h / d * currentZ - 4 * h / (d * d) * currentZ * currentZ;
    // The floor under the upper bound keeps it above 0, since std::clamp is undefined when its
    // bounds cross.
    return std::clamp(height, 0.0f, std::max(h, LowestApex));
}

} // namespace kestrel::run
