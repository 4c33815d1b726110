/*
 * Lets other code spawn pooled objects that belong to a chunk and ask about the chunk the rider is
 * in. A spawner is found by going from a chunk up to its generator, or from a node to its chunk
 * first. Entities it makes are linked to that chunk, so they are deleted along with it. Where
 * there is no such chunk, the lookups return an empty result instead of throwing.
 */
#include "run/track/generator/GeneratorHelper.h"

#include "core/ecs/EcsRelationship.h"
#include "run/flow/ConvertToEntity.h"
#include "run/track/leveldata/BaseLevelData.h"

namespace kestrel::run {

std::optional<GeneratorHelper::PooledEntity>
GeneratorHelper::GeneratorSpawner::TryGetPooledEntity(DataTag tag, std::optional<Vec3> worldPosition) const {
    ThemedInstance instance = _spawner.Get(tag, _root, false);
    const Ref<ConvertToEntity> converter = instance.Object ? instance.Object->GetComponent<ConvertToEntity>() : nullptr;
    if (!converter) {
        // No entity will track the ticket, so it has to be given up here.
        instance.Ticket.Dispose();
        return std::nullopt;
    }
    // Placed before the conversion, so that the converter already finds the object where it
    // belongs.
    if (worldPosition) {
        instance.Object->SetPosition(*worldPosition);
    }
    const Entity entity = converter->Convert(*_world);
    PoolingHelper(*_world).Track(entity, std::move(instance.Ticket));
    // The chunk may be gone by now. The entity is then made without an owner, and
    // DestroyGeneratedEntities will not reach it.
    if (const auto owner = _owner.Unpack(*_world)) {
        EcsRelationship<GeneratedEntities>(*_world).AddChild(*owner, entity);
    }
    return PooledEntity{entity, instance.Object};
}

Entity GeneratorHelper::ActiveChunkEntity() const {
    return World().FirstEntityWithComponent<Chunk, ChunkLoaded, ChunkActive>();
}

std::optional<GeneratorHelper::ActiveChunk> GeneratorHelper::TryGetActiveChunk() const {
    const Entity chunk = ActiveChunkEntity();
    if (chunk == NoEntity) {
        return std::nullopt;
    }
    // The query in ActiveChunkEntity asks for both components, so both reads are valid.
    return ActiveChunk{World().Get<Chunk>(chunk), World().Get<ChunkLoaded>(chunk)};
}

std::optional<std::string> GeneratorHelper::ActiveChunkName() const {
    const auto active = TryGetActiveChunk();
    return active ? std::optional(active->Loaded.Chunk->Object().Name()) : std::nullopt;
}

DataTag GeneratorHelper::ActiveChunkDistrict() const {
    const auto active = TryGetActiveChunk();
    return active ? active->Chunk.ThemeRefs.Tag : DataTag::None;
}

std::optional<GeneratorHelper::GeneratorSpawner> GeneratorHelper::TryGetSpawnerForActiveChunk() const {
    return SpawnerFor(ActiveChunkEntity());
}

std::optional<GeneratorHelper::GeneratorSpawner>
GeneratorHelper::TryGetSpawnerForContext(const SpawnContext& context) const {
    const Entity node = context.Node.Unpack(World()).value_or(NoEntity);
    // A missing node or chunk is passed on as NoEntity, and SpawnerFor gives nothing when it finds
    // no generator.
    return SpawnerFor(EcsRelationship<GeneratedNodes>(World()).ParentOf(node).value_or(NoEntity));
}

std::optional<GeneratorHelper::GeneratorSpawner> GeneratorHelper::SpawnerFor(Entity chunk) const {
    const auto parent = EcsRelationship<GeneratedChunks>(World()).ParentOf(chunk);
    if (!parent) {
        return std::nullopt;
    }
    const Generator& generator = World().Get<Generator>(*parent);
    GeneratorSpawner spawner;
    spawner._world = &World();
    spawner._root = generator.Root;
    // The chunk must be loaded, since its theme decides which spawner is used.
    spawner._spawner = generator.Layers->SpawnerFor(World().Get<ChunkLoaded>(chunk).Theme);
    spawner._owner = World().Pack(chunk);
    return spawner;
}

} // namespace kestrel::run
