#pragma once

#include "engine/base/Fields.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

/// Space is left-handed: x right, y up, z forward. Angles are in degrees unless a name says otherwise.
/// Vectors start at zero, quaternions and matrices at the identity.
namespace kestrel::engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

namespace axis {
inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Forward{0, 0, 1};
} // namespace axis

/// Content writes "#RRGGBB", "#RRGGBBAA" or [r, g, b, a].
struct Color {
    float R = 0, G = 0, B = 0, A = 1;

    static const Color White, Black, Clear;
    [[nodiscard]] static std::optional<Color> Parse(std::string_view hex);

    [[nodiscard]] constexpr Color WithAlpha(float alpha) const { return {R, G, B, alpha}; }
    [[nodiscard]] constexpr Vec4 Rgba() const { return {R, G, B, A}; }
    [[nodiscard]] constexpr Vec3 Rgb() const { return {R, G, B}; }
    constexpr Color operator*(const Color& other) const { return {R * other.R, G * other.G, B * other.B, A * other.A}; }
    bool operator==(const Color&) const = default;
};
inline constexpr Color Color::White{1, 1, 1, 1};
inline constexpr Color Color::Black{0, 0, 0, 1};
inline constexpr Color Color::Clear{0, 0, 0, 0};

/// An axis-aligned box.
struct Bounds {
    Vec3 Center;
    Vec3 Size;
    KESTREL_FIELDS(Center, Size)

    [[nodiscard]] static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, max - min}; }
    [[nodiscard]] Vec3 Extents() const { return Size * 0.5f; }
    [[nodiscard]] Vec3 Min() const { return Center - Extents(); }
    [[nodiscard]] Vec3 Max() const { return Center + Extents(); }
    [[nodiscard]] bool Contains(Vec3 point) const;
    [[nodiscard]] Bounds Including(const Bounds& other) const;
    /// The box around this one after `matrix`.
    [[nodiscard]] Bounds Transformed(const Mat4& matrix) const;
};

[[nodiscard]] constexpr float Clamp01(float value) {
    return value < 0 ? 0 : value > 1 ? 1 : value;
}
[[nodiscard]] constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
/// The Lerp family clamps `t` to 0..1.
[[nodiscard]] constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
[[nodiscard]] inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * Clamp01(t);
}
[[nodiscard]] inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
[[nodiscard]] inline Vec4 Lerp(Vec4 a, Vec4 b, float t) {
    return a + (b - a) * Clamp01(t);
}
[[nodiscard]] constexpr Color Lerp(const Color& a, const Color& b, float t) {
    return {Lerp(a.R, b.R, t), Lerp(a.G, b.G, t), Lerp(a.B, b.B, t), Lerp(a.A, b.A, t)};
}
/// Along the shorter arc, normalised.
[[nodiscard]] Quat Lerp(const Quat& a, const Quat& b, float t);
/// 0..1; 0 when `a` equals `b`.
[[nodiscard]] constexpr float InverseLerp(float a, float b, float value) {
    return a == b ? 0 : Clamp01((value - a) / (b - a));
}
/// 1 for zero.
[[nodiscard]] constexpr float Sign(float value) {
    return value >= 0 ? 1.0f : -1.0f;
}
[[nodiscard]] bool Approximately(float a, float b);
/// Wraps into 0..length, negative values too.
[[nodiscard]] float Repeat(float value, float length);
/// `std::fmod(degrees, 360)` to the last bit, in a few operations rather than a division bit by bit.
[[nodiscard]] double WrapDegrees(double degrees);
[[nodiscard]] float MoveTowards(float current, float target, float maxStep);
[[nodiscard]] Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep);
/// A critically damped spring that never overshoots. A `delta` of 0 changes nothing.
[[nodiscard]] float SmoothDamp(float current, float target, float& velocity, float smoothTime, float delta,
                               float maxSpeed = Infinity);
[[nodiscard]] Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float delta);

/// These saturate, and give 0 for a value that is not a number. Halves round to even.
[[nodiscard]] int TruncateToInt(double value);
[[nodiscard]] inline int RoundToInt(double value) {
    return TruncateToInt(std::nearbyint(value));
}
[[nodiscard]] inline int FloorToInt(double value) {
    return TruncateToInt(std::floor(value));
}
[[nodiscard]] inline int CeilToInt(double value) {
    return TruncateToInt(std::ceil(value));
}

/// Whole numbers that stop at the ends of `int` rather than wrap past them: a count that reached the largest value
/// stays there.
[[nodiscard]] constexpr int SaturatingSum(int a, int b) {
    int sum = 0;
    return __builtin_add_overflow(a, b, &sum)
               ? (b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min())
               : sum;
}
[[nodiscard]] constexpr int SaturatingDifference(int a, int b) {
    int difference = 0;
    return __builtin_sub_overflow(a, b, &difference)
               ? (b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min())
               : difference;
}
[[nodiscard]] constexpr int SaturatingProduct(int a, int b) {
    int product = 0;
    return __builtin_mul_overflow(a, b, &product)
               ? ((a < 0) == (b < 0) ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min())
               : product;
}

/// Zero for a vector too short to have a direction.
[[nodiscard]] Vec3 Normalized(Vec3 vector);
/// Turns about z, then x, then y. Positive x looks down, positive y turns right.
[[nodiscard]] Quat Euler(Vec3 degrees);
[[nodiscard]] Vec3 EulerAngles(const Quat& rotation);
[[nodiscard]] Quat AngleAxis(float degrees, Vec3 axis);
/// The rotation that points z along `forward`; the identity for a zero vector.
[[nodiscard]] Quat LookRotation(Vec3 forward, Vec3 up = axis::Up);
[[nodiscard]] Mat4 ComposeMatrix(Vec3 position, const Quat& rotation, Vec3 scale);

} // namespace kestrel::engine
