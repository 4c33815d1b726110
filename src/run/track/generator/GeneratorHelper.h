#pragma once

#include "run/track/generator/GeneratorComponents.h"
#include "run/track/themes/ThemeLayers.h"

namespace kestrel::run {

struct SpawnContext;

/// How other systems ask about the track and add to it. A member of a system (`{this}`), or made from a world.
class GeneratorHelper : public EcsWorldHandle<GeneratorHelper> {
public:
    using EcsWorldHandle::EcsWorldHandle;

    /// Good until the generator next runs.
    struct ActiveChunk {
        const run::Chunk& Chunk;
        const ChunkLoaded& Loaded;
    };

    struct PooledEntity {
        engine::Entity Entity;
        Ref<SceneObject> Instance;
    };

    /// Places themed objects as entities that go when their chunk goes. Not to be kept beyond the frame.
    class GeneratorSpawner {
    public:
        /// Nothing when the theme lacks the tag or its object has no ConvertToEntity.
        std::optional<PooledEntity> TryGetPooledEntity(DataTag tag, std::optional<Vec3> worldPosition = {}) const;

    private:
        friend class GeneratorHelper;
        EcsWorld* _world = nullptr;
        Ref<SceneObject> _root;
        ThemeLayers::Spawner _spawner;
        PackedEntity _owner;
    };

    /// The chunk that the rider is in.
    [[nodiscard]] std::optional<ActiveChunk> TryGetActiveChunk() const;
    [[nodiscard]] std::optional<std::string> ActiveChunkName() const;
    /// None without an active chunk.
    [[nodiscard]] DataTag ActiveChunkDistrict() const;

    [[nodiscard]] std::optional<GeneratorSpawner> TryGetSpawnerForActiveChunk() const;
    /// For the chunk that is being spawned.
    [[nodiscard]] std::optional<GeneratorSpawner> TryGetSpawnerForContext(const SpawnContext& context) const;

private:
    [[nodiscard]] Entity ActiveChunkEntity() const;
    [[nodiscard]] std::optional<GeneratorSpawner> SpawnerFor(Entity chunk) const;
};

} // namespace kestrel::run
