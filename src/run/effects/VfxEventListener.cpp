/*
 * Turns the play and stop calls of clips and animator states into FxEvents on one entity, and
 * pushes ready-made events to all riders at once.
 */
#include "run/effects/VfxEventListener.h"

#include "engine/ecs/EcsWorld.h"
#include "run/player/MovementComponents.h"

namespace kestrel::run {

void VfxEventListener::Push(const std::shared_ptr<Asset>& object, bool play) const {
    // The cast gives null both for a null object and for another kind of asset, so the one test
    // below covers both.
    auto effect = std::dynamic_pointer_cast<FxEventObject>(object);
    if (const std::optional<Entity> entity = _packedEntity.Unpack(); entity && effect) {
        _packedEntity.World()->Get<EventComponent<FxEvent>>(*entity).Push({std::move(effect), play});
    }
}

void PushPlayerFx(EcsWorld& world, const FxEvent& event) {
    // The filter asks for the event component too, so a rider without one is passed over.
    for (const Entity player : world.Filter<Player, EventComponent<FxEvent>>()) {
        world.Get<EventComponent<FxEvent>>(player).Push(event);
    }
}

} // namespace kestrel::run
