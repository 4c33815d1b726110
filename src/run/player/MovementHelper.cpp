/*
 * Keeps the rider's movement states consistent by adding and removing components on one entity.
 * Callers ask a Can question, then call the matching transition, which removes the states it
 * replaces and stores the new one with a fresh Duration. Forced transitions skip the question and
 * so clear more states first. Death and rewind start by stripping every motion. Nothing here moves
 * the rider: velocities, arcs and destinations are only written down as component data.
 */
#include "run/player/MovementHelper.h"

#include "run/boards/BoardComponents.h"
#include "run/player/PlayerMovementConfig.h"
#include "run/track/ChunkEnvironment.h"

namespace kestrel::run {

namespace {

template <class... States>
bool HasAny(EcsWorld& world, Entity entity) {
    return (world.Has<States>(entity) || ...);
}

template <class... States>
void Remove(EcsWorld& world, Entity entity) {
    (world.Del<States>(entity), ...);
}

// The lane change, Dying and Reviving are not motions and survive this.
void RemoveEveryMotion(EcsWorld& world, Entity entity) {
    Remove<Jumping, Rolling, Diving, Stomping, Curving, Rewinding, Stumbling, Tricking>(world, entity);
}

// While moving Right only Left passes, and while a forced change runs nothing does. None is
// refused even at rest.
bool AcceptsChange(const PlayerLaneComponent& lane, Lanes::Direction direction) {
    return direction != Lanes::Direction::None &&
           (!lane.IsMoving || (!lane.IsForced && direction == Lanes::Opposite(lane.Direction)));
}

} // namespace

bool MovementHelper::IsOnWater(Entity entity) const {
    return World().Get<Character>(entity).GroundLayer == GroundLayers::Water;
}

bool MovementHelper::IsGrounded(Entity entity) const {
    return World().Get<Character>(entity).IsGrounded;
}

bool MovementHelper::IsForgivenGrounded(Entity entity, float coyoteDuration) const {
    // The airborne time counts as grounded up to and including `coyoteDuration`, so a jump pressed
    // just after leaving an edge still works.
    return IsGrounded(entity) || World().Get<Character>(entity).AirborneDuration <= coyoteDuration;
}

bool MovementHelper::IsDying(Entity entity) const {
    return World().Has<Dying>(entity);
}

bool MovementHelper::IsRevivng(Entity entity) const {
    return World().Has<Reviving>(entity);
}

bool MovementHelper::IsDead(Entity entity) const {
    // Dying alone is not death: the transition below leaves Died false until it is set separately.
    return World().GetOrFallback<Dying>(entity).Died;
}

void MovementHelper::ForceTransitionToDying(Entity entity, const HitData& hit, bool recoverable,
                                            DeathReason deathReason) const {
    RemoveEveryMotion(World(), entity);
    // Assigns the whole component, so a second call restarts Duration and clears Died.
    World().GetOrAdd<Dying>(entity) = {.Recoverable = recoverable, .Hit = hit, .DeathReason = deathReason};
}

void MovementHelper::QuitRun(Entity entity, const HitData& hit, bool recoverable, DeathReason deathReason) const {
    ForceTransitionToDying(entity, hit, recoverable, deathReason);
    // CanRewind demands both of these, so removing them makes it answer false.
    Remove<RewindEnabled, RewindCheckpoint>(World(), entity);
}

bool MovementHelper::IsChangingLane(Entity entity) const {
    return World().GetOrFallback<PlayerLaneComponent>(entity).IsMoving;
}

bool MovementHelper::CanChangeLane(Entity entity, Lanes::Direction direction) const {
    return !HasAny<Dying, Rewinding>(World(), entity) &&
           AcceptsChange(World().GetOrFallback<PlayerLaneComponent>(entity), direction);
}

void MovementHelper::TransitionLaneChange(Entity entity, Lanes::Direction direction) const {
    auto* lane = World().Find<PlayerLaneComponent>(entity);
    // Applies the lane rule again, so a refused direction changes nothing here. Dying and
    // Rewinding are checked only in CanChangeLane.
    if (lane && AcceptsChange(*lane, direction)) {
        *lane = lane->IsMoving ? PlayerLaneComponent::MoveOpposite(*lane)
                               : PlayerLaneComponent::MoveDirectionFrom(*lane, direction);
    }
}

void MovementHelper::ForceTransitionToLane(Entity entity, int targetLane) const {
    if (Lanes::IsWithinBounds(targetLane)) {
        auto& lane = World().GetOrAdd<PlayerLaneComponent>(entity);
        // Current carries over, so a change that interrupts another still names the lane where the
        // first one started.
        lane = PlayerLaneComponent::ForcedMoveTo(lane, targetLane);
    }
}

bool MovementHelper::IsStumbling(Entity entity) const {
    return World().Has<Stumbling>(entity);
}

bool MovementHelper::IsJumping(Entity entity) const {
    return World().Has<Jumping>(entity);
}

bool MovementHelper::CanJump(Entity entity, float coyoteDuration) const {
    return !HasAny<Reviving, Jumping, Diving, Rewinding, Dying>(World(), entity) &&
           IsForgivenGrounded(entity, coyoteDuration);
}

void MovementHelper::TransitionJump(Entity entity, float velocity) const {
    Remove<Rolling, Stomping, Tricking>(World(), entity);
    // The speed is set at once, while InitialVelocity keeps the take-off value for as long as the
    // jump lasts.
    World().Get<Velocity>(entity).Vertical = velocity;
    World().Add(entity, Jumping{.InitialVelocity = velocity});
}

void MovementHelper::ForceTransitionJump(Entity entity, float velocity) const {
    // Removes an earlier jump too, so the one added next starts with Duration 0.
    Remove<Jumping, Diving, Curving, Rewinding>(World(), entity);
    TransitionJump(entity, velocity);
}

bool MovementHelper::IsStomping(Entity entity) const {
    return World().Has<Stomping>(entity);
}

void MovementHelper::ForceTransitionStomp(Entity entity, float duration) const {
    // Touches no other state. A jump, a curve, a rewind or a death removes the stomp again.
    World().Replace(entity, Stomping{.TotalDuration = duration});
}

bool MovementHelper::IsRolling(Entity entity) const {
    return World().Has<Rolling>(entity);
}

bool MovementHelper::CanRoll(Entity entity) const {
    // Uses the strict ground check, without the grace time that a jump gets.
    return !HasAny<Reviving, Rolling, Jumping, Curving, Rewinding, Dying>(World(), entity) && IsGrounded(entity);
}

void MovementHelper::TransitionRoll(Entity entity, float duration) const {
    Remove<Jumping, Tricking>(World(), entity);
    World().Add(entity, Rolling{.TotalDuration = duration});
}

void MovementHelper::ForceTransitionRoll(Entity entity, float duration) const {
    Remove<Rolling, Diving, Curving, Rewinding>(World(), entity);
    TransitionRoll(entity, duration);
}

bool MovementHelper::IsDiving(Entity entity) const {
    return World().Has<Diving>(entity);
}

bool MovementHelper::CanDive(Entity entity) const {
    // Jumping and Curving do not bar a dive, because TransitionDive cuts both short.
    return !HasAny<Reviving, Diving, Rewinding, Dying>(World(), entity) && !IsGrounded(entity);
}

void MovementHelper::TransitionDive(Entity entity, float velocity) const {
    Remove<Jumping, Curving, Tricking>(World(), entity);
    World().Get<Velocity>(entity).Vertical = velocity;
    World().Add(entity, Diving{.InitialVelocity = velocity});
}

bool MovementHelper::IsCurving(Entity entity) const {
    return World().Has<Curving>(entity);
}

bool MovementHelper::IsCurveCompleted(Entity entity) const {
    const Curving* curve = World().Find<Curving>(entity);
    // Ground contact counts only once Progress is above 0; otherwise a curve begun on the ground
    // would be complete before it left. No curve at all also reads as completed.
    return !curve || curve->Progress > 1 || (curve->Progress > 0 && IsGrounded(entity)) ||
           World().Get<Position>(entity).Z >= curve->EndZReal;
}

void MovementHelper::ForceTransitionCurve(Entity entity, float endZ, float height, float distance,
                                          bool isHalfArc) const {
    Remove<Jumping, Rolling, Diving, Stomping, Tricking>(World(), entity);
    const Position& position = World().Get<Position>(entity);
    // With `endZ` 100 and `distance` 40, EndZ is 140. EndZReal is 140 for a full arc and 120 for a
    // half one, while the arc itself keeps its full length.
    World().GetOrAdd<Curving>(entity) = {
        .Height = height,
        .StartY = position.Y,
        .StartZ = position.Z,
        .EndZ = endZ + distance,
        .EndZReal = endZ + (isHalfArc ? distance * 0.5f : distance),
    };
}

bool MovementHelper::IsRewinding(Entity entity) const {
    return World().Has<Rewinding>(entity);
}

bool MovementHelper::CanRewind(Entity entity) const {
    // Dying is not listed, so a dying rider can still rewind.
    return !HasAny<Reviving, Rewinding>(World(), entity) && World().Has<RewindEnabled>(entity) &&
           World().Has<RewindCheckpoint>(entity);
}

void MovementHelper::ForceTransitionRewind(Entity entity, float speed) const {
    RemoveEveryMotion(World(), entity);
    const Vec3 checkpoint = World().Get<RewindCheckpoint>(entity).Position;
    const Vec3 position = World().Get<Position>(entity);
    // Settles the rider in the checkpoint's lane, so that no unfinished change outlives the
    // rewind: an x of 3 gives lane 1.
    World().Get<PlayerLaneComponent>(entity).Reset(Lanes::FromPosition(checkpoint));
    // `speed` must be above 0, as it divides the distance: 30 units at 60 take 0.5 seconds.
    World().Add(entity, Rewinding{.Destination = checkpoint,
                                  .Speed = speed,
                                  .TotalDuration = glm::distance(checkpoint, position) / speed});
}

void MovementHelper::SetHeightCap(Entity entity, ChunkEnvironmentFlags flags,
                                  const PlayerMovementConfig& config) const {
    auto* cap = World().Find<PlayerHeightCap>(entity);
    if (!cap) {
        return;
    }
    using enum ChunkEnvironmentFlags;
    // Tested before Transition, so an environment without a ceiling wins when both flags are set.
    // The largest float then lets every finite height through CapHeight.
    if (HasAnyFlag(flags, NoVerticalEnvironment) || HasAnyFlag(flags, NoEnvironment)) {
        cap->CurrentCap = std::numeric_limits<float>::max();
    } else {
        cap->CurrentCap = HasAnyFlag(flags, Transition) ? config.TunnelHeightCap : config.StandardHeightCap;
    }
    cap->EnvironmentFlags = flags;
}

bool MovementHelper::CapHeight(Entity entity, float& height) const {
    const auto* cap = World().Find<PlayerHeightCap>(entity);
    // A height equal to the cap is left alone and reported as not lowered.
    if (!cap || height <= cap->CurrentCap) {
        return false;
    }
    height = cap->CurrentCap;
    return true;
}

bool MovementHelper::CanTrick(Entity entity) const {
    const auto* ride = World().Find<BoardRideComponent>(entity);
    // GroundLayer names the ground below even in mid-air, so IsGrounded is needed as well: tricks
    // above water are allowed, those on its surface are not.
    return ride && ride->State == BoardState::Riding && !(IsOnWater(entity) && IsGrounded(entity));
}

bool MovementHelper::IsTricking(Entity entity) const {
    return World().Has<Tricking>(entity);
}

void MovementHelper::TransitionTrick(Entity entity, float duration) const {
    Tricking& trick = World().GetOrAdd<Tricking>(entity);
    // The new value is built before the assignment, so it still reads the old Combo. The first
    // trick gives 1, and another begun while Tricking is present gives 2, with Duration back at 0.
    trick = {.TotalDuration = duration, .Combo = trick.Combo + 1};
}

std::optional<Speed> PlayerHelper::GetPlayerSpeed(EcsWorld& world) {
    const Entity player = world.FirstEntityWithComponent<Player>();
    // An empty result means no player entity, which callers can tell apart from a speed of zero.
    return player == NoEntity ? std::nullopt : std::optional(world.GetOrFallback<Speed>(player));
}

} // namespace kestrel::run
