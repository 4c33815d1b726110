#pragma once

#include "engine/base/Enum.h"
#include "engine/base/Math.h"

namespace kestrel::run {

/// The track's unit of length, in which scenery is laid.
struct Levels {
    static constexpr float ChunkUnitLength = 30;
    static constexpr float ChunkUnitLengthInverse = 0.033333335f;

    [[nodiscard]] static constexpr float UnitLengthOf(float distance) { return distance * ChunkUnitLengthInverse; }
    [[nodiscard]] static int FlooredUnitLengthOf(float distance) { return FloorToInt(UnitLengthOf(distance)); }
};

/// What surrounds a chunk. It picks the scenery and sets the rider's height cap.
enum class ChunkEnvironmentFlags {
    Default = 1,
    NoVerticalEnvironment = 2,
    NoHorizontalEnvironment = 4,
    NoEnvironment = 8,
    Transition = 16,
    Special = 32,
    Water = 64,
    Breather = 128,
};
BOOST_DESCRIBE_ENUM(ChunkEnvironmentFlags, Default, NoVerticalEnvironment, NoHorizontalEnvironment, NoEnvironment,
                    Transition, Special, Water, Breather)
KESTREL_FLAGS(ChunkEnvironmentFlags)

class LevelChunkData;

/// A stretch of a chunk, in units from its start, that has scenery or none.
struct ChunkEnvironmentSegment {
    ChunkEnvironmentFlags Flags{};
    int Begin = 0;
    int End = 0; ///< Excluded.
    KESTREL_FIELDS(Flags, Begin, End)

    [[nodiscard]] int Length() const { return End - Begin; }
    bool operator==(const ChunkEnvironmentSegment&) const = default;

    /// Scenery all along.
    [[nodiscard]] static ChunkEnvironmentSegment MakeFallback(float chunkLength) {
        return {ChunkEnvironmentFlags::Default, 0, Levels::FlooredUnitLengthOf(chunkLength)};
    }
    [[nodiscard]] static ChunkEnvironmentSegment MakeFallabackFromLevelChunk(const LevelChunkData& chunk);
    /// Scenery everywhere but under the chunk's ChunkEnvironmentMarkers.
    [[nodiscard]] static std::vector<ChunkEnvironmentSegment> MakeFromLevelChunk(const LevelChunkData& chunk);
};

} // namespace kestrel::run
