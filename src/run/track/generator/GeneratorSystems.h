#pragma once

#include "core/ecs/EcsRelationship.h"
#include "core/logging/Log.h"
#include "engine/assets/Assets.h"
#include "run/track/generator/GeneratorComponents.h"

#include <set>

/// The generator's systems run in every game state, in the order of this file, followed by GeneratorCommandsSystem.
namespace kestrel::run {

class GeneratorCommandsSystem;
class GeneratorLifetimeSystem;
class GeneratorLoaderSystem;
class GeneratorSchedulingSystem;
struct SharedData;

/// Replaces the generator, and all its track, when a new game intent brings schedulers.
class GeneratorIntentSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;

private:
    void TearDown(Entity generatorEntity);

    EcsRunBefore<GeneratorSchedulingSystem, GeneratorCommandsSystem> _before{this};
    EcsShared<SharedData> _shared{this};
};

/// Keeps chunks and their scenery scheduled ahead of the rider.
class GeneratorSchedulingSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;

private:
    void ScheduleNext(Entity generatorEntity, Generator& generator);
    void AddChunk(Entity generatorEntity, Chunk chunk, int seed);

    EcsRunBefore<GeneratorLoaderSystem, GeneratorCommandsSystem> _before{this};
    EcsShared<SharedData> _shared{this};
};

/// Loads the templates and themes of scheduled chunks and releases those of destroyed ones, one every few frames.
/// A chunk that fails to load is dropped, which leaves a gap.
class GeneratorLoaderSystem final : public IEcsRunSystem {
public:
    struct ChunkHandles {
        AssetHandle Chunk;
        std::vector<AssetHandle> Theme;
    };

    explicit GeneratorLoaderSystem(Log logger) : _logger(std::move(logger)) {}

    void Run(EcsSystems& systems) override;

private:
    void CompleteLoad(Entity entity);
    void StartLoad(Entity entity);
    void Release(Entity entity);
    /// `layers`, where given, are the theme layers that the failing code was making, and bear the blame alone.
    void Drop(Entity entity, std::string_view message, std::string_view address, const std::exception_ptr& error,
              const ThemeStackReferences* layers = nullptr);
    Generator& GeneratorOf(Entity chunk);
    /// Starts loading the next theme of a district that the run may come to, in a frame with nothing else to load or
    /// release: loaded once, a theme stays, and the frame that first reaches the district need not load it.
    void LoadThemeAhead();

    EcsRunBefore<GeneratorLifetimeSystem, GeneratorCommandsSystem> _before{this};
    EcsShared<SharedData> _shared{this};
    EcsFilter<Chunk, ChunkHandles, Without<ChunkLoaded>> _loading{this};
    EcsFilter<Chunk, Without<ChunkHandles>, Without<ChunkLoaded>> _waiting{this};
    EcsFilter<Chunk, ChunkLoaded, ChunkDestroyed> _destroyed{this};
    Log _logger;
    int _frameNextOperationAllowed = 0;
    std::set<std::string> _themesAhead; ///< The addresses of the themes loaded ahead, or being loaded.
    std::vector<AssetHandle> _themesLoading;
    /// A scheduler whose districts' themes have all been asked for: its districts do not change.
    std::weak_ptr<const IScheduler> _themesAheadOf;
};

/// Queues the spawning of chunks that come near and the teardown of those left behind, tracks the active chunk, and
/// tells the game intent when the level is ready.
class GeneratorLifetimeSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;

private:
    void UpdateActive(Entity entity, const Chunk& chunk, float position);
    void QueueTeardown(Entity entity, CommandQueue& queue);
    [[nodiscard]] bool IsLevelReady(Entity generatorEntity, const Generator& generator) const;

    EcsShared<SharedData> _shared{this};
    EcsRelationship<GeneratedChunks> _chunks{this};
};

} // namespace kestrel::run
