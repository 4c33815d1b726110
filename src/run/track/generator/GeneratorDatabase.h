#pragma once

#include "core/random/WeightedRandom.h"
#include "gamedata/DataTags.h"

#include <unordered_map>

namespace kestrel::run {

/// What spawning remembers from chunk to chunk, for the life of one generator.
/// Each list keeps drawing from the randomizer of the chunk that made it.
struct GeneratorDatabase {
    /// A tag that a counted selector may choose several times running: more often, the faster the rider is.
    struct RepeatedTagsElement {
        DataTag Tag;
        int StartCount = 0;
        int EndCount = 0;
    };
    using RandomLists = std::unordered_map<int, std::unique_ptr<IRandomList<int>>>;

    RandomLists SelectorDB;
    RandomLists RandomLaneDB;
    std::unordered_map<DataTag, float> PickupSpawnedDistanceDB; ///< The z of the last pickup of each kind.
    std::optional<WeightedLoopedList<DataTag>> Pickups;
    std::unordered_map<DataTag, int> SpawnedCounts;
    std::unordered_map<int, WeightedCycle<int>> ChunkSelectors;
    std::vector<RepeatedTagsElement> RepeatedTags{{DataTags::Themed::PickupCoin, 3, 10}};
};

} // namespace kestrel::run
