/*
 * Carries spawn and despawn calls down a tree of level data and keeps track of entities made on
 * the way. The tree is settled when the fields are read, and both calls then walk the same list of
 * children.
 */
#include "run/track/leveldata/BaseLevelData.h"

#include "core/logging/Logs.h"
#include "run/track/generator/CommandQueue.h"

namespace kestrel::run {

namespace {

// Does not look below an object that has level data, as that object adopts what lies beneath it.
// With A over B over C, A gets B and B gets C; otherwise C would be spawned twice.
void CollectNearest(const SceneObject& parent, std::vector<Ref<BaseLevelData>>& found) {
    for (int index = 0; index < parent.ChildCount(); ++index) {
        const std::vector<Ref<BaseLevelData>> own = parent.Child(index).GetComponents<BaseLevelData>();
        found.insert(found.end(), own.begin(), own.end());
        if (own.empty()) {
            CollectNearest(parent.Child(index), found);
        }
    }
}

} // namespace

void BaseLevelData::Spawn(const SpawnContext& ctx, SpawnState state) {
    Object().SetActive(true);
    for (const Ref<BaseLevelData>& child : Children()) {
        if (child) {
            child->Spawn(ctx, state);
        }
    }
}

void BaseLevelData::Despawn(const DespawnContext& ctx) {
    Object().SetActive(false);
    for (const Ref<BaseLevelData>& child : Children()) {
        if (child) {
            child->Despawn(ctx);
        } else {
            WarnOfMissingChild();
        }
    }
}

void BaseLevelData::OnFieldsRead() {
    if (!_children) {
        _children.emplace();
        // Only the first level data on an object adopts children, or its siblings there would
        // spawn them again.
        if (Object().GetComponent<BaseLevelData>().Get() == this) {
            CollectNearest(Object(), *_children);
        }
    }
}

std::span<const Ref<BaseLevelData>> BaseLevelData::Children() const {
    return _children ? std::span(*_children) : std::span<const Ref<BaseLevelData>>();
}

void BaseLevelData::WarnOfMissingChild() const {
    Logs::LevelGeneration().Warning("Missing child component in " + Object().Name());
}

void BaseLevelData::Defer(IDeferredSpawn& self, const SpawnContext& ctx, SpawnState state) const {
    ctx.Queue->Enqueue(ProcessDeferredSpawnCommand{ctx.Node, self, state, Object().Name()});
}

Entity SpawnedEntities::Keep(EcsWorld& world, Entity entity) {
    _entities.push_back(world.Pack(entity));
    return entity;
}

void SpawnedEntities::DeleteAll(EcsWorld& world) {
    // The list is emptied first, so a second call deletes nothing.
    for (const PackedEntity packed : std::exchange(_entities, {})) {
        if (const auto entity = packed.Unpack(world)) {
            world.DelEntity(*entity);
        }
    }
}

} // namespace kestrel::run
