#pragma once

#include "engine/ecs/EcsWorld.h"
#include "gamedata/DataTag.h"

namespace kestrel::run {

/// Asks for a pickup to float in next to the rider. Gives the entity that holds the request.
Entity RequestSpawn(EcsWorld& world, DataTag pickup);
void RequestSpawns(EcsWorld& world, DataTag pickup, std::int64_t count);

/// Tells the in-run screen, through an event on `carrier`, that the perk has acted.
void ReportPerk(EcsWorld& world, Entity carrier, DataTag perk);

/// How long a power-up lasts for this player: lengthened by a perk's increase, then doubled by the doubling perk.
[[nodiscard]] float PowerUpDuration(EcsWorld& world, Entity player, float base, float increase);

} // namespace kestrel::run
