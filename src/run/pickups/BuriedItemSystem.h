#pragma once

#include "engine/ecs/Ecs.h"
#include "run/pickups/PickupReleaser.h"

namespace kestrel::run {

struct BuriedElement;
struct BuriedItemComponent;

/// Opens stomped caches: their pickups burst out ahead and are then pulled to the rider.
class BuriedItemSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;

private:
    void SpawnBuriedElements(std::span<const BuriedElement> items, Vec3 base, const BuriedItemComponent& cache);
    void ApplyBuriedItemPerks(Vec3 base, const BuriedItemComponent& cache);

    PickupReleaser _releaser{this, "BuriedItemSystem"};
};

} // namespace kestrel::run
