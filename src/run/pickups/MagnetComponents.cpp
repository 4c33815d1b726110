/*
 * Flies a pickup to the rider. IsMagnetized or SetMagnetized fixes the start and duration, and
 * Update then moves it frame by frame.
 */
#include "run/pickups/MagnetComponents.h"

namespace kestrel::run {
namespace {

/// Where the pickup's root must be for its collider to meet the target.
Vec3 Aim(const MagnetizableComponent& pickup, Vec3 target) {
    // Only z is corrected: with the collider at local z = 0.5 and a target at z = 10, the root
    // goes to 9.5.
    return target - Vec3(0, 0, pickup.ColliderTransform->LocalPosition().z);
}

} // namespace

bool MagnetizableComponent::IsMagnetized(Vec3 magnet, Vec3 self, bool findNew, const IMagnetizeShape& shape) {
    if (findNew && !Magnetized && shape.IsMagnetized(magnet, ColliderTransform->Position())) {
        Magnetized = true;
        StartPosition = self;
        Duration = glm::length(Aim(*this, magnet) - self) / Speed;
    }
    return Magnetized;
}

void MagnetizableComponent::SetMagnetized(const SceneObject& target, const SceneObject& self, float speed) {
    Magnetized = true;
    Speed = speed;
    StartPosition = self.Position();
    T = 0;
    Duration = glm::length(Aim(*this, target.Position()) - StartPosition) / Speed;
    AttractedTo = MagnetSourceFlags::Magnet;
}

void MagnetizableComponent::Update(const SceneObject& target, SceneObject& self, float delta) {
    if (Magnetized && !Finished()) {
        // A zero duration would divide by zero, so such a flight finishes at once.
        T = Duration > 0 ? T + delta / Duration : 1;
        // Squaring T makes the flight speed up: at T = 0.5 it has covered a quarter of the way.
        // The target is read afresh, so the flight follows a moving rider.
        self.SetPosition(Lerp(StartPosition, Aim(*this, target.Position()), T * T));
    }
}

} // namespace kestrel::run
