/*
 * Attaches the movement state when a run begins, taking position and lane from the player's
 * Transform, and strips it off again at the end.
 */
#include "run/player/PlayerMovementInitializationSystem.h"

#include "run/character/CharacterComponents.h"
#include "run/player/Lanes.h"
#include "run/player/MovementComponents.h"

namespace kestrel::run {

void PlayerMovementInitializationSystem::Init(EcsSystems&) {
    for (const Entity player : World().Filter<Player, PlayerReferencesComponent>()) {
        const Vec3 start = World().Get<PlayerReferencesComponent>(player).Transform->Position();
        World().Replace(player, Position::From(start));
        World().Replace(player, Velocity{});
        // Both forms of the speed are kept: with 18 to 36 and a curve value of 0.1 at the start,
        // Actual is 19.8 while Unmapped is 18.
        World().Replace(player, Speed{.Actual = _config->RemapVelocityOnCurve(_config->SpeedStart),
                                      .Unmapped = _config->SpeedStart});
        World().Replace(player, PlayerLaneComponent::Unmoving(Lanes::FromPosition(start)));
    }
}

void PlayerMovementInitializationSystem::Destroy(EcsSystems&) {
    for (const Entity player : World().Filter<Player, PlayerReferencesComponent>()) {
        World().Del<Position>(player);
        World().Del<Velocity>(player);
        World().Del<Speed>(player);
        World().Del<PlayerLaneComponent>(player);
        // Not added by Init, but removed here so that an interrupted stumble does not outlive the
        // run.
        World().Del<Stumbling>(player);
    }
}

} // namespace kestrel::run
