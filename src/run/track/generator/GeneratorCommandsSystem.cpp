/*
 * Carries out the queued work of each generator, a few commands a frame. A chunk starts with a
 * command that walks its template, which queues the instantiation of its parts; each instantiated
 * part becomes a node entity and queues its own spawning. Destruction takes the nodes first and
 * then the chunk. Commands name entities in packed form, because an entity may be gone by the time
 * its command is reached; such a command logs an error and the queue moves on. Each step returns a
 * metric, which the loop times and passes on.
 */
#include "run/track/generator/GeneratorCommandsSystem.h"

#include "core/ecs/EcsRelationship.h"
#include "core/features/DebugSettings.h"
#include "engine/base/TypeName.h"
#include "run/flow/SharedData.h"
#include "run/track/generator/ChunkNodes.h"

namespace kestrel::run {

namespace {

LogMetricDurationEvent Did(LogMetricOperation operation, LogMetricCategory category, std::string target) {
    return {.Category = category, .Operation = operation, .Target = std::move(target)};
}

LogMetricCategory AsCategory(ChunkKind kind) {
    return kind == ChunkKind::Logical ? LogMetricCategory::Level : LogMetricCategory::Environment;
}

// Uses the raw id and generation, so it also works for an entity that no longer unpacks.
std::string TextOf(PackedEntity packed) {
    return fmt::format("{}/{}", packed.Id, packed.Generation);
}

} // namespace

void CaptureMetric(SharedData& shared, LogMetricDurationEvent event) {
    if (shared.Debug->LevelGenerationCaptureEvents) {
        event.Frame = shared.Time.Frame;
        shared.Events.Push(std::move(event));
    }
}

// The level data must despawn while its object and the node entity still exist, so the entity goes
// last. A node without an instance only loses its entity.
void DestroyChunkNode(EcsWorld& world, Entity node) {
    if (const Ref<BaseLevelData> instance = world.Get<ChunkNode>(node).Instance) {
        instance->Despawn({world});
        Destroy(instance->Object());
    }
    world.DelEntity(node);
}

void DestroyGeneratedEntities(EcsWorld& world, Entity chunk) {
    for (const Entity entity : EcsRelationship<GeneratedEntities>(world).ChildrenOf(chunk)) {
        world.DelEntity(entity);
    }
}

void GeneratorCommandsSystem::Run(EcsSystems&) {
    // Each generator gets the whole budget, as its stopwatch starts inside the loop.
    const TimeSpan budget = TimeSpan::FromMilliseconds(DefaultFrameBudgetMilliseconds);
    for (const Entity entity : World().Filter<Generator>()) {
        const Generator& generator = World().Get<Generator>(entity);
        // The budget reads the game's clock, which under a driver stands still within a frame, so that what is built
        // in which frame repeats; the log reads the device's, so that it tells how long each command really took.
        const Stopwatch spent = Stopwatch::StartNew();
        // The time is checked only between commands, so a command that has started runs to its
        // end. With a budget of 3 ms and commands of 2 ms each, the second starts at 2 ms and the
        // loop stops at 4 ms. Commands queued by a command may still run in the same frame.
        while (spent.Elapsed() < budget && !generator.Queue->Empty()) {
            const Stopwatch took = Stopwatch::StartNewOnDevice();
            // The command is taken off the queue before it runs, so it can add new ones to the
            // queue meanwhile.
            LogMetricDurationEvent metric = std::visit([&](const auto& command) { return Execute(generator, command); },
                                                       *generator.Queue->Dequeue());
            // Commands leave Elapsed unset, since only this loop knows the full time.
            metric.Elapsed = took.Elapsed();
            CaptureMetric(*_shared, std::move(metric));
        }
    }
}

LogMetricDurationEvent GeneratorCommandsSystem::Execute(const Generator& generator,
                                                        const ProcessChunkCommand& command) {
    const auto entity = command.Chunk.Unpack(World());
    if (!entity) {
        _logger.Error("Failed unpacking chunk entity for processing");
        return {};
    }
    const Chunk& chunk = World().Get<Chunk>(*entity);
    const Ref<BaseLevelData> original = World().Get<ChunkLoaded>(*entity).Chunk;
    // Without a reference in the starting state, the root's own position is ignored and the chunk
    // begins exactly at Begin. For a Begin of 120, a part 10 m beyond the root lands at z 130. The
    // chunk's own randomizer makes the choices.
    ChunkNodeHelper::QueueInstantiate(original,
                                      {*generator.Queue, command.Chunk, *chunk.Rand, *generator.Database, _logger},
                                      {.Offset = {0, 0, chunk.Begin}});
    return Did(LogMetricOperation::ProcessChunk, LogMetricCategory::Level, original->Object().Name());
}

LogMetricDurationEvent GeneratorCommandsSystem::Execute(const Generator& generator,
                                                        const InstantiateChunkNodeCommand& command) {
    if (!command.Template) {
        _logger.Error("Failed instantiating chunk: " + command.Name);
        return {};
    }
    const auto chunk = command.Chunk.Unpack(World());
    if (!chunk) {
        _logger.Error("Failed unpacking chunk entity: " + command.Template->Object().Name());
        return {};
    }
    const Ref<BaseLevelData> copy = Instantiate(command.Template, generator.Root);
    SceneObject& object = copy->Object();
    object.SetLocalPosition(command.Position);
    object.SetLocalRotation({});
    // A negative x scale flips the part left to right about its own origin.
    object.SetLocalScale({command.Mirrored ? -1 : 1, 1, 1});
    object.SetName(command.Name);

    const ChunkKind kind = World().Get<Chunk>(*chunk).Kind;
    const Entity node = World().NewEntity();
    World().Add(node, ChunkNode{command.Name, kind, copy});
    // This link must exist before the node is processed, because UnpackNode finds the chunk
    // through it.
    EcsRelationship<GeneratedNodes>(World()).AddChild(*chunk, node);
    // Goes behind whatever is already queued. If the walk queued parts A and B, B is instantiated
    // before A spawns.
    generator.Queue->Enqueue(ProcessChunkNodeCommand{World().Pack(node)});
    return Did(LogMetricOperation::InstantiateChunk, AsCategory(kind), command.Name);
}

LogMetricDurationEvent GeneratorCommandsSystem::Execute(const Generator& generator,
                                                        const ProcessChunkNodeCommand& command) {
    const auto place = UnpackNode(command.Node, "Failed unpacking chunk node: ");
    if (!place) {
        return {};
    }
    const ChunkNode& node = World().Get<ChunkNode>(place->Node);
    Spawn(generator, *place, node.Name, [&](const SpawnContext& context) { node.Instance->Spawn(context, {}); });
    return Did(LogMetricOperation::ProcessChunk, AsCategory(node.Kind), node.Name);
}

LogMetricDurationEvent GeneratorCommandsSystem::Execute(const Generator& generator,
                                                        const ProcessDeferredSpawnCommand& command) {
    // The node may have been destroyed since the spawn was deferred; then nothing is spawned, and
    // the metric is returned all the same.
    if (const auto place = UnpackNode(command.Node, "Failed unpacking chunk node: ")) {
        Spawn(generator, *place, command.Name,
              [&](const SpawnContext& context) { command.Instance->SpawnDeferred(context, command.State); });
    }
    return Did(LogMetricOperation::ProcessDeferred, LogMetricCategory::Objects, command.Name);
}

LogMetricDurationEvent GeneratorCommandsSystem::Execute(const Generator&, const DestroyChunkNodeCommand& command) {
    if (const auto place = UnpackNode(command.Node, "Failed unpacking chunk node for destroy: ")) {
        DestroyChunkNode(World(), place->Node);
    }
    // Kind and name come from the command, as the node that held them no longer exists here.
    return Did(LogMetricOperation::DestroyChunk, AsCategory(command.Kind), command.Name);
}

LogMetricDurationEvent GeneratorCommandsSystem::Execute(const Generator&, const DestroyChunkCommand& command) {
    if (const auto chunk = command.Chunk.Unpack(World())) {
        // The nodes' own destroy commands should have run by now. Leftover nodes are reported, but
        // the chunk is still marked as destroyed.
        if (const int nodes = EcsRelationship<GeneratedNodes>(World()).ChildCountOf(*chunk); nodes > 0) {
            _logger.ErrorFormat("Chunk is being destroy while children still exist: {0} {1}", TextOf(command.Chunk),
                                nodes);
        }
        DestroyGeneratedEntities(World(), *chunk);
        // Only marks the chunk; its entity is not deleted here.
        World().Add<ChunkDestroyed>(*chunk);
    } else {
        _logger.Error("Failed unpacking chunk for destroy: " + TextOf(command.Chunk));
    }
    return Did(LogMetricOperation::DestroyChunk, LogMetricCategory::Level, command.Name);
}

// Gives nothing, after logging, when the node is gone or belongs to no chunk. Callers need both,
// since spawning reads the chunk's randomizer, environment and theme.
std::optional<GeneratorCommandsSystem::NodeInChunk>
GeneratorCommandsSystem::UnpackNode(PackedEntity packed, std::string_view failure) const {
    const auto node = packed.Unpack(World());
    if (!node) {
        _logger.Error(std::string(failure) + TextOf(packed));
        return std::nullopt;
    }
    const auto chunk = EcsRelationship<GeneratedNodes>(World()).ParentOf(*node);
    if (!chunk) {
        _logger.Error("Failed unpacking getting chunk from node: " + TextOf(packed));
        return std::nullopt;
    }
    return NodeInChunk{*node, *chunk};
}

// Builds the context from the generator and the node's chunk, which must have its ChunkLoaded. The
// context is a temporary that ends with the call, so `spawn` must not keep a reference to it.
void GeneratorCommandsSystem::Spawn(const Generator& generator, NodeInChunk place, const std::string& name,
                                    const std::function<void(const SpawnContext&)>& spawn) {
    // One part that fails must not stop the rest of the queue. Whatever it spawned before throwing
    // is not undone here.
    try {
        const Chunk& chunk = World().Get<Chunk>(place.Chunk);
        spawn({
            .World = World(),
            .Shared = &*_shared,
            .Movement = generator.Movement.get(),
            .Spawns = generator.Pickups.get(),
            .Spawner = generator.Layers->SpawnerFor(World().Get<ChunkLoaded>(place.Chunk).Theme),
            .Queue = generator.Queue.get(),
            .Databases = generator.Database.get(),
            .Randomizer = chunk.Rand,
            .Environment = chunk.Environment,
            .Node = World().Pack(place.Node),
        });
    } catch (const std::exception& error) {
        _logger.ErrorFormat("Encountered and error while spawning {0}: {1}\n{2}", name, TypeName(typeid(error)), error);
        _logger.Exception(error);
    }
}

} // namespace kestrel::run
