/*
 * Runs the player's board from collecting energy to the end of a ride. The charge system fills and
 * drains the energy and turns a tap into an ActivateBoardEvent; the ride system answers that
 * event, and ends the ride on a collision or when the energy is gone. They work together through
 * the charge and ride components: the charge system marks an empty board as Deactivated, and the
 * ride system resets both components and announces it. The charge system's Init reaches only
 * players who already have a ride component.
 */
#include "run/boards/BoardSystems.h"

#include "core/features/DebugSettings.h"
#include "economy/boards/BoardService.h"
#include "gamedata/DataTags.h"
#include "run/boards/BoardComponents.h"
#include "run/camera/CameraComponents.h"
#include "run/character/CharacterComponents.h"
#include "run/flow/RunEvents.h"
#include "run/flow/SharedData.h"
#include "run/perks/PerkActions.h"
#include "run/perks/PerkComponents.h"
#include "run/pickups/PickupEvents.h"
#include "run/player/MovementComponents.h"

namespace kestrel::run {
namespace {

/// One player's board during one frame of the charge system.
struct ChargeFrame {
    EcsWorld& World;
    SharedData& Shared;
    Entity Player;
    // These references are initialised from World and Player, so they must be declared after them.
    BoardChargeComponent& Charge = World.Get<BoardChargeComponent>(Player);
    BoardRideComponent& Ride = World.Get<BoardRideComponent>(Player);

    void ProcessBoardPerks() {
        // The flag lets the modifiers work only once, as they change the stored rates for good.
        // EnergyRequired itself stays: a modifier of 0.5 doubles the gain instead, which fills the
        // board with half the pickups.
        if (auto* perk = World.Find<BoardEnergyModifierPerkComponent>(Player); perk && !perk->EnergyRequiredSet) {
            // A modifier that the game data leaves out is zero, and must not make the energy infinite.
            const auto divisor = [](float modifier) { return modifier != 0 ? modifier : 1; };
            Charge.EnergyGainScale /= divisor(perk->EnergyRequiredModifier);
            Charge.EnergyDrainPerSecond /= divisor(perk->EnergyDrainPerSecondModifier);
            Charge.EnergyDrainPerSecondOnBattery /= divisor(perk->EnergyDrainPerSecondModifier);
            perk->EnergyRequiredSet = true;
        }
        // Pop removes the perk, so the rate is scaled once. It is a drain rate, so a multiplier of
        // 0.5 makes the battery last twice as long.
        if (const auto perk = World.Pop<IncreaseBatteryDurationPerkComponent>(Player)) {
            Charge.EnergyDrainPerSecondOnBattery *= perk->Multiplier;
        }
        if (World.DelIfExists<StartWithBoardComponent>(Player)) {
            Charge.SetEnergy(Charge.EnergyRequired);
            ReportPerk(World, Player, DataTags::RiderPerks::Ids_StartWithBoard);
        }
        // LastState is Deactivated after the energy ran out, but Lost after a collision, which
        // therefore leaves the extra board unused. Death also gives Deactivated and is told apart
        // by the Disabled charge. That is why this check comes before ProcessRevive, which lifts
        // Disabled.
        const bool expired = Charge.State != ChargeState::Disabled && Ride.LastState == BoardState::Deactivated;
        if (expired && World.DelIfExists<PlayerExtraBoardOnExpireComponent>(Player)) {
            Shared.Events.Push(AddExtraBoardEvent{false});
            Charge.SetEnergy(Charge.EnergyRequired);
        }
    }

    // Energy is left as it was at death, so a board that was full then becomes Full again in
    // ProcessEnergy within the same frame.
    void ProcessRevive() {
        if (World.Has<Reviving>(Player)) {
            Change(ChargeState::Charging, BoardState::Charging, BoardStateChangeReason::Revive);
        }
    }

