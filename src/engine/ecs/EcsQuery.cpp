/*
 * Keeps a live list of the entities that match a set of stores. A store calls Refresh when an
 * entity gains or loses its component; a new match is appended, and a lost one leaves a hole.
 * Iterators count themselves in _walkers, and holes are closed only while that count is zero, so
 * the index held by a walk keeps its meaning.
 */
#include "engine/ecs/EcsQuery.h"

#include "engine/ecs/EcsStore.h"

#include <algorithm>
#include <bit>

namespace kestrel::engine {

namespace {
constexpr int Absent = -1;
constexpr std::size_t InitialPlaces = 512;
constexpr std::size_t InitialMembers = 16;
} // namespace

EcsQuery::Iterator::Iterator(EcsQuery& query) : _query(query) {
    // Must come before the count goes up, since CloseHoles does nothing while a walk is on.
    query.CloseHoles();
    ++query._walkers;
    _count = query._entities.size();
    SkipHoles();
}

EcsQuery::EcsQuery(std::vector<EcsStore*> included, std::vector<EcsStore*> excluded)
    : _included(std::move(included)), _excluded(std::move(excluded)), _places(InitialPlaces, Absent) {
    _entities.reserve(InitialMembers);
}

Entity EcsQuery::First() {
    const Iterator first = begin();
    return first == end() ? NoEntity : *first;
}

bool EcsQuery::Contains(Entity entity) const {
    return static_cast<std::size_t>(entity) < _places.size() && _places[entity] != Absent;
}

void EcsQuery::Refresh(Entity entity) {
    const auto has = [entity](const EcsStore* store) { return store->Find(entity) != nullptr; };
    const bool matches = std::ranges::all_of(_included, has) && std::ranges::none_of(_excluded, has);
    if (matches == Contains(entity)) {
        return;
    }
    if (!matches) {
        _entities[_places[entity]] = NoEntity;
        _places[entity] = Absent;
        ++_holes;
        return;
    }
    // Closing holes may spare a reallocation. During a walk it does nothing and the vector grows,
    // which iterators survive because they hold indices.
    if (_entities.size() == _entities.capacity()) {
        CloseHoles();
    }
    if (static_cast<std::size_t>(entity) >= _places.size()) {
        // Grows to a power of two: entity 600 gives bit_ceil(601) = 1024 places.
        _places.resize(std::bit_ceil(static_cast<std::size_t>(entity) + 1), Absent);
    }
    _places[entity] = static_cast<int>(_entities.size());
    _entities.push_back(entity);
}

void EcsQuery::CloseHoles() {
    if (_holes == 0 || _walkers > 0) {
        return;
    }
    std::erase(_entities, NoEntity);
    for (std::size_t place = 0; place < _entities.size(); ++place) {
        _places[_entities[place]] = static_cast<int>(place);
    }
    _holes = 0;
}

} // namespace kestrel::engine
