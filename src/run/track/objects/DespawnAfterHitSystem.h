#pragma once

#include "engine/assets/Asset.h"
#include "engine/ecs/Ecs.h"
#include "engine/scene/Ref.h"

namespace kestrel::run {

struct SharedData;

/// Half extents of the boxes that are cleared of obstacles.
class ObstaclesDespawnConfig final : public Asset {
public:
    Vec3 DespawnHalfExtentsMin{10, 5, 15};          ///< After an absorbed crash, at the start speed.
    Vec3 DespawnHalfExtentsMax{10, 5, 20};          ///< The same at top speed.
    Vec3 DespawnFromPositionHalfExtents{15, 8, 15}; ///< After a revive; twice as deep at top speed.
    Vec3 DespawnWaterHalfExtentsMin{10, 5, 3};
    Vec3 DespawnWaterHalfExtentsMax{10, 5, 3};
    Vec3 DespawnWaterFromPositionHalfExtents{15, 8, 3};
    KESTREL_FIELDS(DespawnHalfExtentsMin, DespawnHalfExtentsMax, DespawnFromPositionHalfExtents,
                   DespawnWaterHalfExtentsMin, DespawnWaterHalfExtentsMax, DespawnWaterFromPositionHalfExtents)
};

/// Clears the obstacles ahead after an absorbed crash or a revive. Floors stay.
class DespawnAfterHitSystem final : public IEcsRunSystem {
public:
    explicit DespawnAfterHitSystem(std::shared_ptr<ObstaclesDespawnConfig> config) : _config(std::move(config)) {}
    void Run(EcsSystems& systems) override;

private:
    [[nodiscard]] Bounds BoxAfterRevive(Vec3 position, float normalizedSpeed, bool inWater) const;
    [[nodiscard]] Bounds BoxAfterCrash(const Bounds& hit, float normalizedSpeed, bool inWater) const;
    void Clear(const Bounds& box, const Ref<SceneObject>& hit);

    EcsShared<SharedData> _shared{this};
    std::shared_ptr<ObstaclesDespawnConfig> _config;
};

} // namespace kestrel::run
