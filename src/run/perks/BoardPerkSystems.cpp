/*
 * Gives the rewards of perks that depend on the board: spawn requests, score events and reports
 * for the in-run screen. Perks tied to a moment read the board's LastState through WhenBoardWas,
 * while those tied to a ride test IsRiding each frame. Distance and time gathered so far live in
 * the perk components on the player, so the systems themselves hold no state. None of them changes
 * the score or places a pickup directly; they leave events and request entities for other systems.
 */
#include "run/perks/BoardPerkSystems.h"

#include "gamedata/DataTags.h"
#include "run/boards/BoardComponents.h"
#include "run/flow/RunEvents.h"
#include "run/flow/SharedData.h"
#include "run/perks/PerkActions.h"
#include "run/perks/PerkComponents.h"
#include "run/pickups/PowerUpComponents.h"
#include "run/triggers/TriggerComponents.h"

namespace kestrel::run {
namespace {

using namespace DataTags::RiderPerks;
namespace BoardPerks = DataTags::BoardPerks;
namespace Themed = DataTags::Themed;

/// Calls `act(player, perk)` for the holders of the perk whose board was last in that state.
template <class Perk>
void WhenBoardWas(BoardState state, EcsWorld& world, auto&& act) {
    for (const Entity player : world.Filter<Perk, BoardRideComponent>()) {
        // Holders without a BoardRideComponent are not in the filter at all, so their perks stay
        // idle.
        if (world.Get<BoardRideComponent>(player).LastState == state) {
            act(player, world.Get<Perk>(player));
        }
    }
}

void AddScore(EcsSystems& systems, int score) {
    // Only queues the gain; the score does not change in this call.
    systems.Shared<SharedData>().Events.Push(ScoreEvent{score});
}

} // namespace

void BoardIncreaseMultiplierPerkSystem::Run(EcsSystems&) {
    WhenBoardWas<BoardMultiplierIncreaseComponent>(BoardState::Activated, World(), [&](Entity player, auto&) {
        ReportPerk(World(), player, Ids_BoardMultiplierIncrease);
    });
}

void MagnetOnBoardPerkSystem::Run(EcsSystems&) {
    WhenBoardWas<MagnetOnBoardPerkComponent>(BoardState::Activated, World(), [&](Entity player, auto&) {
        RequestSpawn(World(), Themed::PickupMagnet);
        ReportPerk(World(), player, Ids_MagnetOnBoard);
    });
}

void ScoreFromBoardActivationBoardPerkSystem::Run(EcsSystems& systems) {
    WhenBoardWas<ScoreFromBoardActivationBoardPerkComponent>(
        BoardState::Activated, World(), [&](Entity player, auto& perk) {
            AddScore(systems, TruncateToInt(perk.Score));
            ReportPerk(World(), player, BoardPerks::ScoreFromBoardActivation);
        });
}

void RandomPowerupOnCrashPerkSystem::Run(EcsSystems& systems) {
    WhenBoardWas<PowerupAndScoreFromCrashPerkComponent>(BoardState::Lost, World(), [&](Entity player, auto& perk) {
        // Next also moves the shared list on, so call it once per reward.
        RequestSpawn(World(), perk.Powerups->Next());
        AddScore(systems, perk.ExtraScore);
        ReportPerk(World(), player, Ids_PowerupAndScoreFromCrash);
    });
}

void CoinSackAfterMetersPerkSystem::Run(EcsSystems& systems) {
    WhenBoardWas<CoinSackAfterMetersComponent>(BoardState::Riding, World(), [&](Entity player, auto& perk) {
        for (const PositionChangedEvent moved : systems.Shared<SharedData>().Events.All<PositionChangedEvent>()) {
            // Offsets are signed, so moving backwards takes distance off again. The sum is not
            // cleared when a ride ends and goes on with the next one.
            perk.CurrentDistance += moved.PositionOffset.z;
        }
        if (perk.CurrentDistance >= perk.RequiredDistance) {
            // Starts again from 0 and drops the surplus: with 100 required, 98 plus a step of 5
            // gives one sack and leaves 0, not 3. So a long step never gives more than one sack.
            perk.CurrentDistance = 0;
            RequestSpawn(World(), Themed::PickupCoinSack);
            ReportPerk(World(), player, Ids_CoinSackAfterMeters);
        }
    });
}

void PickupFromBoardRidingPerksSystem::Run(EcsSystems& systems) {
    for (const Entity player :
         World().Filter<PickupFromBoardRidingPerksComponent, BoardRideComponent, BoardChargeComponent>()) {
        // Time stands still off the board and is kept: 6 seconds on one ride and 4 on the next
        // complete a duration of 10.
        if (!World().Get<BoardRideComponent>(player).IsRiding()) {
            continue;
        }
        for (PickupFromBoardRidingPerkData& perk : World().Get<PickupFromBoardRidingPerksComponent>(player).Perks) {
            perk.TimeOnBoard += systems.Shared<SharedData>().Time.Delta;
            if (perk.TimeOnBoard >= perk.Duration) {
                // Cleared rather than reduced by the duration, so each perk gives at most one
                // pickup per frame.
                perk.TimeOnBoard = 0;
                RequestSpawn(World(), perk.RandomPickups ? perk.RandomPickups->Next() : perk.Pickup);
                // Reported on a new entity instead of the player, so perks that complete in the
                // same frame each get an event component of their own.
                ReportPerk(World(), World().NewEntity(), perk.PerkDataTag);
            }
        }
    }
}

void PickupFromBoardRidingPerksSystem::Destroy(EcsSystems&) {
    for (const Entity player : World().Filter<PickupFromBoardRidingPerksComponent>()) {
        // The perk list goes with its component, including the time gathered so far.
        World().Del<PickupFromBoardRidingPerksComponent>(player);
    }
}

void BonusScoreFromItemsBoardPerksSystem::Run(EcsSystems& systems) {
    EcsQuery& magnets = World().Filter<MagnetActivateComponent>();
    // An entity counts as a collected cache only while it has all four components.
    EcsQuery& caches = World().Filter<BuriedItemComponent, TriggerComponent, TriggeredComponent, EnabledComponent>();
    for (const Entity player : World().Filter<BonusScoreFromItemsBoardPerksComponent, BoardRideComponent>()) {
        if (!World().Get<BoardRideComponent>(player).IsRiding()) {
            continue;
        }
        for (const BonusScoreFromItemsData& bonus :
             World().Get<BonusScoreFromItemsBoardPerksComponent>(player).ItemBonuses) {
            // Every item type other than Magnet is treated as a cache, so a new type needs its own
            // branch here.
            const bool forMagnets = bonus.Item == BonusScoreFromItemsData::ItemType::Magnet;
            // Tests for presence, not number: two caches in one frame add the bonus once. Two
            // entries for the same item each add their own score.
            if (!(forMagnets ? magnets : caches).Empty()) {
                AddScore(systems, bonus.Score);
                ReportPerk(World(), player,
                           forMagnets ? BoardPerks::BonusScoreFromMagnets : BoardPerks::BonusScoreFromBuriedCaches);
            }
        }
    }
}

} // namespace kestrel::run
