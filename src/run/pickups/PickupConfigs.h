#pragma once

#include "core/audio/AudioDataAsset.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/DataTags.h"
#include "run/pickups/MagnetShapes.h"

namespace kestrel::run {

struct PickupSpawn {
    float Weight = 0;
    DataTag Data;
    int MinDistanceBetween = 0; ///< Metres of track between two of this pickup.
    KESTREL_FIELDS(Weight, Data, MinDistanceBetween)
};

/// What the track's random pickup points choose from.
struct PickupSpawnConfig : Asset {
    static constexpr DataTag FallbackPickupTag = DataTags::Themed::PickupCoin;

    std::vector<PickupSpawn> PickupSpawns;
    KESTREL_FIELDS(PickupSpawns)
};

struct SecretStarPickUpConfig : Asset {
    int Multiplier = 1;
    KESTREL_FIELDS(Multiplier)
};

struct SecretStarData {
    std::string Name; ///< For whoever edits the list.
    DataTag Tag;
    std::string LocalizationKey;
    KESTREL_FIELDS(Name, Tag, LocalizationKey)
};

struct SecretStarConfig : Asset {
    std::vector<SecretStarData> SecretStars;
    KESTREL_FIELDS(SecretStars)

    /// "Unnamed" for a star that is not listed.
    [[nodiscard]] std::string GetName(DataTag tag) const;
};

struct CoinDoublerConfig : Asset {
    float Duration = 0;
    KESTREL_FIELDS(Duration)
};

struct CoinSackPickupConfig : Asset {
    int Count = 0;
    int CoinWorth = 0;
    DataTag ExplosionCoinTag;
    float ExplosionDistance = 0;
    float ExplosionDuration = 0;
    float ExplosionVariance = 0; ///< Each coin comes back this much later than the one before, give or take as much.
    Curve ExplosionCurve;        ///< Over the duration: the share of the way from the rider to the coin's target.
    engine::Bounds Bounds;       ///< Around the rider; targets stay inside.
    float YTargetOffset = 0;
    KESTREL_FIELDS(Count, CoinWorth, ExplosionCoinTag, ExplosionDistance, ExplosionDuration, ExplosionVariance,
                   ExplosionCurve, Bounds, YTargetOffset)
};

struct MagnetPickupConfig : Asset {
    Ref<SceneObject> InHandMagnet;
    DataTag AttachPoint;
    float Duration = 10;
    float Radius = 12;
    KESTREL_FIELDS(InHandMagnet, AttachPoint, Duration, Radius)
};

/// How the gift of a perk floats in. Offsets are from the rider.
struct MagnetizedPowerUpSpawnConfig : Asset {
    float MagnetizedSpeed = 0;
    float MotionDuration = 0;
    Vec3 StartPositionOffset;
    Vec3 EndPositionOffset;
    KESTREL_FIELDS(MagnetizedSpeed, MotionDuration, StartPositionOffset, EndPositionOffset)
};

struct BouncyShieldPickupConfig : Asset {
    float BounceHeight = 7;
    float SuperBounceHeight = 10;
    float Duration = 15;
    MagnetizeShapeTriangleCone MagnetShape;
    Color OverrideColor = Color::White;
    std::shared_ptr<AudioDataAsset> BurstAudio;
    Ref<SceneObject> BouncyShieldTemplate;
    KESTREL_FIELDS(BounceHeight, SuperBounceHeight, Duration, MagnetShape, OverrideColor, BurstAudio,
                   BouncyShieldTemplate)
};

} // namespace kestrel::run
