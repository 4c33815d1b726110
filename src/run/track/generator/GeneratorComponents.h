#pragma once

#include "engine/scene/Ref.h"
#include "run/track/scheduling/IScheduler.h"

/// The generator lays track ahead of the rider and takes it away behind. Each piece is a Chunk entity that passes
/// through these states: scheduled, loading (ChunkHandles), loaded (ChunkLoaded), spawned (ChunkSpawned), active while
/// the rider is inside (ChunkActive), passed (ChunkPassed), destroyed (ChunkDestroyed). Distances are metres along z.
namespace kestrel::core {
class IRandomizer;
}

namespace kestrel::run {

class BaseLevelData;
class ChunkLoader;
class CommandQueue;
struct PlayerMovementConfig;
class ThemeLayers;
class ThemeLoader;
struct GeneratorDatabase;
struct PickupSpawnConfig;

struct GeneratorConstants {
    static constexpr float SCHEDULE_AHEAD_DISTANCE = 300;
    static constexpr float SPAWN_AHEAD_DISTANCE = 180;
    static constexpr float TEARDOWN_BEHIND_DISTANCE = 50;
    /// One load starts, or one is released, in this many frames.
    static constexpr int STAGGER_OPERATIONS_BY_FRAMES = 5;
};

/// Lives until the next game intent replaces it.
struct Generator {
    std::shared_ptr<IScheduler> Scheduler;
    std::shared_ptr<IEnvironment> Environment;
    std::shared_ptr<PlayerMovementConfig> Movement;
    std::shared_ptr<PickupSpawnConfig> Pickups;
    float PositionCurrent = 0;   ///< The rider's z.
    float PositionScheduled = 0; ///< Where the next chunk will begin.
    std::shared_ptr<ThemeLoader> Themes;
    std::shared_ptr<ChunkLoader> Chunks;
    std::shared_ptr<ThemeLayers> Layers;
    std::shared_ptr<CommandQueue> Queue;
    std::shared_ptr<GeneratorDatabase> Database;
    Ref<SceneObject> Root;
    bool EnableChunkRelease = false;
    bool EnableThemeRelease = false;
};

enum class ChunkKind {
    Logical,    ///< Track to run on.
    Decorative, ///< Scenery.
};

struct Chunk {
    ChunkKind Kind = ChunkKind::Logical;
    ChunkEnvironmentFlags Environment{};
    float Length = 0;
    float Begin = 0;
    float End = 0;
    ChunkReference ChunkRef;
    ThemeStackReferences ThemeRefs;
    std::shared_ptr<IRandomizer> Rand; ///< Makes every choice inside the chunk.
    ContentTrail Named;                ///< The content that named it: its set, or its scenery's theme.
};

struct ChunkLoaded {
    ThemeStack Theme;
    Ref<BaseLevelData> Chunk; ///< The template.
};

/// One instantiated part of a chunk.
struct ChunkNode {
    std::string Name;
    ChunkKind Kind = ChunkKind::Logical;
    Ref<BaseLevelData> Instance;
};

struct ChunkLogical {};
struct ChunkDecorative {};
struct ChunkSpawned {};
struct ChunkActive {};
struct ChunkPassed {};
struct ChunkDestroyed {};

// Relationships.
struct GeneratedChunks {};   ///< From the generator to its chunks.
struct GeneratedNodes {};    ///< From a chunk to its nodes.
struct GeneratedEntities {}; ///< From a chunk to the pooled entities that go with it.

} // namespace kestrel::run
