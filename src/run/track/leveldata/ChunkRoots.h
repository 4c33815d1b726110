#pragma once

#include "run/track/leveldata/BaseLevelData.h"

namespace kestrel::run {

/// The root of a chunk. Its end anchor is where the next one starts.
class IChunk {
public:
    virtual ~IChunk() = default;

    /// In the root's own space.
    [[nodiscard]] virtual Vec3 EndAnchorPosition() const = 0;
    [[nodiscard]] virtual Vec3 EndAnchorWorldPosition() const = 0;
};

/// The root of a piece of track.
class LevelChunkData final : public BaseLevelData, public IChunk {
public:
    KESTREL_FIELDS_AFTER(BaseLevelData, _endAnchor, _environmentFlags, _environmentSegments)

    [[nodiscard]] ChunkEnvironmentFlags EnvironmentFlags() const { return _environmentFlags; }
    /// Baked by the cook.
    [[nodiscard]] const std::vector<ChunkEnvironmentSegment>& EnvironmentSegments() const {
        return _environmentSegments;
    }
    /// Zero, with an error in the log, without an end anchor.
    [[nodiscard]] Vec3 EndAnchorPosition() const override;
    [[nodiscard]] Vec3 EndAnchorWorldPosition() const override { return _endAnchor->Position(); }

    void Spawn(const SpawnContext& ctx, SpawnState state) override;
    void Check() const override;

private:
    Ref<SceneObject> _endAnchor;
    ChunkEnvironmentFlags _environmentFlags = ChunkEnvironmentFlags::Default;
    std::vector<ChunkEnvironmentSegment> _environmentSegments;
};

/// The root of a piece of scenery.
class EnvironmentChunkData final : public BaseLevelData, public IChunk {
public:
    static constexpr float MinChunkLength = Levels::ChunkUnitLength;
    KESTREL_FIELDS_AFTER(BaseLevelData, _length)

    /// Units.
    [[nodiscard]] int Length() const { return _length; }
    [[nodiscard]] Vec3 EndAnchorPosition() const override;
    [[nodiscard]] Vec3 EndAnchorWorldPosition() const override { return Object().Position() + Reach(); }

private:
    [[nodiscard]] Vec3 Reach() const { return {0, 0, MinChunkLength * static_cast<float>(_length)}; }

    int _length = 1;
};

/// Keeps scenery away from a stretch of its chunk, from the start of the unit that it stands in.
class ChunkEnvironmentMarker final : public Component {
public:
    KESTREL_FIELDS(_length)

    [[nodiscard]] ChunkEnvironmentFlags Flags() const { return ChunkEnvironmentFlags::NoEnvironment; }
    [[nodiscard]] float BeginZ() const;
    [[nodiscard]] float EndZ() const { return BeginZ() + Levels::ChunkUnitLength * static_cast<float>(_length); }

private:
    int _length = 1; ///< Units.
};

} // namespace kestrel::run
