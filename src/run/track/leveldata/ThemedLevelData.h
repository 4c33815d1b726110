#pragma once

#include "run/track/leveldata/BaseLevelData.h"

// Level data that place objects from the district's theme. A tag that the theme lacks is a warning.
namespace kestrel::run {

/// Names a themed object, which it places below its own in a deferred spawn.
class ThemedLevelData : public BaseLevelData, public IDeferredSpawn {
public:
    KESTREL_FIELDS_AFTER(BaseLevelData, _dataTag, _preserveTemplateScale)

    /// None when the choice is left to chance.
    [[nodiscard]] DataTag Tag() const { return _dataTag; }
    void Spawn(const SpawnContext& ctx, SpawnState state) override { Defer(*this, ctx, state); }
    void Despawn(const DespawnContext& ctx) override;

protected:
    /// Takes the object from its pool and moves it to the state's offset. Empty, with a warning, when there is none.
    [[nodiscard]] ThemedInstance Place(DataTag tag, std::string_view kind, const SpawnContext& ctx,
                                       SpawnState state) const;

    std::vector<ThemedInstance> _instances;

private:
    DataTag _dataTag;
    bool _preserveTemplateScale = false; ///< Lets the object be mirrored with its chunk.
};

class ThemedSpawn final : public ThemedLevelData {
public:
    KESTREL_FIELDS_AFTER(ThemedLevelData, _spawnedName, _preserveSpawnerRotation)
    void SpawnDeferred(const SpawnContext& ctx, SpawnState state) override;

private:
    std::string _spawnedName;
    bool _preserveSpawnerRotation = false;
};

/// Also converts the object to an entity, whose deletion hands the object back to its pool.
class EntityThemedSpawnData : public ThemedLevelData {
public:
    void SpawnDeferred(const SpawnContext& ctx, SpawnState state) override { SpawnFromDataTag(Tag(), ctx, state); }
    void Despawn(const DespawnContext& ctx) override;

protected:
    void SpawnFromDataTag(DataTag tag, const SpawnContext& ctx, SpawnState state);

private:
    std::vector<std::pair<PackedEntity, Ref<SceneObject>>> _instancesEntities;
};

/// Places its pickup at once. Without a tag it draws one that has not been seen for long enough, or else a coin.
class PickupSpawnData final : public EntityThemedSpawnData {
public:
    void Spawn(const SpawnContext& ctx, SpawnState state) override;
};

/// Places things to bounce off, each where the flight from the last one ends at the rider's speed, and pickups along
/// the flights. They belong to the chunk.
class BounceSequenceLevelData final : public BaseLevelData, public IDeferredSpawn {
public:
    struct BounceStep {
        float CurveT = 0; ///< Seconds of flight.
        int Lane = 0;
        float BounceHeight = 0;
        DataTag BounceObjectTag;
        int BonusScore = 0;
        DataTag PickupTag;
        int PickupRepeats = 0;
        float PickupCurveTStart = 0;
        KESTREL_FIELDS(CurveT, Lane, BounceHeight, BounceObjectTag, BonusScore, PickupTag, PickupRepeats,
                       PickupCurveTStart)
    };
    KESTREL_FIELDS_AFTER(BaseLevelData, _initPlayerJumpT, _playerJumpHeight, _bounceSteps)

    void Spawn(const SpawnContext& ctx, SpawnState state) override { Defer(*this, ctx, state); }
    void SpawnDeferred(const SpawnContext& ctx, SpawnState state) override;

private:
    float _initPlayerJumpT = 1; ///< Seconds from a jump at this object to the first bounce.
    float _playerJumpHeight = 3;
    std::vector<BounceStep> _bounceSteps;
};

} // namespace kestrel::run
