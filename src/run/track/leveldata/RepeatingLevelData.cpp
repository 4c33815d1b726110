/*
 * Spawns the same children at several offsets: in a straight row, along the rider's jump at the
 * local speed, or along a fixed parabola. Computed places are added to the incoming offset, so
 * repeaters and arcs can be nested.
 */
#include "run/track/leveldata/RepeatingLevelData.h"

#include "core/random/Randomizer.h"
#include "run/player/JumpUtils.h"
#include "run/player/MovementUtils.h"
#include "run/player/PlayerMovementConfig.h"

#include <climits>

namespace kestrel::run {

void RepeaterData::Spawn(const SpawnContext& ctx, SpawnState state) {
    Object().SetActive(true);
    // One id for the whole row, never 0; the index tells its copies apart. Each child finishes its
    // row before the next begins: A and B with 2 repetitions spawn as A0, A1, B0, B1.
    const int id = ctx.Randomizer->Range(1, INT_MAX - 1);
    for (const Ref<BaseLevelData>& child : Children()) {
        for (int index = 0; index < _repetitions; ++index) {
            child->Spawn(ctx, {state.Offset + _offset * static_cast<float>(index), id, index});
        }
    }
}

void ArcLevelData::SpawnChildrenAt(const SpawnContext& ctx, SpawnState state) const {
    for (const Ref<BaseLevelData>& child : Children()) {
        child->Spawn(ctx, state);
    }
}

void CurveLevelData::Spawn(const SpawnContext& ctx, SpawnState state) {
    Object().SetActive(true);
    const PlayerMovementConfig& movement = *ctx.Movement;
    const float speed = MovementUtils::GetVelocityAt(TrackZ(state), movement);
    const float duration = JumpUtils::JumpTime(_apexHeight, movement.Gravity);
    const float length = speed * duration;
    const float pace = InverseLerp(movement.SpeedStart, movement.SpeedEnd, speed);
    // Truncated, so the maximum needs full pace: 2 to 5 at pace 0.5 is 3.5, thus 3 copies.
    const int count = TruncateToInt(Lerp(_repetitionsMin, _repetitionsMax, pace));
    for (int index = 0; index < count; ++index) {
        // A lone copy goes to the middle, which also avoids a division by zero. Three copies with
        // start and end offsets of 0.1 get the shares 0.1, 0.5 and 0.9.
        const float place = count == 1 ? 0.5f : static_cast<float>(index) / static_cast<float>(count - 1);
        const float share = _startOffset + place * (1 - _startOffset - _endOffset);
        const float height = JumpUtils::EvaluateJump(movement.Gravity, duration, duration * share);
        SpawnChildrenAt(ctx, state.WithOffset(state.Offset + Vec3(0, height, length * (share - _offset))));
    }
}

void CurveFixedJumpData::Spawn(const SpawnContext& ctx, SpawnState state) {
    Object().SetActive(true);
    const float start = _distance * _startOffset;
    // A distance of 10, start and end offsets of 0.1 and 4 repetitions give steps of 2 and five
    // places: 1, 3, 5, 7, 9. With 0 repetitions one copy stands at the start.
    const float step = (_distance - start - _distance * _endOffset) / static_cast<float>(std::max(_repetitions, 1));
    for (int index = 0; index <= _repetitions; ++index) {
        const float z = start + step * static_cast<float>(index);
        const float height = JumpCurve::GetHeightAtPoint(z, _distance, _height);
        SpawnChildrenAt(ctx, state.WithOffset(state.Offset + Vec3(0, height, z - _offset * _distance)));
    }
}

void CurvePickupData::Spawn(const SpawnContext& ctx, SpawnState state) {
    BaseLevelData::Spawn(ctx, state);
    // Looks from the parent up, so an arc on this object itself does not count.
    _isInCurve = Object().Parent() && Object().Parent()->GetComponentInParent<ArcLevelData>();
}

} // namespace kestrel::run
