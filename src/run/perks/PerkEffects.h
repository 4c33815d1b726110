#pragma once

#include "engine/ecs/EcsWorld.h"
#include "gamedata/records/Perks.h"

namespace kestrel::run {

/// Reported, never thrown, for a perk whose required value is zero.
KESTREL_EXCEPTION(MisConfiguredPerkException, Exception);

/// Puts on the player the components through which the perk acts, with the values of the upgrade in force at `level`.
/// Once per perk and player. Does nothing for a tag that names no perk, or a perk that the game data lacks.
void UsePerk(DataTag perk, const PerksCollection& perks, EcsWorld& world, Entity player, int level);

} // namespace kestrel::run
