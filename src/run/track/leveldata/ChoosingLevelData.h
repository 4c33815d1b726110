#pragma once

#include "run/track/leveldata/BaseLevelData.h"

// Level data that decide whether, which and where.
namespace kestrel::run {

/// Mirrors its object across the track when the draw is below `_probability`.
class MirrorData final : public BaseLevelData {
public:
    KESTREL_FIELDS_AFTER(BaseLevelData, _probability)
    void Spawn(const SpawnContext& ctx, SpawnState state) override;

private:
    float _probability = 0.5f;
};

class ProbabilityData final : public BaseLevelData {
public:
    KESTREL_FIELDS_AFTER(BaseLevelData, _probablity)
    void Spawn(const SpawnContext& ctx, SpawnState state) override;

private:
    float _probablity = 1;
};

/// Is left out of chunks that have one of the flags; with `_flipLogic`, of those that have none.
class EnvironmentChunkFlagsToggleData final : public BaseLevelData {
public:
    KESTREL_FIELDS_AFTER(BaseLevelData, _skipEnvironmentFlags, _flipLogic)

    [[nodiscard]] bool Evaluate(const SpawnContext& ctx) const {
        return HasAnyFlag(_skipEnvironmentFlags, ctx.Environment) == _flipLogic;
    }
    void Spawn(const SpawnContext& ctx, SpawnState state) override;

private:
    ChunkEnvironmentFlags _skipEnvironmentFlags = ChunkEnvironmentFlags::Default;
    bool _flipLogic = false;
};

/// Draws from a list that it shares, for the life of the generator, with all that have its id.
/// Without an id in the template, those are the copies of this very component.
class SharedDrawLevelData : public BaseLevelData {
public:
    KESTREL_FIELDS_AFTER(BaseLevelData, _noRepeat, _id)
    void OnFieldsRead() override;

protected:
    template <class Lists, class Entries>
    int Draw(Lists& lists, const SpawnContext& ctx, const Entries& entries) const;

private:
    bool _noRepeat = false;
    int _id = 0;
};

/// Moves its object sideways by one of `_lanes`.
class RandomLaneData final : public SharedDrawLevelData {
public:
    KESTREL_FIELDS_AFTER(SharedDrawLevelData, _lanes)
    void Spawn(const SpawnContext& ctx, SpawnState state) override;

private:
    std::vector<int> _lanes;
    std::optional<Vec3> _cachedLocalPosition;
};

/// Spawns one of its weighted children, and all its other children.
class SelectorData final : public SharedDrawLevelData {
public:
    struct SelectorChildren {
        Ref<BaseLevelData> Data;
        float Weight = 1;
        KESTREL_FIELDS(Data, Weight)
    };
    KESTREL_FIELDS_AFTER(SharedDrawLevelData, _weightedChildren)

    void Spawn(const SpawnContext& ctx, SpawnState state) override;
    void Despawn(const DespawnContext& ctx) override;

private:
    void SpawnChild(const Ref<BaseLevelData>& child, const SpawnContext& ctx, SpawnState state);

    std::vector<SelectorChildren> _weightedChildren;
    std::vector<Ref<BaseLevelData>> _spawned; ///< Since the last despawn; a repeater may select several.
};

/// Gives each child a turn, counted by its tag across the whole track; coins get several in a row.
class DataTagCountedSelectorData final : public BaseLevelData {
public:
    KESTREL_FIELDS_AFTER(BaseLevelData, _childrenTags)

    void Spawn(const SpawnContext& ctx, SpawnState state) override;
    void Despawn(const DespawnContext& ctx) override;
    void Check() const override;

private:
    [[nodiscard]] std::size_t Choose(const SpawnContext& ctx, float z) const;

    std::vector<DataTag> _childrenTags; ///< One for each child.
    std::optional<std::size_t> _spawnIndex;
};

/// Below a repeater, makes a train of one variant: its head first, then its tails.
class TrainSelectorData final : public BaseLevelData {
public:
    struct Variant {
        Ref<BaseLevelData> Head;
        Ref<BaseLevelData> Tail;
        KESTREL_FIELDS(Head, Tail)
    };
    KESTREL_FIELDS_AFTER(BaseLevelData, _variants)

    void Spawn(const SpawnContext& ctx, SpawnState state) override;

private:
    std::vector<Variant> _variants;
};

} // namespace kestrel::run
