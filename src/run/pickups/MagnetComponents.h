#pragma once

#include "engine/scene/SceneObject.h"
#include "gamedata/DataTag.h"
#include "run/pickups/MagnetShapes.h"

namespace kestrel::run {

enum class MagnetSourceFlags { Magnet = 1, BouncyShield = 2 };
BOOST_DESCRIBE_ENUM(MagnetSourceFlags, Magnet, BouncyShield)
KESTREL_FLAGS(MagnetSourceFlags)

/// A pickup that can be pulled to the rider, and its flight there.
struct MagnetizableComponent {
    bool Magnetized = false;
    float T = 0; ///< 0 to 1 over the flight.
    Vec3 StartPosition;
    float Duration = 0;
    float Speed = 0;
    Ref<SceneObject> ColliderTransform; ///< The flight aims this, and not the pickup's root, at the rider.
    MagnetSourceFlags AttractedTo{};
    KESTREL_FIELDS(Magnetized, T, StartPosition, Duration, Speed, ColliderTransform, AttractedTo)

    /// Whether the pickup is on its way; with `findNew` it sets off if it lies in the shape.
    bool IsMagnetized(Vec3 magnet, Vec3 self, bool findNew, const IMagnetizeShape& shape);
    /// Sets off wherever it lies.
    void SetMagnetized(const SceneObject& target, const SceneObject& self, float speed);
    void Update(const SceneObject& target, SceneObject& self, float delta);
    [[nodiscard]] bool Finished() const { return T >= 1; }
};

/// A pulled pickup that reached the rider after this frame's pickups were counted. It is triggered in the next frame.
struct MagnetArrivalComponent {};

struct MagnetConfigComponent {
    Ref<SceneObject> InHandMagnet;
    DataTag AttachPoint;
    float Duration = 0;
    std::shared_ptr<const IMagnetizeShape> Shape;
    float ModifiedDuration = 0; ///< After perks.
};

/// On the player from its creation; the magnet is on while time is left.
struct PlayerMagnetComponent {
    float DurationLeft = 0;
    float Duration = 0;
    DataTag AttachPoint;
};

/// A frame event: hangs an item on the rider's rig, or takes off what hangs there.
struct AttachItemEvent {
    Ref<SceneObject> Item;
    DataTag AttachPoint;
    bool Attach = false;
};

/// A released pickup that is still floating out, and will be pulled in at this speed.
struct PreMagnetizationMotionComponent {
    float MagnetizedSpeed = 0;
};

/// Asks for a pickup to be released next to the rider.
struct MagnetizedPowerUpSpawnComponent {
    DataTag Datatag;
};

} // namespace kestrel::run
