/*
 * Hands out entity ids, recycles them, and owns the stores and queries that describe the entities.
 * Each id has a slot with a component count, a birth number and a generation, whose sign flips to
 * negative when the entity is deleted and which moves on when the id is reused; packed entities
 * compare it to notice that theirs is gone. Deleting an entity detaches its components store by
 * store, which runs hooks that may call back into the world.
 */
#include "engine/ecs/EcsWorld.h"

#include "engine/base/Exception.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>

#include <fmt/format.h>

namespace kestrel::engine {

namespace {
constexpr std::size_t InitialEntities = 512;
} // namespace

std::optional<Entity> PackedEntity::Unpack(const EcsWorld& world) const {
    // An id outside the world reports generation 0 and a freed one a negative value, so neither
    // can equal a positive Generation.
    if (Generation > 0 && world.IsAlive() && world.Generation(Id) == Generation) {
        return Id;
    }
    return std::nullopt;
}

std::optional<Entity> PackedEntityWithWorld::Unpack() const {
    const EcsWorld* world = World();
    return world != nullptr ? _entity.Unpack(*world) : std::nullopt;
}

EcsWorld::EcsWorld() : _self(std::make_shared<EcsWorld*>(this)) {
    _entities.reserve(InitialEntities);
    _freeIds.reserve(InitialEntities);
}

EcsWorld::~EcsWorld() {
    *_self = nullptr;
}

Entity EcsWorld::NewEntity() {
    if (!IsAlive()) {
        throw InvalidOperationException("Cannot make an entity in a destroyed world");
    }
    if (_freeIds.empty()) {
        // A fresh id passes through the free list, so new and reused ids share the code below.
        _freeIds.push_back(static_cast<Entity>(_entities.size()));
        _entities.emplace_back();
    }
    const Entity entity = _freeIds.back();
    _freeIds.pop_back();

    Slot& slot = _entities[entity];
    // A freed slot holds its last generation negated: -3 becomes 4. After 32767 comes 1, which
    // skips 0, the value that never unpacks.
    const int last = -slot.Generation;
    slot.Generation = static_cast<std::int16_t>(last == std::numeric_limits<std::int16_t>::max() ? 1 : last + 1);
    slot.Birth = _births++;
    return entity;
}

void EcsWorld::DelEntity(Entity entity) {
    if (!IsAlive(entity) || _entities[entity].Dying) {
        return;
    }
    // Stops a hook from starting the deletion again, be it through DelEntity or through a Del that
    // removes the last component.
    _entities[entity].Dying = true;

    // A failing hook must not leave half an entity behind. Hooks may also add components and stores.
    std::exception_ptr failure;
    // A hook may add a component to a store that the inner loop has already passed, so the stores
    // are swept until the count is zero. Indexing with a fresh size check also copes with _stores
    // growing meanwhile.
    while (_entities[entity].Components > 0) {
        for (std::size_t i = 0; i < _stores.size() && _entities[entity].Components > 0; ++i) {
            if (_stores[i]->Find(entity) == nullptr) {
                continue;
            }
            try {
                _stores[i]->Detach(entity);
            } catch (...) {
                // Keeps the first failure only. Detach lowers the count before it runs the hook,
                // so the sweep advances even when the hook throws.
                failure = failure ? failure : std::current_exception();
            }
        }
    }

    // Taken only now, since hooks may create entities and so reallocate _entities.
    Slot& slot = _entities[entity];
    slot.Dying = false;
    slot.Generation = static_cast<std::int16_t>(-slot.Generation);
    _freeIds.push_back(entity);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void EcsWorld::Destroy() {
    for (auto entity = static_cast<Entity>(_entities.size()) - 1; entity >= 0; --entity) {
        DelEntity(entity);
    }
    *_self = nullptr;
}

std::int16_t EcsWorld::Generation(Entity entity) const {
    return static_cast<std::size_t>(entity) < _entities.size() ? _entities[entity].Generation : std::int16_t{0};
}

int EcsWorld::EntityCount() const {
    return static_cast<int>(_entities.size() - _freeIds.size());
}

int EcsWorld::ComponentCount(Entity entity) const {
    return IsAlive(entity) ? _entities[entity].Components : 0;
}

PackedEntity EcsWorld::Pack(Entity entity) const {
    return IsAlive(entity) ? PackedEntity{entity, Generation(entity)} : PackedEntity{};
}

PackedEntityWithWorld EcsWorld::PackWithWorld(Entity entity) const {
    PackedEntityWithWorld packed;
    packed._entity = Pack(entity);
    packed._world = _self;
    return packed;
}

std::size_t EcsWorld::NextFilterIndex() {
    static std::atomic<std::size_t> next = 0;
    return next++;
}

void EcsWorld::ThrowNoComponent(EcsType type) {
    throw Exception(fmt::format("No component of type {} was found in world", type.FullName()));
}

EcsStore& EcsWorld::MakeStore(const EcsComponentType& type) {
    // Type indices are shared by all worlds, so this table can have gaps: if the first type used
    // here has index 5, it grows to 6 entries. The max keeps it from shrinking for a lower index.
    _storesByType.resize(std::max(_storesByType.size(), type.Index + 1));
    _stores.push_back(std::make_unique<EcsStore>(*this, type));
    _storesByType[type.Index] = _stores.back().get();
    return *_stores.back();
}

EcsQuery& EcsWorld::MakeQuery(std::size_t index, std::initializer_list<EcsTerm> terms) {
    std::vector<EcsStore*> included;
    std::vector<EcsStore*> excluded;
    for (const EcsTerm& term : terms) {
        (term.Excluded ? excluded : included).push_back(&Store(*term.Type));
    }
    if (included.empty()) {
        throw InvalidOperationException("A filter needs at least one component that its entities have");
    }
    EcsQuery& query = *_queries.emplace_back(std::make_unique<EcsQuery>(std::move(included), std::move(excluded)));
    for (const EcsTerm& term : terms) {
        // Excluded stores are told as well, because gaining or losing an excluded component also
        // changes the match.
        Store(*term.Type)._queries.push_back(&query);
    }
    _queriesByIndex.resize(std::max(_queriesByIndex.size(), index + 1));
    _queriesByIndex[index] = &query;

    std::vector<Entity> living;
    for (Entity entity = 0; entity < static_cast<Entity>(_entities.size()); ++entity) {
        if (IsAlive(entity)) {
            living.push_back(entity);
        }
    }
    // Ids are reused, so their order says nothing about age. If id 0 was reborn with Birth 9, it
    // sorts after id 3 with Birth 3.
    std::ranges::sort(living, {}, [this](Entity entity) { return _entities[entity].Birth; });
    for (const Entity entity : living) {
        query.Refresh(entity);
    }
    return query;
}

} // namespace kestrel::engine
