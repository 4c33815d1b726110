#pragma once

#include "engine/scene/SceneObject.h"

/// Convex shapes that queries and the character controller meet. A collider follows its object's position, rotation,
/// scale (mirrored too) and layer at once, and exists only while it is active and enabled.
///
///     {"type": "BoxCollider", "Center": [0, 2.1, 7.5], "Size": [2.6, 4.2, 15]}
///     {"type": "RampCollider", "Center": [0, 2.1, 5], "Size": [2.6, 4.2, 10]}
///     {"type": "SphereCollider", "Center": [0, 1.1, 0], "Radius": 0.6, "IsTrigger": true}
namespace kestrel::engine {

class Physics;
class TypeRegistry;

/// The hull of a few points, grown by a radius.
struct ColliderShape {
    static constexpr int MaxPoints = 8;

    std::array<Vec3, MaxPoints> Points;
    int Count = 0;
    float Radius = 0;
};

class Collider : public Component {
public:
    KESTREL_FIELDS(IsTrigger, Center)

    /// The box around the shape in the world. Also right for inactive objects and templates.
    [[nodiscard]] Bounds WorldBounds() const;
    /// In the object's space.
    [[nodiscard]] virtual ColliderShape LocalShape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChanged() override;
    /// Code that edits the fields of an active collider calls this afterwards.
    void OnFieldsChanged() override;

    bool IsTrigger = false; ///< Seen by the queries that ask for triggers; blocks nothing.
    Vec3 Center;

private:
    friend class Physics;

    int _body = -1;
};

class BoxCollider : public Collider {
public:
    KESTREL_FIELDS_AFTER(Collider, Size)

    [[nodiscard]] ColliderShape LocalShape() const override;

    Vec3 Size{1};
};

/// The lower half of a box: a slope from its near bottom edge up to its far top edge.
class RampCollider final : public BoxCollider {
public:
    [[nodiscard]] ColliderShape LocalShape() const override;
};

class SphereCollider final : public Collider {
public:
    KESTREL_FIELDS_AFTER(Collider, Radius)

    [[nodiscard]] ColliderShape LocalShape() const override;

    float Radius = 0.5f;
};

/// Stands along its object's y axis.
class CapsuleCollider : public Collider {
public:
    KESTREL_FIELDS_AFTER(Collider, Radius, Height)

    [[nodiscard]] ColliderShape LocalShape() const override;

    float Radius = 0.5f;
    float Height = 2; ///< From end to end.
};

void RegisterPhysicsTypes(TypeRegistry& types);

} // namespace kestrel::engine
