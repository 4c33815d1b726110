#pragma once

#include "run/track/leveldata/BaseLevelData.h"

// Level data that spawn their children several times. An empty child fails the spawn.
namespace kestrel::run {

/// In a row, `_offset` apart.
class RepeaterData final : public BaseLevelData {
public:
    KESTREL_FIELDS_AFTER(BaseLevelData, _repetitions, _offset)
    void Spawn(const SpawnContext& ctx, SpawnState state) override;

private:
    int _repetitions = 1;
    Vec3 _offset;
};

/// What both kinds of arc have. All are shares of the arc's length.
class ArcLevelData : public BaseLevelData {
public:
    KESTREL_FIELDS_AFTER(BaseLevelData, _startOffset, _endOffset, _offset)

protected:
    void SpawnChildrenAt(const SpawnContext& ctx, SpawnState state) const;

    float _startOffset = 0; ///< Left empty at the start.
    float _endOffset = 0;   ///< Left empty at the end.
    float _offset = 0;      ///< Moves the arc back: 0.5 puts its apex over this object.
};

/// Along the jump that the rider makes at this point of the track; the faster, the longer and the more.
class CurveLevelData final : public ArcLevelData {
public:
    KESTREL_FIELDS_AFTER(ArcLevelData, _repetitionsMin, _repetitionsMax, _apexHeight)
    void Spawn(const SpawnContext& ctx, SpawnState state) override;

private:
    int _repetitionsMin = 1;
    int _repetitionsMax = 1;
    float _apexHeight = 3;
};

/// Along a fixed parabola, at both ends of each of `_repetitions` steps.
class CurveFixedJumpData final : public ArcLevelData {
public:
    KESTREL_FIELDS_AFTER(ArcLevelData, _repetitions, _height, _distance)
    void Spawn(const SpawnContext& ctx, SpawnState state) override;

private:
    int _repetitions = 1;
    float _height = 3;
    float _distance = 3;
};

/// On a pickup: notes whether an arc placed it, and so whether it hangs in the air.
class CurvePickupData final : public BaseLevelData {
public:
    [[nodiscard]] bool IsInCurve() const { return _isInCurve; }
    void Spawn(const SpawnContext& ctx, SpawnState state) override;

private:
    bool _isInCurve = false;
};

} // namespace kestrel::run
