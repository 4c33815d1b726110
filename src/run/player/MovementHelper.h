#pragma once

#include "engine/ecs/Ecs.h"
#include "run/player/MovementComponents.h"

namespace kestrel::run {

struct PlayerMovementConfig;

/// Asks and changes what the rider is doing: `MovementHelper _movement{this};`, or made from the default world.
/// A transition only edits components. The plain ones expect that their `Can...` question was asked first; the forced
/// ones clear whatever would contradict them.
class MovementHelper : public EcsWorldHandle<MovementHelper> {
public:
    using EcsWorldHandle::EcsWorldHandle;

    [[nodiscard]] bool IsOnWater(Entity entity) const;
    [[nodiscard]] bool IsGrounded(Entity entity) const;
    [[nodiscard]] bool IsForgivenGrounded(Entity entity, float coyoteDuration) const;

    [[nodiscard]] bool IsDying(Entity entity) const;
    [[nodiscard]] bool IsRevivng(Entity entity) const;
    [[nodiscard]] bool IsDead(Entity entity) const;
    void ForceTransitionToDying(Entity entity, const HitData& hit, bool recoverable, DeathReason deathReason) const;
    /// A death that no rewind can undo.
    void QuitRun(Entity entity, const HitData& hit, bool recoverable, DeathReason deathReason) const;

    [[nodiscard]] bool IsChangingLane(Entity entity) const;
    /// A change under way can only be turned back, and a forced one not at all.
    [[nodiscard]] bool CanChangeLane(Entity entity, Lanes::Direction direction) const;
    void TransitionLaneChange(Entity entity, Lanes::Direction direction) const;
    /// Ignores a lane outside the track.
    void ForceTransitionToLane(Entity entity, int targetLane) const;

    [[nodiscard]] bool IsStumbling(Entity entity) const;

    [[nodiscard]] bool IsJumping(Entity entity) const;
    [[nodiscard]] bool CanJump(Entity entity, float coyoteDuration) const;
    void TransitionJump(Entity entity, float velocity) const;
    void ForceTransitionJump(Entity entity, float velocity) const;

    [[nodiscard]] bool IsStomping(Entity entity) const;
    void ForceTransitionStomp(Entity entity, float duration) const;

    [[nodiscard]] bool IsRolling(Entity entity) const;
    [[nodiscard]] bool CanRoll(Entity entity) const;
    void TransitionRoll(Entity entity, float duration) const;
    void ForceTransitionRoll(Entity entity, float duration) const;

    [[nodiscard]] bool IsDiving(Entity entity) const;
    [[nodiscard]] bool CanDive(Entity entity) const;
    void TransitionDive(Entity entity, float velocity) const;

    [[nodiscard]] bool IsCurving(Entity entity) const;
    [[nodiscard]] bool IsCurveCompleted(Entity entity) const;
    /// An arc from where the rider is to `endZ + distance`.
    void ForceTransitionCurve(Entity entity, float endZ, float height, float distance, bool isHalfArc) const;

    [[nodiscard]] bool IsRewinding(Entity entity) const;
    [[nodiscard]] bool CanRewind(Entity entity) const;
    /// Needs a checkpoint.
    void ForceTransitionRewind(Entity entity, float speed) const;

    /// These two act only on a rider with a `PlayerHeightCap`.
    void SetHeightCap(Entity entity, ChunkEnvironmentFlags flags, const PlayerMovementConfig& config) const;
    /// True when `height` was lowered.
    bool CapHeight(Entity entity, float& height) const;

    [[nodiscard]] bool CanTrick(Entity entity) const;
    [[nodiscard]] bool IsTricking(Entity entity) const;
    void TransitionTrick(Entity entity, float duration) const;
};

struct PlayerHelper {
    /// Nothing without a player; zero for one that is not running.
    [[nodiscard]] static std::optional<Speed> GetPlayerSpeed(EcsWorld& world);
};

} // namespace kestrel::run
