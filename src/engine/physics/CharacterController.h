#pragma once

#include "engine/base/Signal.h"
#include "engine/physics/Colliders.h"

namespace kestrel::engine {

struct CapsuleContact;
struct UprightCapsule;

struct ControllerColliderHit {
    engine::Collider* Collider = nullptr;
    Vec3 Point;  ///< On the collider.
    Vec3 Normal; ///< Out of the collider.
};

/// An upright capsule that moves only when told to, and slides along what it meets. It ignores its object's rotation
/// and scale, and rests `SkinWidth` away from every surface. Its fields may be changed between moves.
///
/// Slopes and low steps lift it without slowing or deflecting it; walls push it back without lifting it.
class CharacterController final : public CapsuleCollider {
public:
    KESTREL_FIELDS_AFTER(CapsuleCollider, SlopeLimit, StepOffset, SkinWidth, MinMoveDistance)

    /// A move of any length passes through nothing. It also frees the capsule from solids that have moved into it.
    void Move(Vec3 motion);
    /// Whether the last move ended on something.
    [[nodiscard]] bool IsGrounded() const { return _grounded; }

    float SlopeLimit = 45;
    float StepOffset = 0.3f;
    float SkinWidth = 0.08f;
    float MinMoveDistance = 0;

    /// Raised before Move returns, once for each kind of surface (floor, wall, ceiling) of each collider that was met.
    Signal<const ControllerColliderHit&> OnHit;

private:
    enum class Surface { Floor, Wall, Ceiling };

    struct Touch {
        ControllerColliderHit Hit;
        Surface Kind;
    };

    [[nodiscard]] UprightCapsule Body(const glm::dvec3& position) const;
    /// Moves `position` out of whatever it overlaps; true when it then stands on a floor.
    bool Separate(glm::dvec3& position);
    [[nodiscard]] Surface Classify(const CapsuleContact& contact, const UprightCapsule& body) const;
    void Record(const CapsuleContact& contact, Surface kind);

    std::vector<Touch> _touches;
    bool _grounded = false;
};

} // namespace kestrel::engine
