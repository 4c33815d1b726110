/*
 * Runs the perks that a player holds, one system for each kind of trigger: coins, charges, sacks,
 * power-ups, distance or time. A system filters for the component that UsePerk put on the player,
 * compares shared run data or frame events with the progress stored in that component, and acts
 * when a threshold is reached. The gift is usually a requested pickup, in one case an extra board,
 * and ReportPerk announces it. Progress lives in the components, not in the systems.
 */
#include "run/perks/PerkSystems.h"

#include "gamedata/DataTags.h"
#include "run/boards/BoardComponents.h"
#include "run/character/CharacterComponents.h"
#include "run/flow/RunEvents.h"
#include "run/flow/SharedData.h"
#include "run/perks/PerkActions.h"
#include "run/perks/PerkComponents.h"
#include "run/perks/PerkEvents.h"
#include "run/pickups/MagnetComponents.h"
#include "run/pickups/PickupEvents.h"
#include "run/pickups/PickupSystems.h"
#include "run/pickups/PowerUpComponents.h"

namespace kestrel::run {
namespace {

using namespace DataTags::RiderPerks;
namespace Themed = DataTags::Themed;

/// What a perk that shares its system with others gives.
DataTag GiftOf(DataTag perk) {
    // A perk added to the coin list or the power-up list needs a case here, or its system will
    // request None.
    switch (perk) {
    case Ids_CoinDoublerForCoins:
        return Themed::PickupCoinDoubler;
    case Ids_BouncyShieldForCoins:
        return Themed::PickupBouncyShield;
    case Ids_CoinSackForCoins:
    case Ids_CoinSackForPowerUps:
        return Themed::PickupCoinSack;
    case Ids_BoardChargeForPowerUps:
        return Themed::PickupBoardCharge;
    default:
        return DataTag::None;
    }
}

} // namespace

void BoardChargeForCoinsSystem::Run(EcsSystems& systems) {
    const int coins = systems.Shared<SharedData>().Run.Coins;
    for (const Entity player : World().Filter<BoardChargeForCoinsComponent>()) {
        BoardChargeForCoinsComponent& perk = World().Get<BoardChargeForCoinsComponent>(player);
        // Whole thresholds passed since the last payment. With 50 coins required, 100 counted and
        // 230 collected, 130 / 50 gives 2. A requirement of zero gives 0 instead of a division by
        // zero.
        const int times = perk.CoinsRequired != 0 ? (coins - perk.CoinsCounted) / perk.CoinsRequired : 0;
        if (times > 0) {
            // Widened before the multiplication, so the product cannot overflow an int.
            RequestSpawns(World(), Themed::PickupBoardCharge, std::int64_t{times} * perk.BoardCharge);
            // Moves on by whole thresholds only, so the remainder counts towards the next one: in
            // the example 100 becomes 200, and 30 coins stay open.
            perk.CoinsCounted += times * perk.CoinsRequired;
            ReportPerk(World(), player, Ids_BoardChargeForCoins);
        }
    }
}

void PickupForCoinsPerksSystem::Run(EcsSystems& systems) {
    const int coins = systems.Shared<SharedData>().Run.Coins;
    for (const Entity player : World().Filter<PickupForCoinsPerksComponent, PlayerReferencesComponent>()) {
        for (PickupForCoinsPerkData& perk : World().Get<PickupForCoinsPerksComponent>(player).Perks) {
            // Nothing is lost by paying one threshold a frame, because CoinsCounted moves on by
            // just that one. With 100 required and 250 coins, this frame and the next each give a
            // pickup, and 50 coins remain. The test for at least 1 keeps a zero or negative
            // threshold from paying in every frame.
            if (perk.CoinsRequired >= 1 && coins - perk.CoinsCounted >= perk.CoinsRequired) {
                perk.CoinsCounted += perk.CoinsRequired;
                RequestSpawn(World(), GiftOf(perk.DataTag));
                ReportPerk(World(), player, perk.DataTag);
            }
        }
    }
}

void DuplicateBoardChargePerkSystem::Run(EcsSystems& systems) {
    for (const Entity player : World().Filter<DuplicateBoardChargePerkComponent>()) {
        DuplicateBoardChargePerkComponent& perk = World().Get<DuplicateBoardChargePerkComponent>(player);
        for (const BoardChargePickupedUp charge : systems.Shared<SharedData>().Events.All<BoardChargePickupedUp>()) {
            perk.Count += charge.Amount;
            // With Every at 3 and charges of 1, the third charge brings Count to 3 and the gift
            // takes it to -1. Picking up the gift brings it back to 0, so the gift does not help
            // to earn the next one.
            if (perk.Count >= perk.Every) {
                // One more, as the gift will be counted when it arrives.
                perk.Count -= perk.Every + 1;
                ReportPerk(World(), RequestSpawn(World(), Themed::PickupBoardCharge), Ids_DuplicateBoardCharges);
            }
        }
    }
}

void BoardChargesForRandomPowerupSystem::Run(EcsSystems& systems) {
    for (const Entity player : World().Filter<PowerUpAfterBoardChargeComponent>()) {
        PowerUpAfterBoardChargeComponent& perk = World().Get<PowerUpAfterBoardChargeComponent>(player);
        for (const BoardChargePickupedUp charge : systems.Shared<SharedData>().Events.All<BoardChargePickupedUp>()) {
            perk.AccumulatedCharge += static_cast<float>(charge.Amount);
        }
        // Tested after all events have been added up, so at most one power-up is given a frame.
        // The surplus stays: with 10 required, 23 becomes 13, and the next frame gives another and
        // leaves 3.
        if (perk.AccumulatedCharge >= perk.RequiredBoardCharge) {
            perk.AccumulatedCharge -= perk.RequiredBoardCharge;
            RequestSpawn(World(), perk.Powerups->Next());
            ReportPerk(World(), player, Ids_PowerUpFromBoardCharges);
        }
    }
}

void CoinSackForBoardChargeSystem::Run(EcsSystems& systems) {
    for (const Entity player : World().Filter<CoinsackForBoardChargeComponent>()) {
        for (int sacks = systems.Shared<SharedData>().Events.Count<CoinSackPickedUp>(); sacks > 0; --sacks) {
            RequestSpawns(World(), Themed::PickupBoardCharge,
                          World().Get<CoinsackForBoardChargeComponent>(player).BoardChargePerCoinsack);
            // Each sack is reported on an entity of its own. PlayerPerksRunSystem finds the
            // reports by their component, so it does not matter which entity carries them.
            ReportPerk(World(), World().NewEntity(), Ids_CoinSackForBoardChargePerk);
        }
    }
}

void PickupForPowerUpsPerksSystem::Run(EcsSystems&) {
    EcsWorld& world = World();
    for (const Entity player : world.Filter<PickupForPowerUpsPerksComponent, PlayerReferencesComponent>()) {
        // Adds up four yes-or-no answers, so the result is 0 to 4 and two magnets in one frame
        // count once. BouncyShieldProcessSystem removes its activation component when it handles
        // it, so this system must run before that to count the shield.
        const int powerUps =
            world.Has<MagnetActivateComponent>(player) + world.Has<BouncyShieldActivateComponent>(player) +
            world.Has<CoinDoublerActivateComponent>(player) + world.Has<BatteryActivateComponent>(player);
        for (const PickupForPowerUpsPerkData& perk : world.Get<PickupForPowerUpsPerksComponent>(player).Perks) {
            for (int count = 0; count < powerUps; ++count) {
                RequestSpawns(world, GiftOf(perk.DataTag), perk.Amount);
                ReportPerk(world, player, perk.DataTag);
            }
        }
    }
}

void BoardChargeWithPowerupPerkSystem::Run(EcsSystems& systems) {
    Events& events = systems.Shared<SharedData>().Events;
    for (const Entity player : World().Filter<BoardChargeWithPowerupPerkComponent, PlayerReferencesComponent>()) {
        BoardChargeWithPowerupPerkComponent& perk = World().Get<BoardChargeWithPowerupPerkComponent>(player);
        const auto goal = static_cast<float>(perk.Units);
        // Distance counts only while a doubler or a magnet is running. Progress made so far is
        // kept in between: 300 of 500 units are still there when the next one starts.
        const bool powered = World().GetOrFallback<PlayerCoinDoublerComponent>(player).DurationLeft > 0 ||
                             World().GetOrFallback<PlayerMagnetComponent>(player).DurationLeft > 0;
        if (powered && perk.CurrentUnits < goal) {
            for (const PositionChangedEvent moved : events.All<PositionChangedEvent>()) {
                // The clamp returns the goal itself once it is reached, which makes the exact
                // float comparison below reliable. It also keeps backward movement from taking
                // progress below zero.
                perk.CurrentUnits = std::clamp(perk.CurrentUnits + moved.PositionOffset.z, 0.0f, goal);
                if (perk.CurrentUnits == goal) {
                    ReportPerk(World(), player, Ids_BoardChargeWithPowerup);
                    World().GetOrAdd<PlayerExtraBoardOnExpireComponent>(player);
                    events.Push(AddExtraBoardEvent{true});
                }
            }
        } else if (perk.CurrentUnits >= goal && !World().Has<PlayerExtraBoardOnExpireComponent>(player)) {
            // A full count is held until the extra-board marker is gone from the player, so no new
            // distance is collected while that board is still pending.
            perk.CurrentUnits = 0;
        }
    }
}

void RandomPowerUpPerkSystem::Run(EcsSystems& systems) {
    for (const Entity player : World().Filter<RandomPowerUpPerkComponent, PlayerReferencesComponent>()) {
        RandomPowerUpPerkComponent& perk = World().Get<RandomPowerUpPerkComponent>(player);
        for (const PositionChangedEvent moved : systems.Shared<SharedData>().Events.All<PositionChangedEvent>()) {
            perk.DistanceRan += moved.PositionOffset.z;
            if (perk.DistanceRan >= perk.PowerUpPerDistance) {
                // Starts again from zero and drops the surplus: with 500 required, 498 plus a step
                // of 5 gives the power-up, and the 3 units beyond are not carried over.
                perk.DistanceRan = 0;
                RequestSpawn(World(), perk.PowerUps->Next());
                ReportPerk(World(), player, Ids_RandomPowerUp);
            }
        }
    }
}

// Clears only the distance; the component and its list of power-ups stay on the player.
void RandomPowerUpPerkSystem::Destroy(EcsSystems&) {
    for (const Entity player : World().Filter<RandomPowerUpPerkComponent, PlayerReferencesComponent>()) {
        World().Get<RandomPowerUpPerkComponent>(player).DistanceRan = 0;
    }
}

void GainBoardEnergyPerkSystem::Run(EcsSystems& systems) {
    const float now = systems.Shared<SharedData>().Time.Total;
    for (const Entity player : World().Filter<GainBoardEnergyPerkComponent>()) {
        GainBoardEnergyPerkComponent& perk = World().Get<GainBoardEnergyPerkComponent>(player);
        // Zero means that the clock has not started. Taking the current time here makes the first
        // gift wait a full interval: a perk first seen at 40 with an interval of 10 acts at 50,
        // not at once.
        if (perk.LastTriggerTime == 0) {
            perk.LastTriggerTime = now;
        }
        if (now - perk.LastTriggerTime >= perk.Interval) {
            // Counts from the moment of the gift, not from when it was due, so a late frame moves
            // the later gifts back too.
            perk.LastTriggerTime = now;
            RequestSpawns(World(), Themed::PickupBoardCharge, perk.EnergyOverTime);
            ReportPerk(World(), player, Ids_GainBoardEnergy);
        }
    }
}

// Removes the whole component and its time stamp with it, so the perk stops until UsePerk gives it
// again.
void GainBoardEnergyPerkSystem::Destroy(EcsSystems&) {
    for (const Entity player : World().Filter<GainBoardEnergyPerkComponent>()) {
        World().Del<GainBoardEnergyPerkComponent>(player);
    }
}

} // namespace kestrel::run
