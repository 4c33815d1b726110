#pragma once

#include "engine/physics/Colliders.h"

#include <optional>
#include <span>

namespace kestrel::engine {

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    engine::Collider* Collider = nullptr;
    Vec3 Point;
    Vec3 Normal;
    float Distance = 0;
};

/// An upright capsule. Its place is in double precision, so that small corrections survive far from the origin.
struct UprightCapsule {
    glm::dvec3 Bottom; ///< The centre of the lower cap.
    double Length = 0; ///< Between the centres of the caps.
    double Radius = 0;
};

/// Where a capsule overlaps a solid.
struct CapsuleContact {
    engine::Collider* Collider = nullptr;
    glm::dvec3 Point;  ///< On the solid.
    glm::dvec3 Normal; ///< Out of the solid.
    double Depth = 0;
};

/// Answers questions about the active colliders: `PerGame<Physics>()`. Nothing is simulated.
/// Results come in the order in which the colliders were enabled, and their pointers are good for the rest of the
/// frame. Queries allocate nothing once warm.
class Physics {
public:
    Physics();
    ~Physics();

    /// The nearest hit. A collider that the ray starts in is not hit.
    [[nodiscard]] std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = Infinity,
                                                    LayerMask layers = LayerMask::All(),
                                                    QueryTriggers triggers = QueryTriggers::Ignore);
    /// These fill the front of `results` and return that part; what does not fit is not reported.
    std::span<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, std::span<Collider*> results,
                                    LayerMask layers = LayerMask::All(),
                                    QueryTriggers triggers = QueryTriggers::Ignore);
    std::span<Collider*> OverlapCapsule(Vec3 pointA, Vec3 pointB, float radius, std::span<Collider*> results,
                                        LayerMask layers = LayerMask::All(),
                                        QueryTriggers triggers = QueryTriggers::Ignore);
    /// The triggers of what OverlapCapsule reports with `QueryTriggers::Collide`. Solids still take their room in
    /// `results`, so that the answer is the same, but they are measured only when not all would fit.
    std::span<Collider*> OverlapCapsuleTriggers(Vec3 pointA, Vec3 pointB, float radius, std::span<Collider*> results,
                                                LayerMask layers = LayerMask::All());
    /// The solids that overlap the capsule and can block `mover`. Good until the next query.
    [[nodiscard]] std::span<const CapsuleContact> Contacts(const UprightCapsule& capsule, const Collider& mover);

    /// Lets character controllers on either layer pass through the other.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);

private:
    friend class Collider;
    class Bodies;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void MarkChanged(const Collider& collider);
    void MarkMoved(const Collider& collider);

    std::unique_ptr<Bodies> _bodies;
    std::array<LayerMask, Layers::Count> _ignored;
    std::vector<CapsuleContact> _contacts;
};

} // namespace kestrel::engine
