#pragma once

#include "engine/base/Math.h"

namespace kestrel::engine {

/// An upright rectangle; y points up.
struct Box2 {
    Vec2 Min{0};
    Vec2 Max{0};

    [[nodiscard]] Vec2 Size() const { return Max - Min; }
    [[nodiscard]] Vec2 Center() const { return (Min + Max) / 2.0f; }
    [[nodiscard]] float Width() const { return Max.x - Min.x; }
    [[nodiscard]] float Height() const { return Max.y - Min.y; }
    /// The point at these fractions of the width and height.
    [[nodiscard]] Vec2 At(Vec2 fraction) const { return Min + Size() * fraction; }
    [[nodiscard]] bool IsEmpty() const { return !(Max.x > Min.x && Max.y > Min.y); }
    [[nodiscard]] bool Contains(Vec2 p) const { return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y; }
    [[nodiscard]] Box2 Grown(float by) const { return {Min - by, Max + by}; }
    [[nodiscard]] Box2 Intersection(const Box2& other) const {
        return {glm::max(Min, other.Min), glm::min(Max, other.Max)};
    }

    bool operator==(const Box2&) const = default;
};

/// Rotation, scale and translation in the plane.
struct Affine2 {
    Vec2 X{1, 0};
    Vec2 Y{0, 1};
    Vec2 Origin{0};

    [[nodiscard]] static Affine2 Moved(Vec2 by) { return {.Origin = by}; }
    [[nodiscard]] static Affine2 ScaledAbout(Vec2 point, float scale) {
        return {{scale, 0}, {0, scale}, point * (1 - scale)};
    }

    /// What is left of a pose in space when it is seen from the front.
    [[nodiscard]] static Affine2 Flattened(Vec3 position, const Quat& rotation, Vec3 scale) {
        return {Vec2(rotation * Vec3(scale.x, 0, 0)), Vec2(rotation * Vec3(0, scale.y, 0)), Vec2(position)};
    }

    [[nodiscard]] Vec2 operator()(Vec2 point) const { return Origin + X * point.x + Y * point.y; }
    /// `inner` is applied first.
    [[nodiscard]] Affine2 operator*(const Affine2& inner) const {
        return {X * inner.X.x + Y * inner.X.y, X * inner.Y.x + Y * inner.Y.y, (*this)(inner.Origin)};
    }
    [[nodiscard]] float Determinant() const { return X.x * Y.y - X.y * Y.x; }
    [[nodiscard]] bool IsUpright() const { return X.y == 0 && Y.x == 0; }

    /// Not a number when the map flattens the plane, and so inside no rectangle.
    [[nodiscard]] Vec2 Unmap(Vec2 point) const {
        const Vec2 p = point - Origin;
        return Vec2(p.x * Y.y - p.y * Y.x, p.y * X.x - p.x * X.y) / Determinant();
    }

    [[nodiscard]] Box2 BoundsOf(const Box2& box) const {
        const Vec2 center = (*this)(box.Center());
        const Vec2 half = (glm::abs(X) * box.Width() + glm::abs(Y) * box.Height()) / 2.0f;
        return {center - half, center + half};
    }
};

} // namespace kestrel::engine
