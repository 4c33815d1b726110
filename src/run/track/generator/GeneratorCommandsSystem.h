#pragma once

#include "core/logging/Log.h"
#include "engine/base/Clock.h"
#include "run/track/generator/CommandQueue.h"

namespace kestrel::run {

enum class LogMetricCategory { Unknown, Level, Environment, Objects };
BOOST_DESCRIBE_ENUM(LogMetricCategory, Unknown, Level, Environment, Objects)

enum class LogMetricOperation { Unknown, InstantiateChunk, DestroyChunk, ProcessChunk, ProcessDeferred, Release };
BOOST_DESCRIBE_ENUM(LogMetricOperation, Unknown, InstantiateChunk, DestroyChunk, ProcessChunk, ProcessDeferred, Release)

/// A frame event: how long one step of the generator took.
struct LogMetricDurationEvent {
    LogMetricCategory Category = LogMetricCategory::Unknown;
    LogMetricOperation Operation = LogMetricOperation::Unknown;
    TimeSpan Elapsed;
    std::string Target;
    int Frame = 0;
};

/// Pushes the event for this frame, but only while the debug settings capture such events.
void CaptureMetric(SharedData& shared, LogMetricDurationEvent event);

/// Despawns the node's level data, and destroys its object and its entity.
void DestroyChunkNode(EcsWorld& world, Entity node);
/// Deletes the pooled entities that belong to the chunk.
void DestroyGeneratedEntities(EcsWorld& world, Entity chunk);

/// Works off each generator's commands within a budget, but at least one a frame.
class GeneratorCommandsSystem final : public IEcsRunSystem {
public:
    static constexpr int DefaultFrameBudgetMilliseconds = 3;

    explicit GeneratorCommandsSystem(Log logger) : _logger(std::move(logger)) {}

    void Run(EcsSystems& systems) override;

private:
    struct NodeInChunk {
        Entity Node;
        Entity Chunk;
    };

    /// Each says what it did, for the metrics.
    LogMetricDurationEvent Execute(const Generator& generator, const ProcessChunkCommand& command);
    LogMetricDurationEvent Execute(const Generator& generator, const InstantiateChunkNodeCommand& command);
    LogMetricDurationEvent Execute(const Generator& generator, const ProcessChunkNodeCommand& command);
    LogMetricDurationEvent Execute(const Generator& generator, const ProcessDeferredSpawnCommand& command);
    LogMetricDurationEvent Execute(const Generator& generator, const DestroyChunkNodeCommand& command);
    LogMetricDurationEvent Execute(const Generator& generator, const DestroyChunkCommand& command);

    std::optional<NodeInChunk> UnpackNode(PackedEntity packed, std::string_view failure) const;
    /// Logs what `spawn` throws.
    void Spawn(const Generator& generator, NodeInChunk place, const std::string& name,
               const std::function<void(const SpawnContext&)>& spawn);

    EcsShared<SharedData> _shared{this};
    Log _logger;
};

} // namespace kestrel::run
