/*
 * Takes pickups from the active chunk's spawner and floats them out before they are pulled in.
 * Callers use Release first and pass its result to Float; an empty result means there was no
 * spawner or no instance for the tag, and a warning was logged.
 */
#include "run/pickups/PickupReleaser.h"

#include "core/logging/Logs.h"
#include "run/effects/ArtComponents.h"
#include "run/pickups/MagnetComponents.h"
#include "run/player/PlayerComponents.h"
#include "run/track/generator/GeneratorHelper.h"

namespace kestrel::run {

std::optional<PickupReleaser::Released> PickupReleaser::Release(DataTag tag, Vec3 position) {
    const auto spawner = GeneratorHelper(World()).TryGetSpawnerForActiveChunk();
    if (!spawner) {
        Logs::Game().WarningFormat("[{0}] could not get a spawner for the active chunk", _name);
        return std::nullopt;
    }
    const auto spawned = spawner->TryGetPooledEntity(tag, position);
    if (!spawned) {
        Logs::Game().WarningFormat("[{0}] could not get instance of data tag {1}", _name, tag.ToString());
        return std::nullopt;
    }
    const auto& [entity, object] = *spawned;
    return Released{entity, object};
}

void PickupReleaser::Float(const Released& pickup, Vec3 start, Vec3 end, float duration, float pullSpeed) {
    World().Add(pickup.Id, PreMagnetizationMotionComponent{pullSpeed});
    // Keeps magnets from pulling the pickup while it floats. PreMagnetizationMotionUpdate adds the
    // component again once the motion has finished.
    World().Del<MagnetizableComponent>(pickup.Id);
    MotionComponent& motion = World().Add<MotionComponent>(pickup.Id);
    motion.Duration = duration;
    motion.OnUpdate = [object = pickup.Object, start, end](float t) {
        if (object) {
            // The motion slows towards its end: at t = 0.5 a quarter of the way is left.
            object->SetPosition(Lerp(end, start, (1 - t) * (1 - t)));
        }
    };
}

} // namespace kestrel::run
