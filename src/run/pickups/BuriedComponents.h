#pragma once

#include "core/random/WeightedRandom.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/DataTag.h"

namespace kestrel::run {

struct BuriedElement {
    DataTag ElementTag;
    int Amount = 0;
    KESTREL_FIELDS(ElementTag, Amount)
};

struct WeightedBuriedPatch {
    float Weight = 1;
    std::vector<BuriedElement> Data;
    KESTREL_FIELDS(Weight, Data)
};

/// What caches may hold. Every cache that shares a patch draws from the same sequence.
class BuriedPatch : public Asset {
public:
    KESTREL_FIELDS(_elements)

    /// Seeded by the clock when it is first used.
    [[nodiscard]] WeightedLoopedList<std::vector<BuriedElement>>& WeightedList();

private:
    std::vector<WeightedBuriedPatch> _elements;
    std::optional<WeightedLoopedList<std::vector<BuriedElement>>> _list;
};

/// A cache that a stomp opens. Distances are from the cache.
struct BuriedItemComponent {
    Vec3 StartOffset;
    float MinSpawnDistance = 0;
    float MaxSpawnDistance = 0;
    float MaxSpawnHeight = 0;
    float SpawnInDuration = 0;
    float MagnetizeSpeed = 0;
    Ref<SceneObject> Graphics; ///< The cover.
    std::shared_ptr<run::BuriedPatch> BuriedPatch;
    KESTREL_FIELDS(StartOffset, MinSpawnDistance, MaxSpawnDistance, MaxSpawnHeight, SpawnInDuration, MagnetizeSpeed,
                   Graphics, BuriedPatch)
};

} // namespace kestrel::run
