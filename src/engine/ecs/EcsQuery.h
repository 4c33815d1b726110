#pragma once

#include "engine/ecs/Entity.h"

#include <cstddef>
#include <vector>

namespace kestrel::engine {

class EcsStore;

/// The entities that have some components and lack others, in the order in which they came to match.
/// A walk may change anything: it skips entities that stopped matching, and does not visit newcomers.
class EcsQuery {
public:
    struct End {};

    class Iterator {
    public:
        explicit Iterator(EcsQuery& query);
        Iterator(const Iterator&) = delete;
        Iterator& operator=(const Iterator&) = delete;
        ~Iterator() { --_query._walkers; }

        Entity operator*() const { return _query._entities[_index]; }
        Iterator& operator++() {
            ++_index;
            SkipHoles();
            return *this;
        }
        bool operator==(End) const { return _index >= _count; }

    private:
        void SkipHoles() {
            while (_index < _count && _query._entities[_index] == NoEntity) {
                ++_index;
            }
        }

        EcsQuery& _query;
        std::size_t _index = 0;
        std::size_t _count = 0;
    };

    EcsQuery(std::vector<EcsStore*> included, std::vector<EcsStore*> excluded);
    EcsQuery(const EcsQuery&) = delete;
    EcsQuery& operator=(const EcsQuery&) = delete;

    [[nodiscard]] Iterator begin() { return Iterator(*this); }
    [[nodiscard]] End end() const { return {}; }
    /// NoEntity when there is none.
    [[nodiscard]] Entity First();
    [[nodiscard]] int Count() const { return static_cast<int>(_entities.size() - _holes); }
    [[nodiscard]] bool Empty() const { return Count() == 0; }
    [[nodiscard]] bool Contains(Entity entity) const;

private:
    friend class EcsStore;
    friend class EcsWorld;

    void Refresh(Entity entity);
    void CloseHoles();

    std::vector<EcsStore*> _included;
    std::vector<EcsStore*> _excluded;
    std::vector<Entity> _entities; ///< NoEntity marks a hole.
    std::vector<int> _places;      ///< By entity; -1 when absent.
    std::size_t _holes = 0;
    int _walkers = 0;
};

} // namespace kestrel::engine
