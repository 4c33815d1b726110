/*
 * Turns triggered pickups into frame events, then sums those events into the run's counts. The
 * pickup systems query entities that carry TriggeredComponent, read the worth from the pickup's
 * own component and push an event into SharedData. KeySystem and PickUpTrackingSystem work from
 * the events, so they must run after the systems that push them, in the same frame. No system here
 * takes TriggeredComponent off, so running a pickup system twice on one trigger would pay twice.
 */
#include "run/pickups/PickupSystems.h"

#include "run/flow/SharedData.h"
#include "run/perks/PerkActions.h"
#include "run/perks/PerkComponents.h"
#include "run/pickups/PickupComponents.h"
#include "run/pickups/PickupConfigs.h"
#include "run/pickups/PickupEvents.h"
#include "run/pickups/PowerUps.h"
#include "run/player/MovementComponents.h"
#include "run/score/ScoreComponents.h"
#include "run/triggers/TriggerComponents.h"

namespace kestrel::run {
namespace {

template <class Kind>
EcsQuery& Collected(EcsWorld& world) {
    return world.Filter<Kind, TriggerComponent, TriggeredComponent>();
}

} // namespace

void CoinsPickupSystem::Run(EcsSystems& systems) {
    for (const Entity coin : Collected<CoinPickupComponent>(World())) {
        const auto* multiplier = World().Find<MultiplierComponent>(coin);
        const int worth = World().Get<CoinPickupComponent>(coin).CoinWorth;
        // A coin without a MultiplierComponent counts at 1: a worth of 5 gives 5, and 10 with a
        // multiplier of 2.
        systems.Shared<SharedData>().Events.Push(
            CoinPickedUp{SaturatingProduct(worth, multiplier ? multiplier->Multiplier : 1)});
    }
}

void KeyPickupSystem::Run(EcsSystems& systems) {
    for (const Entity key : Collected<KeyPickupComponent>(World())) {
        systems.Shared<SharedData>().Events.Push(KeyPickedUp{World().Get<KeyPickupComponent>(key).KeyWorth});
    }
}

void BoardChargePickupSystem::Run(EcsSystems& systems) {
    for (const Entity charge : Collected<BoardChargePickupComponent>(World())) {
        const int worth = World().Get<BoardChargePickupComponent>(charge).ChargeWorth;
        systems.Shared<SharedData>().Events.Push(BoardChargePickupedUp{worth});
    }
}

void SecretStarPickupSystem::Run(EcsSystems& systems) {
    EcsQuery& doublers = World().Filter<SecretStarDoublerPerkComponent>();
    for (const Entity star : World().Filter<SecretStarComponent, TriggeredComponent>()) {
        // Each star reports the perk once per holder. The event carries only a flag for the perk,
        // with Multiplier as configured, so the doubling is left to whoever reads it.
        for (const Entity holder : doublers) {
            ReportPerk(World(), holder, DataTags::RiderPerks::Ids_SecretStarDoubler);
        }
        systems.Shared<SharedData>().Events.Push(SecretStarPickedUp{.Multiplier = _config->Multiplier,
                                                                    .HasSecretStarDoublerPerk = !doublers.Empty(),
                                                                    .Tag = World().Get<SecretStarComponent>(star).Tag});
    }
}

void BouncedTimesSystem::Run(EcsSystems& systems) {
    for (const Entity marker : Collected<BouncedTimesComponent>(World())) {
        // Assigned, not added: with several markers triggered at once, the last in the query wins.
        systems.Shared<SharedData>().Run.BouncedTimes = World().Get<BouncedTimesComponent>(marker).BouncedTimes;
    }
}

void KeySystem::Run(EcsSystems& systems) {
    // As with coins, a key taken while the rider is dying is not the run's.
    if (!World().Filter<Player, Dying>().Empty()) {
        return;
    }
    for (const Entity player : World().Filter<RunStatsComponent>()) {
        for (const KeyPickedUp key : systems.Shared<SharedData>().Events.All<KeyPickedUp>()) {
            Count& keys = World().Get<RunStatsComponent>(player).Keys;
            keys = SaturatingSum(keys, key.Amount);
        }
    }
}

void PickUpTrackingSystem::Run(EcsSystems& systems) {
    SharedData& shared = systems.Shared<SharedData>();
    const Events& events = shared.Events;
    // Skipping zero matters because operator[] would otherwise create an entry for an item that
    // was not picked up.
    const auto count = [&](std::string_view name, int times) {
        if (times > 0) {
            Count& counted = shared.Run.AnalyticsPickedUpItems[std::string(name)];
            counted = SaturatingSum(counted, times);
        }
    };
    count("secretStar", events.Count<SecretStarPickedUp>());
    count("stompables", events.Count<StompEvent>());
    count("boardCharge", events.Count<BoardChargePickupedUp>());
    // Counts events, not worth: a key worth 3 adds 1 here, while KeySystem adds 3 to Keys.
    count("key", events.Count<KeyPickedUp>());
    // Coins add their amounts instead: two events of 5 and 10 add 15.
    for (const CoinPickedUp coin : events.All<CoinPickedUp>()) {
        Count& coins = shared.Run.AnalyticsPickedUpItems["coin"];
        coins = SaturatingSum(coins, coin.Amount);
    }
    count("coinSack", events.Count<CoinSackPickedUp>());
    for (const PowerUp& powerUp : PowerUps()) {
        count(powerUp.AnalyticsName, powerUp.CollectedNow(events));
    }
}

} // namespace kestrel::run
