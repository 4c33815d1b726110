/*
 * Follows a rider from the fatal hit to its outcome, with the Dying component as the state kept
 * between frames. An absorbed hit or a started rewind removes that component; a reported death
 * leaves it in place, marked Died.
 */
#include "run/player/PlayerDeathSystem.h"

#include "core/features/DebugSettings.h"
#include "run/boards/BoardComponents.h"
#include "run/pickups/PowerUpComponents.h"

namespace kestrel::run {

void PlayerDeathSystem::Run(EcsSystems&) {
    for (const Entity player : _players) {
        Dying& dying = _players.Get<Dying>(player);
        dying.Duration += _shared->Time.Delta;
        if (dying.Died) {
            continue;
        }
        // The exchange clears the flag whatever the answer, so protection gets a single try per
        // Dying; a shield gained a frame later does not help.
        if (std::exchange(dying.Recoverable, false) && SpendProtection(player)) {
            _shared->Events.Push(DespawnEvent{.Root = dying.Hit.SceneObject});
            World().Del<Dying>(player);
        } else if (!_movement.CanRewind(player)) {
            _shared->Events.Push(
                DeathEvent{_reviveHelper.CanRevive(), dying.DeathReason, _reviveHelper.CanReviveWithAd()});
            dying.Died = true;
            ++_shared->Run.DeathCount;
        } else if (dying.Duration >= _config->RewindStartDelay) {
            World().GetOrAdd<ForceRewind>(player);
            World().Del<Dying>(player);
        }
    }
}

bool PlayerDeathSystem::SpendProtection(Entity player) {
    if (_invincible || _shared->Debug->Invincibility) {
        return true;
    }
    if (auto* shield = World().Find<PlayerBouncyShield>(player)) {
        shield->ShouldBreak = true;
        return true;
    }
    // A board with 1 collision left absorbs this hit and drops to 0, so the next one goes past it.
    if (auto* ride = World().Find<BoardRideComponent>(player); ride && ride->RemainingCollisions >= 1) {
        --ride->RemainingCollisions;
        ++_shared->Run.HoverboardHits;
        return true;
    }
    return false;
}

} // namespace kestrel::run
