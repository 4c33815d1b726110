/*
 * Applies collected power-ups to the rider and flies the coins of a burst sack. PowerUpsSystem
 * puts an activation marker on the player; the process system for that kind consumes it, pushes
 * the picked-up event and starts the effect, so it has to run after PowerUpsSystem. A sack's coins
 * become entities with an ExplosionCoinComponent, which ExplosionCoinSystem moves until their time
 * is up and then turns into CoinPickedUp events.
 */
#include "run/pickups/PowerUpSystems.h"

#include "engine/base/Random.h"
#include "run/boards/BoardComponents.h"
#include "run/character/CharacterComponents.h"
#include "run/flow/SharedData.h"
#include "run/perks/PerkActions.h"
#include "run/perks/PerkComponents.h"
#include "run/pickups/PickupComponents.h"
#include "run/pickups/PickupConfigs.h"
#include "run/pickups/PickupEvents.h"
#include "run/pickups/PowerUpComponents.h"
#include "run/pickups/PowerUps.h"
#include "run/player/MovementComponents.h"
#include "run/triggers/TriggerComponents.h"

namespace kestrel::run {

void PowerUpsSystem::Run(EcsSystems&) {
    for (const Entity player : World().Filter<PlayerReferencesComponent>()) {
        for (const PowerUp& powerUp : PowerUps()) {
            powerUp.MarkCollected(World(), player);
        }
        // A sack has no row in PowerUps(), since it bursts at once and is not held, so it is
        // marked here.
        if (!World().Filter<CoinSackPickupComponent, TriggeredComponent>().Empty()) {
            World().GetOrAdd<CoinSackActivateComponent>(player);
        }
    }
}

void BatteryProcessSystem::Run(EcsSystems& systems) {
    for (const Entity player :
         World().Filter<PlayerReferencesComponent, BoardChargeComponent, BatteryActivateComponent>()) {
        World().Get<BoardChargeComponent>(player).ActivateBattery();
        systems.Shared<SharedData>().Events.Push<SuperChargeActivationEvent>();
        systems.Shared<SharedData>().Events.Push<BatteryPickedUp>();
        World().Del<BatteryActivateComponent>(player);
    }
}

void CoinDoublerProcessSystem::Run(EcsSystems& systems) {
    SharedData& shared = systems.Shared<SharedData>();
    for (const Entity player : World().Filter<CoinDoublerActivateComponent>()) {
        // Coins are doubled only when no doubler runs yet; otherwise a second pickup would take a
        // coin from 2 to 4, and the single halving at the end would leave 2. The test has to come
        // before GetOrAdd, which makes Has true.
        if (!World().Has<PlayerCoinDoublerComponent>(player)) {
            ActivateCoins();
        }
        const float increase = World().GetOrFallback<CoinDoublerBuffComponent>(player).DurationIncrease;
        const float duration = PowerUpDuration(World(), player, _config->Duration, increase);
        // A further pickup restarts the time and does not add to it: with 3 seconds left of 10, it
        // goes back to 10, not 13.
        World().GetOrAdd<PlayerCoinDoublerComponent>(player) = {.DurationLeft = duration, .Duration = duration};
        shared.Events.Push<CoinDoublerPickedUp>();
        World().Del<CoinDoublerActivateComponent>(player);
    }

    for (const Entity player : World().Filter<Player, PlayerCoinDoublerComponent>()) {
        float& left = World().Get<PlayerCoinDoublerComponent>(player).DurationLeft;
        // Expiry is tested before the time is taken off, so the coins go back in the first run
        // that finds no time left. While the rider is dying the time stands still.
        if (left <= 0) {
            DeactivateCoins();
            World().Del<PlayerCoinDoublerComponent>(player);
        } else if (!World().Has<Dying>(player)) {
            left -= shared.Time.Delta;
        }
    }
}

void CoinDoublerProcessSystem::ActivateCoins() {
    for (const Entity coin : World().Filter<CoinDoublableComponent, MultiplierComponent>()) {
        World().Get<CoinDoublableComponent>(coin).Show(false);
        World().Get<MultiplierComponent>(coin).Multiplier *= 2;
    }
}

void CoinDoublerProcessSystem::DeactivateCoins() {
    // The worth is halved at once, though the twin goes only when the hide animation ends. Coins
    // placed while the doubler ran started at 2, so they too return to 1.
    for (const Entity coin : World().Filter<CoinDoublableComponent, MultiplierComponent>()) {
        World().Get<CoinDoublableComponent>(coin).Hide(false);
        World().Get<MultiplierComponent>(coin).Multiplier /= 2;
    }
}

void CoinSackProcessSystem::Run(EcsSystems& systems) {
    for (const Entity player : World().Filter<CoinSackActivateComponent, Player, Position>()) {
        World().Del<CoinSackActivateComponent>(player);
        systems.Shared<SharedData>().Events.Push<CoinSackPickedUp>();
        ActivateCoinSack(World().Get<Position>(player), ExtraCoinsFromBoardPerk(player));
    }
}

int CoinSackProcessSystem::ExtraCoinsFromBoardPerk(Entity player) {
    const auto* perk = World().Find<CoinsFromCoinSacksBoardPerkComponent>(player);
    if (perk == nullptr || !World().GetOrFallback<BoardRideComponent>(player).IsRiding()) {
        return 0;
    }
    ReportPerk(World(), player, DataTags::BoardPerks::CoinsFromCoinSacks);
    return perk->Amount;
}

void CoinSackProcessSystem::ActivateCoinSack(Vec3 position, int extraCoins) {
    const CoinSackPickupConfig& config = *_config;
    const Bounds box{position + config.Bounds.Center, config.Bounds.Size};
    Random& random = PerGame<Random>();
    for (int index = 0; index < config.Count + extraCoins; ++index) {
        const auto coin = _releaser.Release(config.ExplosionCoinTag, position);
        // Later coins would ask for the same tag at the same place, so the first failure ends the
        // burst; coins already released fly on.
        if (!coin) {
            return;
        }
        // Each coin lasts about one variance longer than the one before: with a duration of 1 and
        // a variance of 0.1, coin 0 takes 0.9 to 1.1 and coin 5 takes 1.4 to 1.6.
        const float delay = random.Range(-config.ExplosionVariance, config.ExplosionVariance);
        const Vec3 target = position + Normalized(random.InsideUnitSphere()) * config.ExplosionDistance;
        World().Add(coin->Id, ExplosionCoinComponent{
                                  .StartPosition = position,
                                  .EndPosition = glm::clamp(target, box.Min(), box.Max()),
                                  .CoinWorth = config.CoinWorth,
                                  .YOffset = config.YTargetOffset,
                                  .YMin = config.Bounds.Min().y,
                                  .Duration = config.ExplosionDuration +
                                              config.ExplosionVariance * static_cast<float>(index) + delay,
                                  .CurveDuration = config.ExplosionDuration,
                                  .ExplosionCurve = config.ExplosionCurve,
                              });
    }
}

void ExplosionCoinSystem::Run(EcsSystems& systems) {
    SharedData& shared = systems.Shared<SharedData>();
    const auto* player =
        World().Find<PlayerReferencesComponent>(World().FirstEntityWithComponent<PlayerReferencesComponent>());
    if (player == nullptr) {
        return;
    }
    for (const Entity entity : World().Filter<ExplosionCoinComponent, TriggerComponent>()) {
        ExplosionCoinComponent& coin = World().Get<ExplosionCoinComponent>(entity);
        // Testing this first also keeps the division below from meeting a zero Duration, since T
        // starts at 0.
        if (coin.T >= coin.Duration) {
            const auto* multiplier = World().Find<MultiplierComponent>(entity);
            shared.Events.Push(
                CoinPickedUp{SaturatingProduct(coin.CoinWorth, multiplier ? multiplier->Multiplier : 1)});
            World().DelEntity(entity);
            continue;
        }
        Vec3 home = coin.StartPosition;
        if (player->Transform) {
            home = player->Transform->Position();
            home.y = std::max(home.y + coin.YOffset, coin.YMin);
        }
        // T is scaled to the curve's own length: with Duration 2, CurveDuration 1 and T 0.5, the
        // curve is read at 0.25.
        const float share = coin.ExplosionCurve.Evaluate(Clamp01(coin.T / coin.Duration) * coin.CurveDuration);
        World().Get<TriggerComponent>(entity).PickupObject->SetPosition(Lerp(home, coin.EndPosition, share));
        coin.T += shared.Time.Delta;
    }
}

void FireStateRetireSystem::Run(EcsSystems&) {
    for (const Entity entity : World().Filter<FireStateComponent>()) {
        FireState& state = World().Get<FireStateComponent>(entity).State;
        // Has to run after the systems that react to Fired, since one that ran later would find
        // Retired.
        if (state == FireState::Fired) {
            state = FireState::Retired;
        }
    }
}

} // namespace kestrel::run
