/*
 * Keeps each pool in two places: an owning list for resets, and a table by type index for lookups.
 */
#include "core/events/Events.h"

namespace kestrel::core {

void Events::ResetAll() {
    for (const auto& pool : _pools) {
        pool->Reset();
    }
}

std::size_t Events::NextIndex() {
    static std::atomic<std::size_t> next = 0;
    return next++;
}

void Events::AddPool(std::size_t index, std::unique_ptr<IEventPool> pool) {
    // Indices are shared by all registries, so this table can have gaps; they stay null and read
    // as no pool.
    _poolsByType.resize(std::max(_poolsByType.size(), index + 1));
    _poolsByType[index] = pool.get();
    _pools.push_back(std::move(pool));
}

} // namespace kestrel::core
