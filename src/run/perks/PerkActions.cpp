/*
 * Shared helpers through which perks act on the world: spawn requests as new entities, reports as
 * events, and the length of power-ups.
 */
#include "run/perks/PerkActions.h"

#include "core/events/EventComponent.h"
#include "run/perks/PerkComponents.h"
#include "run/perks/PerkEvents.h"
#include "run/pickups/MagnetComponents.h"

namespace kestrel::run {

Entity RequestSpawn(EcsWorld& world, DataTag pickup) {
    const Entity request = world.NewEntity();
    world.Add(request, MagnetizedPowerUpSpawnComponent{pickup});
    return request;
}

void RequestSpawns(EcsWorld& world, DataTag pickup, std::int64_t count) {
    // A count of zero or less asks for nothing.
    for (; count > 0; --count) {
        RequestSpawn(world, pickup);
    }
}

void ReportPerk(EcsWorld& world, Entity carrier, DataTag perk) {
    // Reports on the same carrier join one event component.
    world.GetOrAdd<EventComponent<PerkTriggeredEvent>>(carrier).Push({perk});
}

float PowerUpDuration(EcsWorld& world, Entity player, float base, float increase) {
    // The increase is doubled too: 10 plus 5 lasts 30 with the doubler, not 25.
    return (base + increase) * (world.Has<PowerUpDurationDoublerComponent>(player) ? 2.0f : 1.0f);
}

} // namespace kestrel::run