    // Draining comes before the pickups, and the empty check last, so a pickup can save a ride:
    // energy 1 less a drain of 2 stops at 0, a gain of 5 follows, and the ride goes on.
    void ProcessEnergy() {
        if (Charge.State == ChargeState::Draining) {
            const float rate = Charge.HasBattery ? Charge.EnergyDrainPerSecondOnBattery : Charge.EnergyDrainPerSecond;
            Charge.DrainEnergy(rate * Shared.Time.Delta);
        }
        for (const BoardChargePickupedUp pickup : Shared.Events.All<BoardChargePickupedUp>()) {
            // Without a battery the sum is capped at EnergyRequired: at 95 of 100, a gain of 10
            // gives 100. The check below thus has to accept equality.
            Charge.AddEnergy(Charge.EnergyGainScale * static_cast<float>(pickup.Amount));
        }
        if (Charge.State == ChargeState::Charging && Charge.Energy >= Charge.EnergyRequired) {
            Change(ChargeState::Full, BoardState::Charged,
                   Charge.Energy > Charge.EnergyRequired ? BoardStateChangeReason::BatteryPickedUp
                                                         : BoardStateChangeReason::EnergyPickedUp);
        }
        if (Charge.State == ChargeState::Draining && Charge.Energy <= 0) {
            // The ride system announces the loss.
            Charge.State = ChargeState::Charging;
            Ride.State = BoardState::Deactivated;
        }
    }

    // Disabled blocks charging and ordinary taps until ProcessRevive, and keeps the ride system
    // from treating the Deactivated board as out of energy.
    void ProcessDeath() {
        for (int deaths = Shared.Events.Count<DeathEvent>(); deaths > 0; --deaths) {
            Change(ChargeState::Disabled, BoardState::Deactivated, BoardStateChangeReason::Death);
        }
    }

    void ProcessBoardActivation() {
        Charge.WarnNotFull = false;
        Charge.ForceActivated = false;
        for (int taps = Shared.Events.Count<TryActivateBoardEvent>(); taps > 0; --taps) {
            if (Shared.Debug->TapForBoard) {
                // The ride system accepts a request only from a Charged board, so the ride state
                // is forced along with the charge.
                Ride.State = BoardState::Charged;
                Charge.State = ChargeState::Full;
                Charge.SetEnergy(Charge.MaxEnergy());
                Charge.ForceActivated = true;
            }
            if (Charge.State == ChargeState::Charging) {
                Charge.WarnNotFull = true;
            } else if (Charge.State == ChargeState::Full) {
                // Leaving Full at once means that a second ordinary tap in the same frame asks for
                // no second ride. Draining starts in the next frame, since ProcessEnergy has
                // already run.
                Charge.State = ChargeState::Draining;
                Shared.Events.Push(ActivateBoardEvent{Player});
            }
        }
    }

