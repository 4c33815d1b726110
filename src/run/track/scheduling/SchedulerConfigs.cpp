#include "run/track/scheduling/SchedulerConfigs.h"

#include "run/track/generator/ChunkLoaders.h"

namespace kestrel::run {
namespace {

/// Throws, naming the entry, for the first chunk that the track could not load as a chunk.
void RequireChunks(std::size_t count, auto chunkAt) {
    for (std::size_t index = 0; index < count; ++index) {
        try {
            ChunkLoader::Require(chunkAt(index).Reference);
        } catch (const std::exception& error) {
            throw ContentException(fmt::format("chunks[{}]: {}", index, error.what()));
        }
    }
}

} // namespace

void SchedulerChunksetSequentialConfig::Check() const {
    RequireChunks(Chunks.size(), [&](std::size_t index) -> const SchedulerChunkDescription& { return Chunks[index]; });
}

void SchedulerChunksetWeightedConfig::Check() const {
    RequireChunks(Chunks.size(),
                  [&](std::size_t index) -> const SchedulerChunkDescription& { return Chunks[index].Desc; });
}

} // namespace kestrel::run
