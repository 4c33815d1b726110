/*
 * Holds the components of one type for one world, as untyped slots handled through the function
 * pointers of the component type. Add takes a slot from the free list and Detach returns it; both
 * adjust the world's component count and then refresh the queries that watch this store. Slots are
 * deleted only in the destructor, so a pointer to a value outlives its removal, though the slot
 * may by then serve another entity.
 */
#include "engine/ecs/EcsStore.h"

#include "engine/base/Exception.h"
#include "engine/ecs/EcsWorld.h"

#include <atomic>

#include <fmt/format.h>

namespace kestrel::engine {

std::size_t EcsComponentType::NextIndex() {
    static std::atomic<std::size_t> next = 0;
    return next++;
}

EcsStore::EcsStore(EcsWorld& world, const EcsComponentType& type) : _world(world), _type(type) {
    _fallback = NewSlot();
    _scratch = NewSlot();
    _free.push_back(NewSlot());
    _values.resize(_world._entities.capacity());
}

EcsStore::~EcsStore() {
    for (void* slot : _slots) {
        _type.Delete(slot);
    }
}

void* EcsStore::Add(Entity entity) {
    if (!_world.IsAlive(entity)) {
        throw InvalidOperationException(
            fmt::format("Cannot add {} to entity {}, which is not alive", _type.Type.Name(), entity));
    }
    if (Find(entity) != nullptr) {
        throw InvalidOperationException(fmt::format("Entity {} already has {}", entity, _type.Type.Name()));
    }
    if (_free.empty()) {
        _free.push_back(NewSlot());
    }
    void* value = _free.back();
    _free.pop_back();
    _type.Hook(value);

    if (static_cast<std::size_t>(entity) >= _values.size()) {
        // A living id is below the size of _entities and so below its capacity, which makes this
        // enough. Using the capacity avoids a resize for each new entity.
        _values.resize(_world._entities.capacity());
    }
    _values[entity] = value;
    ++_world._entities[entity].Components;
    RefreshQueries(entity);
    return value;
}

void* EcsStore::GetOrAdd(Entity entity) {
    void* value = Find(entity);
    return value != nullptr ? value : Add(entity);
}

void* EcsStore::Replace(Entity entity) {
    void* value = Find(entity);
    if (value == nullptr) {
        return Add(entity);
    }
    // The hook runs once for the value that leaves and once for the cleared one that takes its
    // place. Count and queries stay untouched, as the entity has the component throughout.
    _type.Hook(value);
    _type.Clear(value);
    _type.Hook(value);
    // Looked up again because a hook may have deleted the component, in which case Get throws.
    return Get(entity);
}

bool EcsStore::Del(Entity entity) {
    if (Find(entity) == nullptr) {
        return false;
    }
    const PackedEntity packed = _world.Pack(entity);
    Detach(entity);
    // The hook may have destroyed the entity, and its id may be in use again.
    if (packed.Unpack(_world) && _world.ComponentCount(entity) == 0) {
        _world.DelEntity(entity);
    }
    return true;
}

void* EcsStore::Scratch() {
    _type.Clear(_scratch);
    return _scratch;
}

void EcsStore::ThrowMissing(Entity entity) const {
    throw InvalidOperationException(fmt::format("Entity {} has no {}", entity, _type.Type.Name()));
}

void* EcsStore::NewSlot() {
    _slots.push_back(_type.Create());
    // Gives _free room for every slot, so the push_back in Detach never has to allocate.
    _free.reserve(_slots.capacity());
    return _slots.back();
}

void EcsStore::Detach(Entity entity) {
    // The world is consistent before the hook runs, so the hook may do anything to it.
    void* value = _values[entity];
    _values[entity] = nullptr;
    --_world._entities[entity].Components;
    // Refresh decides by calling Find, so the value must have left _values by now.
    RefreshQueries(entity);

    _type.Hook(value);
    _type.Clear(value);
    _free.push_back(value);
}

void EcsStore::RefreshQueries(Entity entity) {
    for (EcsQuery* query : _queries) {
        query->Refresh(entity);
    }
}

} // namespace kestrel::engine
