/*
 * Binds each held power-up to the functions and members that mark, count and time it, in one
 * constant table. Small templates fill many of the cells: Mark turns a triggered pickup into a
 * marker on the rider, Count reads the frame's events, and Has and TimeOf look at the component
 * the rider holds. The magnet and the battery have tests of their own, because having the
 * component does not yet mean holding the power-up.
 */
#include "run/pickups/PowerUps.h"

#include "core/events/Events.h"
#include "engine/ecs/EcsWorld.h"
#include "gamedata/DataTags.h"
#include "run/boards/BoardComponents.h"
#include "run/flow/RunData.h"
#include "run/pickups/MagnetComponents.h"
#include "run/pickups/PickupComponents.h"
#include "run/pickups/PickupEvents.h"
#include "run/pickups/PowerUpComponents.h"
#include "run/score/ScoreComponents.h"
#include "run/score/StatsConfig.h"
#include "run/triggers/TriggerComponents.h"

#include <array>

namespace kestrel::run {
namespace {

/// `Item` is on the pickup, `Marker` goes on the rider.
template <class Item, class Marker>
void Mark(EcsWorld& world, Entity player) {
    if (!world.Filter<Item, TriggeredComponent>().Empty()) {
        world.GetOrAdd<Marker>(player);
    }
}

template <class Event>
int Count(const Events& events) {
    // Counts what was applied, not what was touched: two magnets triggered in one frame leave one
    // marker. It gives 0 until the system that applies the power-up has pushed its event.
    return events.Count<Event>();
}

template <class Held>
bool Has(EcsWorld& world, Entity player) {
    return world.Has<Held>(player);
}

// A rider without the component shows an empty bar.
template <class Held, float Held::* Left, float Held::* Duration>
PowerUpTime TimeOf(EcsWorld& world, Entity player) {
    const Held& held = world.GetOrFallback<Held>(player);
    return {held.*Left, held.*Duration};
}

// The rider carries the magnet's component from the start; it is on while time is left.
bool HoldsMagnet(EcsWorld& world, Entity player) {
    const auto* magnet = world.Find<PlayerMagnetComponent>(player);
    return magnet && magnet->DurationLeft > 0;
}

// The battery is the board's second charge, which its slider shows.
bool HoldsBattery(EcsWorld& world, Entity player) {
    const auto* charge = world.Find<BoardChargeComponent>(player);
    return charge && charge->HasBattery;
}

using namespace DataTags::Themed;

// The cells are positional and follow PowerUp's members. Name and AnalyticsName share a type, so
// swapping them would still compile. The battery's last cell is null, so callers must test Time
// before calling it.
constexpr std::array Table{
    PowerUp{PickupMagnet, "Magnet", "magnet", &RunStatsComponent::Magnets, &RunData::Magnets,
            &StatsConfig::ScorePerMagnet, &Mark<MagnetComponent, MagnetActivateComponent>, &Count<MagnetPickedUp>,
            &HoldsMagnet,
            &TimeOf<PlayerMagnetComponent, &PlayerMagnetComponent::DurationLeft, &PlayerMagnetComponent::Duration>},
    PowerUp{PickupCoinDoubler, "CoinDoubler", "coinDoubler", &RunStatsComponent::CoinDoublers, &RunData::CoinDoublers,
            &StatsConfig::ScorePerCoinDoubler, &Mark<CoinDoublerComponent, CoinDoublerActivateComponent>,
            &Count<CoinDoublerPickedUp>, &Has<PlayerCoinDoublerComponent>,
            &TimeOf<PlayerCoinDoublerComponent, &PlayerCoinDoublerComponent::DurationLeft,
                    &PlayerCoinDoublerComponent::Duration>},
    PowerUp{PickupBouncyShield, "BouncyShield", "bouncyShield", &RunStatsComponent::BouncyShields,
            &RunData::BouncyShields, &StatsConfig::ScorePerBouncyShield,
            &Mark<BouncyShieldPickup, BouncyShieldActivateComponent>, &Count<BouncyShieldPickedUp>,
            &Has<PlayerBouncyShield>,
            &TimeOf<PlayerBouncyShield, &PlayerBouncyShield::Timer, &PlayerBouncyShield::Duration>},
    PowerUp{PickupBattery, "Battery", "battery", &RunStatsComponent::Batteries, &RunData::Batteries,
            &StatsConfig::ScorePerBattery, &Mark<BatteryPickupComponent, BatteryActivateComponent>,
            &Count<BatteryPickedUp>, &HoldsBattery, nullptr},
};

} // namespace

std::span<const PowerUp> PowerUps() {
    // Table has static storage, so the span stays valid for the whole program.
    return Table;
}

} // namespace kestrel::run
