/*
 * Keeps entity and value pairs in a flat vector and finds them by scanning it, which suits small
 * sets. `Set` looks for the entity before it adds one, so an entity has at most one entry.
 */
#pragma once

#include "engine/ecs/Entity.h"

#include <algorithm>
#include <vector>

namespace kestrel::core {

/// A small map from packed entity to value, in order of insertion. It never asks whether an entity lives.
template <class T>
class EcsPackedEntityMapping {
public:
    struct Entry {
        PackedEntity Entity;
        T Value;
    };

    static constexpr std::size_t InitialCapacity = 16;

    [[nodiscard]] int Count() const { return static_cast<int>(_entries.size()); }
    [[nodiscard]] bool Empty() const { return _entries.empty(); }
    [[nodiscard]] auto begin() const { return _entries.begin(); }
    [[nodiscard]] auto end() const { return _entries.end(); }
    [[nodiscard]] bool Has(PackedEntity entity) const { return Find(entity) != end(); }
    /// A default value when there is no entry.
    [[nodiscard]] T Get(PackedEntity entity) const { return Has(entity) ? Find(entity)->Value : T{}; }

    void Set(PackedEntity entity, T value) {
        const auto found = std::ranges::find(_entries, entity, &Entry::Entity);
        if (found != _entries.end()) {
            found->Value = value;
            return;
        }
        // Gives the first entry room for 16; from the 17th on this does nothing and `push_back`
        // grows the vector as needed, which invalidates iterators.
        _entries.reserve(InitialCapacity);
        _entries.push_back({entity, value});
    }
    void SetAll(const T& value) {
        for (Entry& entry : _entries) {
            entry.Value = value;
        }
    }
    // Compares by value, so entries set to `tombstone` go together in one pass and the rest keep
    // their order.
    void RemoveAll(const T& tombstone) {
        std::erase_if(_entries, [&](const Entry& entry) { return entry.Value == tombstone; });
    }
    void Clear() { _entries.clear(); }

private:
    [[nodiscard]] auto Find(PackedEntity entity) const { return std::ranges::find(_entries, entity, &Entry::Entity); }

    std::vector<Entry> _entries;
};

} // namespace kestrel::core
