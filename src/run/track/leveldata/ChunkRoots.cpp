/*
 * Measures chunks and divides a track chunk into runs of whole units that either allow scenery or
 * keep it away. The end anchor's z in the chunk's own space is the length that both the check and
 * the division use.
 */
#include "run/track/leveldata/ChunkRoots.h"

#include "engine/base/EngineLog.h"
#include "engine/base/StableSort.h"

namespace kestrel::run {

Vec3 LevelChunkData::EndAnchorPosition() const {
    if (!_endAnchor) {
        EngineLog::Error({}, "Missing end anchor for " + Object().Name() + "!");
        return {};
    }
    return Object().InverseTransformPoint(EndAnchorWorldPosition());
}

void LevelChunkData::Spawn(const SpawnContext& ctx, SpawnState state) {
    BaseLevelData::Spawn(ctx, state.WithOffset({}));
}

void LevelChunkData::Check() const {
    const float length = _endAnchor ? EndAnchorPosition().z : 0;
    // A missing anchor counts as length 0 and fails here, without the error that EndAnchorPosition
    // would log.
    if (length <= 0 || std::fmod(length, Levels::ChunkUnitLength) != 0) {
        throw ContentException(fmt::format("the end anchor must lie a multiple of 30 m ahead, not {}", length));
    }
}

Vec3 EnvironmentChunkData::EndAnchorPosition() const {
    return Object().InverseTransformPoint(Object().LocalPosition() + Reach());
}

float ChunkEnvironmentMarker::BeginZ() const {
    return std::floor(Object().Position().z / Levels::ChunkUnitLength) * Levels::ChunkUnitLength;
}

ChunkEnvironmentSegment ChunkEnvironmentSegment::MakeFallabackFromLevelChunk(const LevelChunkData& chunk) {
    return MakeFallback(chunk.EndAnchorPosition().z);
}

std::vector<ChunkEnvironmentSegment> ChunkEnvironmentSegment::MakeFromLevelChunk(const LevelChunkData& chunk) {
    std::vector<ChunkEnvironmentSegment> segments;
    int cursor = 0;
    // Gives the units from the cursor up to `z` these flags; a `z` at or before the cursor adds
    // nothing. Equal flags lengthen the last segment, so segments have no gaps and are never
    // empty.
    const auto extendTo = [&](float z, ChunkEnvironmentFlags flags) {
        const int end = Levels::FlooredUnitLengthOf(z);
        if (end <= cursor) {
            return;
        }
        if (segments.empty() || segments.back().Flags != flags) {
            segments.push_back({flags, cursor});
        }
        segments.back().End = cursor = end;
    };
    auto markers = chunk.Object().GetComponentsInChildren<ChunkEnvironmentMarker>(true);
    // The cursor only moves forward, so markers must come in order of their start. In units,
    // markers over 1-3 and 2-4 in a chunk of 6 give Default 0-1, NoEnvironment 1-4, Default 4-6.
    StableSort(markers, [](const auto& marker) { return marker->BeginZ(); });
    for (const auto& marker : markers) {
        extendTo(marker->BeginZ(), ChunkEnvironmentFlags::Default);
        extendTo(marker->EndZ(), marker->Flags());
    }
    extendTo(chunk.EndAnchorPosition().z, ChunkEnvironmentFlags::Default);
    return segments;
}

} // namespace kestrel::run
