/*
 * Turns each collider's fields into a few points and a radius, and keeps `Physics` informed.
 * Enabling stores a body index in `_body`; moves and edits then only mark that body stale, and the
 * next query rebuilds it.
 */
#include "engine/physics/Colliders.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/base/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ConvexHull.h"
#include "engine/physics/Physics.h"

namespace kestrel::engine {

Bounds Collider::WorldBounds() const {
    const ConvexHull hull(LocalShape(), Object().WorldMatrix());
    const glm::dvec3 min = hull.Min();
    const glm::dvec3 max = hull.Max();
    return {Vec3((min + max) * 0.5), Vec3(max - min)};
}

void Collider::OnEnable() {
    PerGame<Physics>().Add(*this);
}

void Collider::OnDisable() {
    if (auto* physics = FindPerGame<Physics>(); physics && _body >= 0) {
        physics->Remove(*this);
    }
}

void Collider::OnTransformChanged() {
    // Skipping an unregistered collider loses nothing, since enabling reads its shape and matrix
    // afresh.
    if (_body >= 0) {
        PerGame<Physics>().MarkMoved(*this);
    }
}

void Collider::OnFieldsChanged() {
    if (_body >= 0) {
        PerGame<Physics>().MarkChanged(*this);
    }
}

ColliderShape BoxCollider::LocalShape() const {
    ColliderShape shape{.Count = 8};
    for (int corner = 0; corner < shape.Count; ++corner) {
        // Bits 0, 1 and 2 pick the side along x, y and z: corner 5 lies at +x, -y, +z.
        shape.Points[corner] = Center + Size * (Vec3(corner & 1, corner >> 1 & 1, corner >> 2) - 0.5f);
    }
    return shape;
}

ColliderShape RampCollider::LocalShape() const {
    // The box without its two near top corners.
    const auto box = BoxCollider::LocalShape().Points;
    // Dropping corners 2 and 3 leaves the slope through 0, 1, 6 and 7.
    return {.Points = {box[0], box[1], box[4], box[5], box[6], box[7]}, .Count = 6};
}

ColliderShape SphereCollider::LocalShape() const {
    return {.Points = {Center}, .Count = 1, .Radius = Radius};
}

ColliderShape CapsuleCollider::LocalShape() const {
    // Height 2 and radius 0.5 give 0.5; below twice the radius both points coincide, leaving a
    // sphere.
    const Vec3 half = axis::Up * std::max(Height * 0.5f - Radius, 0.0f);
    return {.Points = {Center - half, Center + half}, .Count = 2, .Radius = Radius};
}

void RegisterPhysicsTypes(TypeRegistry& types) {
    types.Add<BoxCollider, RampCollider, SphereCollider, CapsuleCollider, CharacterController>();
}

} // namespace kestrel::engine
