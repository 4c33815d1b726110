/*
 * Turns the schedulers of a game intent into track that is laid ahead of the player and cleared
 * behind. Each frame a generator entity is made if one is due, chunk entities are added up to a
 * set distance, their assets are loaded, and spawning and teardown are queued as commands. A
 * chunk's stage lives in the components on its entity: ChunkHandles while loading, then
 * ChunkLoaded, ChunkSpawned and ChunkPassed, and with ChunkDestroyed its assets may be released.
 * The filters and Has checks read those marks, so each must be set at the moment its step is
 * taken.
 */
#include "run/track/generator/GeneratorSystems.h"

#include "core/features/DebugSettings.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFaults.h"
#include "engine/base/Strings.h"
#include "run/flow/GameIntent.h"
#include "run/flow/SharedData.h"
#include "run/looks/GlobalShaderHelper.h"
#include "run/player/MovementComponents.h"
#include "run/track/generator/ChunkLoaders.h"
#include "run/track/generator/GeneratorCommandsSystem.h"
#include "run/track/generator/GeneratorDatabase.h"
#include "run/track/themes/ThemeConfig.h"

namespace kestrel::run {

namespace {

constexpr float DistrictBlendSeconds = 0.1f;

} // namespace

// The old track stays until an intent has both a scheduler and an environment; only then is it
// torn down and replaced.
void GeneratorIntentSystem::Run(EcsSystems&) {
    GameIntent* intent = EcsSingleton<GameIntent>(World()).TryGet();
    if (!intent || intent->State.SchedulerReady || !intent->Scheduler || !intent->Environment) {
        return;
    }
    for (const Entity old : World().Filter<Generator>()) {
        TearDown(old);
    }
    const Entity entity = World().NewEntity();
    const std::string label = fmt::format("{}/{}", entity, World().Generation(entity));
    // The loader and the generator share this one ThemeLayers, which is why TearDown disposes of
    // both through the same component.
    const auto layers = std::make_shared<ThemeLayers>(label, ThemeSkylines(World()));
    World().Add<Generator>(entity) = {
        .Scheduler = intent->Scheduler,
        .Environment = intent->Environment,
        .Movement = intent->Movement,
        .Pickups = intent->Pickups,
        .Themes = std::make_shared<ThemeLoader>(layers),
        .Chunks = std::make_shared<ChunkLoader>(),
        .Layers = layers,
        .Queue = std::make_shared<CommandQueue>(),
        .Database = std::make_shared<GeneratorDatabase>(),
        .Root = SceneObject::Create("Level(" + label + ")"),
        .EnableChunkRelease = !_shared->Debug->LevelGenerationDisableChunkUnload,
        .EnableThemeRelease = !_shared->Debug->LevelGenerationDisableThemeUnload,
    };
    // Without this the early return above would not hold, and the next frame would tear the new
    // generator down and build another.
    intent->State.SchedulerReady = true;
}

// Works from the leaves up, because nodes are found through their chunk and chunks through the
// generator. It destroys at once, where QueueTeardown leaves the work to commands.
void GeneratorIntentSystem::TearDown(Entity generatorEntity) {
    for (const Entity chunk : EcsRelationship<GeneratedChunks>(World()).ChildrenOf(generatorEntity)) {
        for (const Entity node : EcsRelationship<GeneratedNodes>(World()).ChildrenOf(chunk)) {
            DestroyChunkNode(World(), node);
        }
        DestroyGeneratedEntities(World(), chunk);
        World().DelEntity(chunk);
    }
    // The reference points into the entity's own component, so the entity has to be deleted last.
    const Generator& generator = World().Get<Generator>(generatorEntity);
    generator.Layers->Dispose();
    generator.Chunks->Dispose();
    generator.Themes->Dispose();
    Destroy(generator.Root);
    World().DelEntity(generatorEntity);
}

// Schedules until the end of the track lies at least the set distance ahead. If that distance were
// 100 and each chunk 30 long, a player at 0 would get chunks at 0, 30, 60 and 90, and the loop
// would stop at 120.
void GeneratorSchedulingSystem::Run(EcsSystems&) {
    const float z = World().GetOrFallback<Position>(World().FirstEntityWithComponent<Player, Position>()).Z;
    for (const Entity entity : World().Filter<Generator>()) {
        Generator& generator = World().Get<Generator>(entity);
        generator.PositionCurrent = z;
        while (generator.PositionScheduled < z + GeneratorConstants::SCHEDULE_AHEAD_DISTANCE) {
            ScheduleNext(entity, generator);
        }
    }
}

void GeneratorSchedulingSystem::ScheduleNext(Entity generatorEntity, Generator& generator) {
    const SchedulerChunk next = generator.Scheduler->Next();
    // What goes wrong with the chunk from here on is that of the content that named it.
    PerGame<ContentFaults>().Using(next.Named);
    const float begin = generator.PositionScheduled;
    // Written as a negated comparison so that NaN fails too, along with zero and negative lengths.
    // It also catches a length too small to change a large float: 16777216 + 1 is still 16777216.
    // Any of these would keep the loop in Run from ever ending.
    if (!(begin + next.Length > begin)) {
        throw SchedulerException(fmt::format("Chunk {} has the length {}", next.ChunkRef.Address, next.Length));
    }
    generator.PositionScheduled += next.Length;
    // Scenery takes the theme references and environment flags of the logical chunk that it
    // accompanies, so both are loaded under the same theme.
    const auto place = [&](ChunkKind kind, const ChunkReference& reference, float start, float length, int seed,
                           const ContentTrail& named) {
        AddChunk(generatorEntity,
                 {kind, next.EnvironmentFlags, length, start, start + length, reference, next.ThemeRefs, {}, named},
                 seed);
    };
    place(ChunkKind::Logical, next.ChunkRef, begin, next.Length, next.Seed, next.Named);

    if (_shared->Debug->LevelGenerationDisableEnvironment) {
        return;
    }
    // An empty piece still advances the position, which leaves open ground of its length. With the
    // chunk at 100 and pieces of 10, 20 (empty) and 15, entities are placed at 100 and 130.
    float covered = 0;
    for (const EnvironmentChunk& piece :
         generator.Environment->Query({next.ThemeRefs, next.Length, next.EnvironmentFlags, next.EnvironmentSegments})) {
        if (!piece.IsEmpty) {
            place(ChunkKind::Decorative, piece.Reference, begin + covered, piece.Length, piece.Seed, piece.Named);
        }
        covered += piece.Length;
    }
}

void GeneratorSchedulingSystem::AddChunk(Entity generatorEntity, Chunk chunk, int seed) {
    const Entity entity = World().NewEntity();
    if (chunk.Kind == ChunkKind::Logical) {
        World().Add<ChunkLogical>(entity);
    } else {
        World().Add<ChunkDecorative>(entity);
    }
    // Every chunk has its own randomizer, so the draws made while spawning one chunk do not shift
    // the results of another.
    chunk.Rand = std::make_shared<DeterministicRandomizer>(seed);
    World().Add(entity, std::move(chunk));
    // The loader finds a chunk's generator through this link, and GeneratorOf throws without it.
    EcsRelationship<GeneratedChunks>(World()).AddChild(generatorEntity, entity);
}

// Loads under way are checked every frame; only the starting and releasing of assets is staggered.
void GeneratorLoaderSystem::Run(EcsSystems&) {
    for (const Entity entity : _loading) {
        CompleteLoad(entity);
    }
    // A track that is not yet ready is laid behind the wipe, where staggering smooths nothing that anyone sees: its
    // chunks all start loading at once, and the way into home or a run is the shorter.
    if (const GameIntent* intent = EcsSingleton<GameIntent>(World()).TryGet(); intent && !intent->State.LevelReady) {
        for (const Entity entity : _waiting) {
            StartLoad(entity);
        }
        return;
    }
    const int frame = _shared->Time.Frame;
    if (frame < _frameNextOperationAllowed) {
        return;
    }
    if (_waiting.Empty() && _destroyed.Empty()) {
        // Without taking the turn, so that the chunks load when they would.
        LoadThemeAhead();
        return;
    }
    // With a stagger of 3, an operation in frame 10 lets the next one run in frame 13.
    _frameNextOperationAllowed = frame + GeneratorConstants::STAGGER_OPERATIONS_BY_FRAMES;
    // Loading goes before releasing, since a chunk that is late leaves a hole in the track, while
    // a destroyed one only holds memory a little longer.
    if (!_waiting.Empty()) {
        StartLoad(_waiting.First());
    } else {
        Release(_destroyed.First());
    }
}

// Failures are looked for first, so one failed part drops the chunk without waiting for the rest.
void GeneratorLoaderSystem::CompleteLoad(Entity entity) {
    const ChunkHandles& handles = World().Get<ChunkHandles>(entity);
    if (handles.Chunk.Status() == LoadStatus::Failed) {
        return Drop(entity, "[GeneratorLoader] FAILED LOADING CHUNK:", handles.Chunk.Address(), handles.Chunk.Error());
    }
    if (const auto failed = std::ranges::find(handles.Theme, LoadStatus::Failed, &AssetHandle::Status);
        failed != handles.Theme.end()) {
        return Drop(entity, "[GeneratorLoader] FAILED LOADING DISTRICT:", failed->Address(), failed->Error());
    }
    // Neither failed nor complete means still loading; the chunk stays in the filter and is looked
    // at again next frame.
    if (!handles.Chunk.Succeeded() || !std::ranges::all_of(handles.Theme, &AssetHandle::Succeeded)) {
        return;
    }
    const Generator& generator = GeneratorOf(entity);
    const Chunk& chunk = World().Get<Chunk>(entity);
    ThemeStack theme;
    try {
        theme = generator.Themes->Fetch(chunk.ThemeRefs);
    } catch (const Exception&) {
        // A layer whose skyline or pieces cannot be made fails whichever chunk first needs it: the fault is the
        // layers', not the chunk's.
        const ThemeConfigReference* district = chunk.ThemeRefs.MostSpecific();
        return Drop(entity,
                    "[GeneratorLoader] FAILED LOADING DISTRICT:", district ? district->Address : chunk.ChunkRef.Address,
                    std::current_exception(), &chunk.ThemeRefs);
    }
    try {
        World().Add(entity, ChunkLoaded{std::move(theme), generator.Chunks->Fetch(chunk.ChunkRef)});
        // ChunkLoaded is added before the handles go. A chunk with neither would match `_waiting`
        // and be loaded again.
        World().Del<ChunkHandles>(entity);
    } catch (const Exception&) {
        // A template that is no chunk is as useless as one that did not load.
        Drop(entity, "[GeneratorLoader] FAILED LOADING CHUNK:", chunk.ChunkRef.Address, std::current_exception());
    }
}

void GeneratorLoaderSystem::StartLoad(Entity entity) {
    const Generator& generator = GeneratorOf(entity);
    const Chunk& chunk = World().Get<Chunk>(entity);
    // Adding the handles moves the chunk from `_waiting` to `_loading`, so its load is started
    // once.
    ChunkHandles& handles = World().Add<ChunkHandles>(entity);
    handles.Theme = generator.Themes->Acquire(chunk.ThemeRefs);
    handles.Chunk = generator.Chunks->Acquire(chunk.ChunkRef);
}

// With a release switched off, the entity still goes but its assets stay acquired. The deletion
// comes last because the generator is found through the entity and the references point into its
// components.
void GeneratorLoaderSystem::Release(Entity entity) {
    const Generator& generator = GeneratorOf(entity);
    const Chunk& chunk = World().Get<Chunk>(entity);
    const ChunkLoaded& loaded = World().Get<ChunkLoaded>(entity);
    const auto timed = [&](const std::string& target, auto release) {
        const Stopwatch stopwatch = Stopwatch::StartNewOnDevice();
        release();
        CaptureMetric(*_shared, {LogMetricCategory::Objects, LogMetricOperation::Release, stopwatch.Elapsed(), target});
    };
    if (generator.EnableChunkRelease) {
        timed(loaded.Chunk->Object().Name(), [&] { generator.Chunks->Release(chunk.ChunkRef); });
    }
    if (generator.EnableThemeRelease) {
        timed(loaded.Theme.Name, [&] { generator.Themes->Release(chunk.ThemeRefs); });
    }
    World().DelEntity(entity);
}

// The chunk is deleted and not tried again. PositionScheduled has already moved past it, so the
// chunks around it keep their places.
void GeneratorLoaderSystem::Drop(Entity entity, std::string_view message, std::string_view address,
                                 const std::exception_ptr& error, const ThemeStackReferences* layers) {
    // One line that says what failed and why, whatever the load left behind.
    const std::string reason = error ? ExceptionMessage(error) : "the load ended without an asset";
    const std::string line =
        fmt::format("{} {}: {}", message, Strings::Quote(address), reason.empty() ? "no reason given" : reason);
    _logger.Error(line);
    // The fault is that of the content that named the chunk, and of the files that the address reads; or, for theme
    // layers that cannot be made, that of the layers' files alone.
    ContentTrail used = layers ? ContentTrail() : World().Get<Chunk>(entity).Named;
    const Assets& assets = PerGame<Assets>();
    const auto noteFilesOf = [&](std::string_view read) {
        for (const std::string& file : assets.Files.Names(std::string(read) + ".")) {
            used.Note(assets.Files.OriginOf(file), file);
        }
    };
    if (!layers) {
        noteFilesOf(address);
    } else {
        for (const ThemeConfigReference& layer : layers->References) {
            noteFilesOf(layer.Address);
        }
    }
    PerGame<ContentFaults>().Blame({&used}, line);
    // `address` and `layers` may point into this entity's components, so nothing may use them
    // after this.
    World().DelEntity(entity);
}

// Has at most one theme loading at a time. For districts {a, b} and {a, c}, successive turns ask
// for a, b and c; a fourth finds nothing new and marks the scheduler as done.
void GeneratorLoaderSystem::LoadThemeAhead() {
    std::erase_if(_themesLoading, [](const AssetHandle& handle) {
        if (handle.IsDone()) {
            handle.Release();
            return true;
        }
        return false;
    });
    if (!_themesLoading.empty()) {
        return;
    }
    for (const Entity entity : World().Filter<Generator>()) {
        const std::shared_ptr<IScheduler>& scheduler = World().Get<Generator>(entity).Scheduler;
        if (_themesAheadOf.lock() == scheduler) {
            continue;
        }
        for (const ThemeStackReferences& district : scheduler->Districts()) {
            for (const ThemeConfigReference& theme : district.References) {
                // The set outlives a scheduler, so a theme shared between districts or between
                // runs is asked for once.
                if (_themesAhead.insert(theme.Address).second) {
                    _themesLoading.push_back(PerGame<Assets>().LoadAsync<ThemeConfig>(theme.Address));
                    return;
                }
            }
        }
        _themesAheadOf = scheduler;
    }
}

Generator& GeneratorLoaderSystem::GeneratorOf(Entity chunk) {
    return World().Get<Generator>(EcsRelationship<GeneratedChunks>(World()).ParentOfOrThrow(chunk));
}

void GeneratorLifetimeSystem::Run(EcsSystems&) {
    for (const Entity generatorEntity : World().Filter<Generator>()) {
        const Generator& generator = World().Get<Generator>(generatorEntity);
        const float position = generator.PositionCurrent;
        for (const Entity entity : _chunks.ChildrenOf(generatorEntity)) {
            // Until it is loaded a chunk can be neither spawned, active nor passed, as the steps
            // below read ChunkLoaded.
            if (!World().Has<ChunkLoaded>(entity)) {
                continue;
            }
            const Chunk& chunk = World().Get<Chunk>(entity);
            if (!World().Has<ChunkSpawned>(entity) &&
                position + GeneratorConstants::SPAWN_AHEAD_DISTANCE >= chunk.Begin) {
                generator.Queue->Enqueue(ProcessChunkCommand{World().Pack(entity)});
                // Means that the command is queued, not that the chunk has been laid out. It keeps
                // the next frame from queueing it again.
                World().Add<ChunkSpawned>(entity);
            }
            // Scenery covers the same stretch as its logical chunk, so only logical chunks may
            // compete to be the active one.
            if (chunk.Kind == ChunkKind::Logical) {
                UpdateActive(entity, chunk, position);
            }
            if (!World().Has<ChunkPassed>(entity) &&
                position >= chunk.End + GeneratorConstants::TEARDOWN_BEHIND_DISTANCE) {
                QueueTeardown(entity, *generator.Queue);
            }
        }
        GameIntent& intent = EcsSingleton<GameIntent>(World()).Get();
        // Once true it stays true for this intent, even when new chunks come near that are not yet
        // spawned. From then on the loader staggers its work.
        intent.State.LevelReady = intent.State.LevelReady || IsLevelReady(generatorEntity, generator);
    }
}

// The range includes Begin but not End, so where one chunk ends at 30 and the next begins there, a
// player at 30 is in the second alone. The district's look is applied only on entering, not in
// every frame.
void GeneratorLifetimeSystem::UpdateActive(Entity entity, const Chunk& chunk, float position) {
    if (position < chunk.Begin || position >= chunk.End) {
        World().Del<ChunkActive>(entity);
    } else if (!World().Has<ChunkActive>(entity)) {
        const ThemeStack& theme = World().Get<ChunkLoaded>(entity).Theme;
        _shared->Run.CurrentDistrict = theme.Tag;
        GlobalShaderHelper look(World());
        look.UpdateDistrict(theme.Tag);
        look.BlendTo(DataTag::None, DistrictBlendSeconds);
        ThemeSkylines(World()).Activate(theme);
        World().Add<ChunkActive>(entity);
    }
}

void GeneratorLifetimeSystem::QueueTeardown(Entity entity, CommandQueue& queue) {
    for (const Entity node : EcsRelationship<GeneratedNodes>(World()).ChildrenOf(entity)) {
        const ChunkNode& part = World().Get<ChunkNode>(node);
        queue.Enqueue(DestroyChunkNodeCommand{World().Pack(node), part.Name, part.Kind});
    }
    queue.Enqueue(DestroyChunkCommand{World().Pack(entity), World().Get<ChunkLoaded>(entity).Chunk->Object().Name()});
    // Keeps Run from queueing the same teardown again in later frames.
    World().Add<ChunkPassed>(entity);
}

// Chunks still loading count as near but not as spawned, so they hold the level back; dropped ones
// are gone and do not. At least one chunk is required, or an empty track would pass. The queue
// must be empty too, because ChunkSpawned only says that a command was queued.
bool GeneratorLifetimeSystem::IsLevelReady(Entity generatorEntity, const Generator& generator) const {
    int near = 0;
    int spawned = 0;
    for (const Entity entity : _chunks.ChildrenOf(generatorEntity)) {
        if (World().Get<Chunk>(entity).Begin <= generator.PositionCurrent + GeneratorConstants::SPAWN_AHEAD_DISTANCE) {
            ++near;
            spawned += World().Has<ChunkSpawned>(entity) ? 1 : 0;
        }
    }
    return near >= 1 && near == spawned && generator.Queue->Empty();
}

} // namespace kestrel::run