    void Change(ChargeState charge, BoardState ride, BoardStateChangeReason reason) {
        Charge.State = charge;
        Ride.State = ride;
        Shared.Events.Push(BoardStateChangeEvent{ride, reason, charge});
    }
};

} // namespace

void BoardConfigInitSystem::Init(EcsSystems&) {
    for (const Entity player : World().Filter<Player>()) {
        World().GetOrAdd<BoardConfigComponent>(player).Multiplier = _boards.GetSelectedBoardMultiplier();
    }
}

void BoardChargeSystem::Init(EcsSystems&) {
    const BoardData& board = _boards.GetPlayerSelectedBoardData();
    for (const Entity player : World().Filter<BoardChargeComponent, BoardRideComponent>()) {
        // The whole component is replaced, so the fields not named here return to their defaults:
        // no energy, no battery, and Charging.
        World().Get<BoardChargeComponent>(player) = {
            .EnergyRequired = static_cast<float>(board.EnergyRequired),
            .EnergyGainScale = static_cast<float>(board.EnergyScale),
            .EnergyDrainPerSecond = static_cast<float>(board.EnergyDrainPerSecond),
            .EnergyDrainPerSecondOnBattery = static_cast<float>(board.EnergyDrainPerSecondOnBattery),
        };
    }
}

// The order lets a board filled by a perk become Full and be activated within one frame. Death
// comes after revive and energy, so it overrides both, and before the taps, so an ordinary tap no
// longer starts a ride.
void BoardChargeSystem::Run(EcsSystems& systems) {
    for (const Entity player : World().Filter<BoardChargeComponent, BoardRideComponent>()) {
        ChargeFrame frame{World(), systems.Shared<SharedData>(), player};
        frame.ProcessBoardPerks();
        frame.ProcessRevive();
        frame.ProcessEnergy();
        frame.ProcessDeath();
        frame.ProcessBoardActivation();
    }
}

void BoardRideSystem::Init(EcsSystems&) {
    for (const Entity player : World().Filter<PlayerReferencesComponent, BoardChargeComponent>()) {
        World().GetOrAdd<BoardRideComponent>(player) = {};
    }
}

void BoardRideSystem::Run(EcsSystems& systems) {
    SharedData& shared = systems.Shared<SharedData>();
    bool activated = false;
    for (const ActivateBoardEvent request : shared.Events.All<ActivateBoardEvent>()) {
        // The first request turns the state to Riding, so a repeated one for the same player fails
        // this check.
        if (World().Get<BoardChargeComponent>(request.Entity).State == ChargeState::Draining &&
            World().Get<BoardRideComponent>(request.Entity).State == BoardState::Charged) {
            ActivateBoard(request.Entity, shared);
            activated = true;
        }
    }

    for (const Entity player : World().Filter<BoardChargeComponent, BoardRideComponent>()) {
        BoardRideComponent& ride = World().Get<BoardRideComponent>(player);
        // ActivateBoard has just written Activated, which must last until the next run. Otherwise
        // the state is copied before the branches below reset it, and this is how an expiry stays
        // visible to ProcessBoardPerks.
        if (!activated) {
            ride.LastState = ride.State;
        }
        if (ride.IsRiding() && ride.RemainingCollisions < 1) {
            ride.LastState = BoardState::Lost;
            DeactivateBoard(player, BoardStateChangeReason::Collision, shared);
        } else if (ride.State == BoardState::Deactivated &&
                   World().Get<BoardChargeComponent>(player).State != ChargeState::Disabled) {
            DeactivateBoard(player, BoardStateChangeReason::EnergyEmpty, shared);
        }
    }
}

void BoardRideSystem::ActivateBoard(Entity player, SharedData& shared) {
    BoardRideComponent& ride = World().Get<BoardRideComponent>(player);
    // One collision is allowed for, so the ride ends in Run as soon as the count falls below 1.
    ride.RemainingCollisions = 1;
    ride.State = BoardState::Riding;
    ride.LastState = BoardState::Activated;
    World().GetOrAdd<BoardActiveTimeComponent>(player).ActivationTime = shared.Time.Total;
    ++shared.Run.BoardActivatedTimes;
    shared.Events.Push(
        BoardStateChangeEvent{BoardState::Riding, BoardStateChangeReason::Activated, ChargeState::Draining});
}

void BoardRideSystem::DeactivateBoard(Entity player, BoardStateChangeReason reason, SharedData& shared) {
    BoardChargeComponent& charge = World().Get<BoardChargeComponent>(player);
    BoardRideComponent& ride = World().Get<BoardRideComponent>(player);
    charge.State = ChargeState::Charging;
    charge.SetEnergy(0);
    // Must be read before the count is cleared below, or a board that merely ran out of energy
    // would shake the camera too.
    if (ride.RemainingCollisions < 1) {
        shared.Events.Push(CameraShakeEvent{DataTags::Camera::Shake_BoardCollision});
    }
    ride.RemainingCollisions = 0;
    ride.State = BoardState::Charging;
    ride.LastLostReason = reason;
    // Adds the length of this ride: activated at 30 and ended at 42, it counts 12.
    shared.Run.HoverboardTime += shared.Time.Total - World().Get<BoardActiveTimeComponent>(player).ActivationTime;
    // The event says Deactivated although the ride state is already back to Charging, so listeners
    // learn of the loss and its reason from the event.
    shared.Events.Push(BoardStateChangeEvent{BoardState::Deactivated, reason, charge.State});
}

} // namespace kestrel::run
