/*
 * Opens stomped caches: it marks the trigger as fired, hides the cover, counts the stomp, and
 * throws out pickups from the patch and then from the perks. Both sources go through
 * SpawnBuriedElements, which releases each pickup at the cache and floats it to a random point.
 */
#include "run/pickups/BuriedItemSystem.h"

#include "engine/base/Random.h"
#include "engine/base/Runtime.h"
#include "gamedata/DataTags.h"
#include "run/flow/SharedData.h"
#include "run/perks/PerkActions.h"
#include "run/perks/PerkComponents.h"
#include "run/pickups/BuriedComponents.h"
#include "run/pickups/PickupEvents.h"
#include "run/pickups/PowerUpComponents.h"
#include "run/player/Lanes.h"
#include "run/triggers/TriggerComponents.h"

namespace kestrel::run {

void BuriedItemSystem::Run(EcsSystems& systems) {
    SharedData& shared = systems.Shared<SharedData>();
    for (const Entity entity :
         World().Filter<BuriedItemComponent, TriggerComponent, TriggeredComponent, EnabledComponent>()) {
        // Popped into a local copy, because the entity loses the component here while the steps
        // below still need its cover, patch and ranges. Without the component the entity no longer
        // matches the filter, so a cache opens once.
        const BuriedItemComponent cache = *World().Pop<BuriedItemComponent>(entity);
        const Vec3 base = World().Get<TriggerComponent>(entity).PickupObject->Position();
        World().GetOrAdd<FireStateComponent>(entity).State = FireState::Fired;
        World().Del<TriggeredComponent>(entity);
        cache.Graphics->SetActive(false);

        shared.Events.Push<BurriedItemPickedUp>();
        ++shared.Run.StompedTimes;
        if (cache.BuriedPatch) {
            SpawnBuriedElements(cache.BuriedPatch->WeightedList().Next(), base, cache);
        }
        ApplyBuriedItemPerks(base, cache);
    }
}

void BuriedItemSystem::SpawnBuriedElements(std::span<const BuriedElement> items, Vec3 base,
                                           const BuriedItemComponent& cache) {
    Random& random = PerGame<Random>();
    for (const BuriedElement& item : items) {
        for (int count = 0; count < item.Amount; ++count) {
            // A failed release gives up on the rest of the list, not just on this item. Pickups
            // already released keep floating.
            const auto pickup = _releaser.Release(item.ElementTag, base);
            if (!pickup) {
                return;
            }
            Vec3 end;
            // Sideways the target is measured from x = 0, not from the cache. Height and distance
            // do start at the cache: at z = 100 with a range of 10 to 20, pickups land between z =
            // 110 and 120.
            end.x = Lanes::Width * random.Range(-1.0f, 1.0f);
            end.y = base.y + random.Range(0.0f, cache.MaxSpawnHeight);
            end.z = base.z + random.Range(cache.MinSpawnDistance, cache.MaxSpawnDistance);
            _releaser.Float(*pickup, base + cache.StartOffset, end, cache.SpawnInDuration, cache.MagnetizeSpeed);
        }
    }
}

void BuriedItemSystem::ApplyBuriedItemPerks(Vec3 base, const BuriedItemComponent& cache) {
    for (const Entity holder : World().Filter<BuriedBonusComponent>()) {
        const BuriedBonusComponent& bonus = World().Get<BuriedBonusComponent>(holder);
        SpawnBuriedElements(bonus.Items, base, cache);
        // The bonus items above come out every time, but the perk is reported only when this draw
        // also grants a power-up. A chance of 0 never passes.
        if (PerGame<Random>().Range(0, 100) < bonus.PowerUpChance) {
            RequestSpawn(World(), bonus.PowerUps->Next());
            ReportPerk(World(), holder, DataTags::RiderPerks::Ids_BuriedBonus);
        }
    }
    for (const Entity holder : World().Filter<EnergyFromBuriedStompablePerkComponent>()) {
        // The fraction is dropped: 2.9 gives two pickups.
        const int amount = TruncateToInt(World().Get<EnergyFromBuriedStompablePerkComponent>(holder).EnergyAmount);
        SpawnBuriedElements(std::array{BuriedElement{DataTags::Themed::PickupBoardCharge, amount}}, base, cache);
        ReportPerk(World(), holder, DataTags::RiderPerks::Ids_EnergyFromBuriedStompable);
    }
}

} // namespace kestrel::run
