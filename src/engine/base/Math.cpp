/*
 * Implements the colour, box, easing, rounding and rotation helpers as functions without shared
 * state; `SmoothDamp` alone writes to an argument, the velocity that its caller keeps between
 * calls. `Normalized` turns tiny vectors into zero, and `LookRotation` tests for that zero to pick
 * a fallback. Matrices are column-major: `matrix[0]` is where the x axis goes.
 */
#include "engine/base/Math.h"

#include <charconv>
#include <cstdint>

namespace kestrel::engine {

std::optional<Color> Color::Parse(std::string_view hex) {
    if (!hex.starts_with('#') || (hex.size() != 7 && hex.size() != 9)) {
        return std::nullopt;
    }
    std::uint32_t bits = 0;
    const char* end = hex.data() + hex.size();
    // Parsing stops at the first character that is not a hex digit, so stopping early means bad
    // input. Eight digits fit 32 bits, so overflow cannot occur.
    if (std::from_chars(hex.data() + 1, end, bits, 16).ptr != end) {
        return std::nullopt;
    }
    if (hex.size() == 7) {
        // Six digits get an opaque alpha: "#FF8000" becomes 0xFF8000FF.
        bits = bits << 8 | 0xFF;
    }
    const auto channel = [bits](int shift) { return static_cast<float>(bits >> shift & 0xFF) / 255; };
    return Color{channel(24), channel(16), channel(8), channel(0)};
}

bool Bounds::Contains(Vec3 point) const {
    return glm::all(glm::lessThanEqual(glm::abs(point - Center), Extents()));
}

Bounds Bounds::Including(const Bounds& other) const {
    return FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

// Sums the absolute axis columns scaled by the size, which avoids transforming eight corners. A
// quarter turn about y makes size (2, 1, 4) into (4, 1, 2). The matrix must be affine, as w is
// dropped.
Bounds Bounds::Transformed(const Mat4& matrix) const {
    return {Vec3(matrix * Vec4(Center, 1)), glm::abs(Vec3(matrix[0])) * Size.x + glm::abs(Vec3(matrix[1])) * Size.y +
                                                glm::abs(Vec3(matrix[2])) * Size.z};
}

Quat Lerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    // A quaternion and its negative are the same rotation; flipping the weight of `b` on a
    // negative dot takes the shorter arc.
    return glm::normalize(a * (1 - t) + b * (glm::dot(a, b) < 0 ? -t : t));
}

bool Approximately(float a, float b) {
    return std::abs(b - a) <
           std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::denorm_min() * 8);
}

float Repeat(float value, float length) {
    // Repeat(-1, 3) floors -1/3 to -1 and gives 2. The clamp catches rounding just outside the
    // range.
    return length > 0 ? std::clamp(value - std::floor(value / length) * length, 0.0f, length) : 0;
}

double WrapDegrees(double degrees) {
    constexpr double Turn = 360;
    // Below this many, whole turns are exact, and so is what is left of the angle, which fmod shows to be
    // representable. A quotient rounded up to the next whole number would leave a rest just below zero.
    constexpr double ExactTurns = 0x1p46;
    const double turns = std::trunc(degrees / Turn);
    // Written as a negation so that NaN also goes to fmod, along with zero, negative and huge
    // angles; -370 gives -10.
    if (!(degrees > 0 && turns < ExactTurns)) {
        return std::fmod(degrees, Turn);
    }
    const double rest = degrees - turns * Turn;
    return rest < 0 ? rest + Turn : rest;
}

float MoveTowards(float current, float target, float maxStep) {
    return std::abs(target - current) <= maxStep ? target : current + Sign(target - current) * maxStep;
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep) {
    const float distance = glm::distance(current, target);
    // The test for zero distance prevents a division by zero when `maxStep` is negative.
    return distance == 0 || distance <= maxStep ? target : current + (target - current) / distance * maxStep;
}

// Evaluates the spring's exact solution over `delta` rather than stepping it, so long frames stay
// stable.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float delta, float maxSpeed) {
    if (delta <= 0) {
        return current;
    }
    smoothTime = std::max(smoothTime, 1e-4f);
    const float frequency = 2 / smoothTime;
    const float decay = std::exp(-frequency * delta);
    // Limiting the offset limits the speed; the spring then aims at `current - offset`, which may
    // fall short of `target`.
    const float offset = std::clamp(current - target, -maxSpeed * smoothTime, maxSpeed * smoothTime);
    const float drift = (velocity + frequency * offset) * delta;
    velocity = (velocity - frequency * drift) * decay;
    const float next = current - offset + (offset + drift) * decay;
    // Catches a step past the target: from 0 towards 10, a `next` of 10.2 returns 10 and stops the
    // motion.
    if ((target > current) == (next > target)) {
        velocity = 0;
        return target;
    }
    return next;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float delta) {
    for (int i = 0; i < 3; ++i) {
        current[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, delta);
    }
    return current;
}

int TruncateToInt(double value) {
    using Limits = std::numeric_limits<int>;
    // Clamping comes before the cast because casting an out-of-range double is undefined; NaN
    // would pass through the clamp, so it is tested first.
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

Vec3 Normalized(Vec3 vector) {
    const float length = glm::length(vector);
    return length > 1e-5f ? vector / length : Vec3();
}

Quat AngleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), Normalized(axis));
}

Quat Euler(Vec3 degrees) {
    const Vec3 radians = glm::radians(degrees);
    return glm::angleAxis(radians.y, axis::Up) * glm::angleAxis(radians.x, axis::Right) *
           glm::angleAxis(radians.z, axis::Forward);
}

Vec3 EulerAngles(const Quat& rotation) {
    const glm::mat3 m = glm::mat3_cast(rotation);
    const float pitch = std::asin(std::clamp(-m[2].y, -1.0f, 1.0f));
    // Near straight up or down, yaw and roll turn about the same axis, so roll is reported as 0
    // and yaw takes the whole turn.
    if (std::abs(m[2].y) > 0.99999f) {
        return glm::degrees(Vec3(pitch, std::atan2(-m[0].z, m[0].x), 0));
    }
    return glm::degrees(Vec3(pitch, std::atan2(m[2].x, m[2].z), std::atan2(m[0].y, m[1].y)));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 z = Normalized(forward);
    if (z == Vec3()) {
        return {};
    }
    Vec3 x = Normalized(glm::cross(up, z));
    if (x == Vec3()) {
        // `up` was parallel to `forward` or zero. For a steep view the substitute is z-based,
        // signed so that looking straight up or down keeps x pointing right.
        x = Normalized(glm::cross(std::abs(z.y) > 0.9f ? -z.y * axis::Forward : axis::Up, z));
    }
    return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

// Scales first, then rotates, then moves.
Mat4 ComposeMatrix(Vec3 position, const Quat& rotation, Vec3 scale) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    return {Vec4(axes[0] * scale.x, 0), Vec4(axes[1] * scale.y, 0), Vec4(axes[2] * scale.z, 0), Vec4(position, 1)};
}

} // namespace kestrel::engine
