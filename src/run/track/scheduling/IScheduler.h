#pragma once

#include "engine/assets/ContentUse.h"
#include "engine/base/Exception.h"
#include "run/track/ChunkEnvironment.h"
#include "run/track/themes/ThemeStack.h"

#include <optional>
#include <span>

namespace kestrel::run {

KESTREL_EXCEPTION(SchedulerException, Exception);

/// The address of a template with level data on its root.
using ChunkReference = AssetRef;
using LevelChunkReference = ChunkReference;
using EnvironmentChunkReference = ChunkReference;

/// Absent segments mean scenery all along; an empty list means none.
using ChunkEnvironmentSegments = std::optional<std::vector<ChunkEnvironmentSegment>>;

/// What a scheduler must know of a chunk without loading it. The cook bakes it from the chunk's template.
struct SchedulerChunkDescription {
    LevelChunkReference Reference;
    std::string Name;
    float Length = 0;
    ChunkEnvironmentFlags Environment{};
    ChunkEnvironmentSegments Segments;
    KESTREL_FIELDS(Reference, Name, Length, Environment, Segments)

    bool operator==(const SchedulerChunkDescription&) const = default;
};

struct SchedulerChunk {
    ThemeStackReferences ThemeRefs;
    LevelChunkReference ChunkRef;
    ChunkEnvironmentFlags EnvironmentFlags{};
    ChunkEnvironmentSegments EnvironmentSegments;
    float Length = 0;
    int Seed = 0;       ///< Of every random choice inside the chunk.
    ContentTrail Named; ///< The content that named the chunk: its set.

    [[nodiscard]] static SchedulerChunk From(ThemeStackReferences theme, const SchedulerChunkDescription& chunk,
                                             int seed, ContentTrail named) {
        return {std::move(theme), chunk.Reference, chunk.Environment, chunk.Segments, chunk.Length, seed,
                std::move(named)};
    }
};

/// Decides which chunk of track comes next.
class IScheduler {
public:
    virtual ~IScheduler() = default;

    virtual SchedulerChunk Next() = 0;
    /// The districts whose chunks it may come to, so that their themes can be loaded before the first is reached. The
    /// same for the whole life of the scheduler.
    [[nodiscard]] virtual std::vector<ThemeStackReferences> Districts() const { return {}; }
    /// Appends a report of its state in rich text.
    virtual void RenderDebug(std::string& text) const = 0;
};

struct EnvironmentQuery {
    ThemeStackReferences ThemeRefs;
    float Length = 0;
    ChunkEnvironmentFlags Flags{};
    ChunkEnvironmentSegments Segments;
};

/// A piece of scenery, or a gap in it.
struct EnvironmentChunk {
    bool IsEmpty = true;
    float Length = 0;
    EnvironmentChunkReference Reference;
    int Seed = 0;
    ContentTrail Named; ///< The content that named the piece: its theme.
};

/// Decides which scenery stands beside a chunk.
class IEnvironment {
public:
    virtual ~IEnvironment() = default;

    /// The pieces from the chunk's start, end to end. Valid until the next query.
    virtual std::span<const EnvironmentChunk> Query(const EnvironmentQuery& query) = 0;
};

} // namespace kestrel::run
