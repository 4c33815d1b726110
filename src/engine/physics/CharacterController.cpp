#include "engine/physics/CharacterController.h"

#include "engine/base/Runtime.h"
#include "engine/physics/Physics.h"

namespace kestrel::engine {

namespace {

/// Contacts are looked for this far beyond the skin, so that resting on a floor counts as touching it.
constexpr double Reach = 1e-3;
/// Overlaps below this are left alone.
constexpr double Tolerance = 1e-5;
/// A surface that faces down more steeply than this is a ceiling rather than a wall.
constexpr double CeilingNormalY = -0.7;
constexpr int MaxCorrections = 8;
constexpr int MaxSubsteps = 4096;

/// How far a sphere must move along one axis to clear a contact whose normal has the part `along` on that axis.
double Clearance(double depth, double radius, double along) {
    const double distance = radius - depth;
    if (distance <= 0) {
        return depth / along;
    }
    const double across = distance * distance * (1 - along * along);
    return std::sqrt(radius * radius - across) - distance * along;
}

} // namespace

void CharacterController::Move(Vec3 motion) {
    const double length = glm::length(glm::dvec3(motion));
    if (!std::isfinite(length) || length < MinMoveDistance) {
        return;
    }
    // In steps so short that the axis of the capsule never enters a solid, whose nearest side is then the side it met.
    const double longestStep = std::max(Radius + SkinWidth, 0.01f) * 0.4;
    const int substeps = std::clamp(CeilToInt(length / longestStep), 1, MaxSubsteps);
    const glm::dvec3 step = glm::dvec3(motion) / static_cast<double>(substeps);

    constexpr std::size_t UsualTouches = 16;
    _touches.reserve(UsualTouches);
    _touches.clear();
    glm::dvec3 position = Object().Position();
    for (int substep = 0; substep < substeps; ++substep) {
        const double heightBefore = position.y + step.y;
        position += step;
        // Brushing a floor on the way up is no landing.
        _grounded = Separate(position) && (step.y <= 0 || position.y > heightBefore);
    }
    Object().SetPosition(position);
    OnFieldsChanged();

    for (std::size_t i = 0; i < _touches.size(); ++i) {
        OnHit.Raise(ControllerColliderHit(_touches[i].Hit));
    }
}

UprightCapsule CharacterController::Body(const glm::dvec3& position) const {
    const double length = std::max(Height - 2.0 * Radius, 0.0);
    return {position + glm::dvec3(Center) - glm::dvec3(0, length / 2, 0), length, Radius + SkinWidth + Reach};
}

bool CharacterController::Separate(glm::dvec3& position) {
    Physics& physics = PerGame<Physics>();
    const double radius = Radius + SkinWidth;
    bool onFloor = false;
    for (int correction = 0; correction < MaxCorrections; ++correction) {
        // The deepest overlap goes first. Clearing it also clears the seams and buried edges that lie beside it.
        const UprightCapsule body = Body(position);
        const auto contacts = physics.Contacts(body, *this);
        const auto isFloor = [&](const CapsuleContact& contact) { return Classify(contact, body) == Surface::Floor; };
        onFloor = onFloor || std::ranges::any_of(contacts, [&](const CapsuleContact& contact) {
                      return isFloor(contact) && contact.Depth <= Reach + Tolerance;
                  });
        const CapsuleContact* deepest = nullptr;
        for (const CapsuleContact& contact : contacts) {
            // Squeezed between the two, the capsule stays on the floor and lets its head overlap.
            if (onFloor && Classify(contact, body) == Surface::Ceiling) {
                Record(contact, Surface::Ceiling);
            } else if (!deepest || contact.Depth > deepest->Depth) {
                deepest = &contact;
            }
        }
        if (!deepest || deepest->Depth <= Reach + Tolerance) {
            break;
        }

        const double depth = deepest->Depth - Reach;
        const glm::dvec3 normal = deepest->Normal;
        const Surface kind = Classify(*deepest, body);
        Record(*deepest, kind);
        if (kind == Surface::Wall) {
            const glm::dvec3 level(normal.x, 0, normal.z);
            position += glm::normalize(level) * Clearance(depth, radius, glm::length(level));
        } else {
            position.y += std::copysign(Clearance(depth, radius, std::abs(normal.y)), normal.y);
            onFloor = onFloor || kind == Surface::Floor;
        }
    }
    return onFloor;
}

CharacterController::Surface CharacterController::Classify(const CapsuleContact& contact,
                                                           const UprightCapsule& body) const {
    if (contact.Normal.y >= std::cos(glm::radians(SlopeLimit))) {
        return Surface::Floor;
    }
    if (contact.Normal.y <= CeilingNormalY) {
        return Surface::Ceiling;
    }
    constexpr double LeastStepNormalY = 0.05;
    const double soles = body.Bottom.y - body.Radius;
    const bool isStep = contact.Normal.y > LeastStepNormalY && contact.Point.y <= soles + StepOffset &&
                        contact.Collider->WorldBounds().Max().y <= contact.Point.y + Reach;
    return isStep ? Surface::Floor : Surface::Wall;
}

void CharacterController::Record(const CapsuleContact& contact, Surface kind) {
    const auto same = [&](const Touch& touch) { return touch.Hit.Collider == contact.Collider && touch.Kind == kind; };
    if (std::ranges::none_of(_touches, same)) {
        _touches.push_back({{contact.Collider, contact.Point, contact.Normal}, kind});
    }
}

} // namespace kestrel::engine
