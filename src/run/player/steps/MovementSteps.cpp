/*
 * Carries the rider from commands to a new position in one fixed step. PlayerCommandsStep changes
 * his state first, the horizontal, forward and vertical steps then each write their part of the
 * shared Velocity, and the rewind step overwrites all of it when he is rewinding. PlayerMoveStep
 * comes last, hands that velocity to the controller and stores where the rider really ended up,
 * together with what lies below him.
 */
#include "run/player/steps/MovementSteps.h"

#include "engine/base/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "run/player/JumpUtils.h"

namespace kestrel::run {

void PlayerCommandsStep::Step(Entity player) {
    RunCommands(player);
    RunWishes(player);
}

// Pop removes a command even if it is not carried out, so a ForceRewind without a checkpoint is
// lost, not postponed.
void PlayerCommandsStep::RunCommands(Entity player) {
    // Quitting the run takes the checkpoint away, possibly between the order to rewind and this step.
    if (World().Pop<ForceRewind>(player) && World().Has<RewindCheckpoint>(player)) {
        _movement.ForceTransitionRewind(player, _config->RewindSpeed);
    }
    if (const auto lane = World().Pop<ForceLane>(player)) {
        _movement.ForceTransitionToLane(player, lane->Lane);
    }
    if (const auto jump = World().Pop<ForceJump>(player)) {
        _movement.ForceTransitionJump(player, jump->Velocity);
    }
    if (const auto roll = World().Pop<ForceRoll>(player)) {
        _movement.ForceTransitionRoll(player, roll->Duration);
    }
    if (const auto stomp = World().Pop<ForceStomp>(player)) {
        _movement.ForceTransitionStomp(player, stomp->Duration);
    }
}

// Wishes follow the commands so that each check sees the state those left behind. A refused wish
// is dropped, not tried again in the next step.
void PlayerCommandsStep::RunWishes(Entity player) {
    if (const auto lane = World().Pop<TryLane>(player); lane && _movement.CanChangeLane(player, lane->Direction)) {
        _movement.TransitionLaneChange(player, lane->Direction);
    }
    if (const auto jump = World().Pop<TryJump>(player);
        jump && _movement.CanJump(player, _config->CoyoteTimeDuration)) {
        _movement.TransitionJump(player, jump->Velocity);
    }
    if (const auto roll = World().Pop<TryRoll>(player); roll && _movement.CanRoll(player)) {
        _movement.TransitionRoll(player, roll->Duration);
    }
    if (const auto dive = World().Pop<TryDive>(player); dive && _movement.CanDive(player)) {
        _movement.TransitionDive(player, dive->Velocity);
    }
    if (const auto trick = World().Pop<TryTrick>(player); trick && _movement.CanTrick(player)) {
        _movement.TransitionTrick(player, trick->Duration);
    }
}

void PlayerVelocityHorizontalStep::Step(Entity player) {
    auto& lane = World().Get<PlayerLaneComponent>(player);
    auto& velocity = World().Get<Velocity>(player);
    lane.Update(World().Get<Position>(player).X);
    if (!lane.IsMoving) {
        velocity.Horizontal = 0;
    } else if (lane.Progress > _config->LaneThresholdSnap) {
        // Covers the rest of the way in exactly one step, so the rider stops on the lane instead
        // of overshooting: 0.1 left at 0.02 seconds a step gives a speed of 5.
        velocity.Horizontal = Lanes::Distance(lane.Direction, lane.Distance) / StepSeconds();
        lane = PlayerLaneComponent::Unmoving(lane.Target);
    } else {
        // With a run of 5 and lanes 2 wide, a forward speed of 10 gives 4 sideways and 20 gives 8;
        // either way the change takes 5 of track.
        const float run = lane.IsForced ? _config->LaneChangeReturnDistance : _config->LaneChangeDistance;
        velocity.Horizontal = static_cast<float>(lane.Direction) * velocity.Forward / run * Lanes::Width;
    }
}

void PlayerVelocityForwardStep::Step(Entity player) {
    auto& velocity = World().Get<Velocity>(player);
    if (_movement.IsDying(player)) {
        velocity.Forward = 0;
        return;
    }
    auto& speed = World().Get<Speed>(player);
    // Unmapped grows evenly and is kept apart from Actual, since feeding the curve its own result
    // would bend the speed again each step.
    speed.Unmapped += StepSeconds() * _config->SpeedAcceleation;
    speed.Actual = _config->RemapVelocityOnCurve(speed.Unmapped);
    speed.Normalized = _config->NormalizedSpeed(speed.Actual);
    velocity.Forward = speed.Actual;
}

void PlayerVelocityVerticalStep::Step(Entity player) {
    auto& velocity = World().Get<Velocity>(player);
    velocity.Vertical = _movement.IsDying(player) ? 0 : velocity.Vertical + StepSeconds() * _config->Gravity;

    auto* arc = World().Find<Curving>(player);
    if (!arc) {
        return;
    }
    const Position& position = World().Get<Position>(player);
    const float nextZ = position.Z + velocity.Forward * StepSeconds();
    // From StartZ 100 to EndZReal 120, a nextZ of 105 gives a Progress of 0.25.
    arc->Progress = Clamp01((nextZ - arc->StartZ) / (arc->EndZReal - arc->StartZ));
    if (nextZ < arc->EndZReal) {
        const float height = JumpCurve::GetHeightAtPoint(nextZ - arc->StartZ, arc->EndZ - arc->StartZ, arc->Height);
        // Replaces gravity by the speed that reaches the curve's height within this step: from 1
        // to 1.1 in 0.02 seconds is 5. From EndZReal on, gravity works again.
        velocity.Vertical = (arc->StartY + height - position.Y) / StepSeconds();
    }
}

void PlayerVelocityRewindStep::Step(Entity player) {
    constexpr float ArrivalDistance = 0.1f;
    const Rewinding& rewind = World().Get<Rewinding>(player);
    const Vec3 position = World().Get<Position>(player);
    const Vec3 way = rewind.Destination - position;
    const float length = glm::length(way);
    // Stopping within ArrivalDistance also keeps a length of zero out of the division.
    World().Get<Velocity>(player) = Velocity::From(length <= ArrivalDistance ? Vec3(0) : way / length * rewind.Speed);
}

void PlayerMoveStep::Step(Entity player) {
    auto& character = World().Get<Character>(player);
    CharacterController& controller = *character.Controller;
    controller.Height = _movement.IsRolling(player) ? _config->RollingHeight : _config->StandingHeight;
    // Half the height keeps the capsule's lower end at the feet when rolling shrinks it. Both
    // values must be set before Move.
    controller.Center = {0, controller.Height / 2, 0};

    // On the ground gravity must not add up, or running off a ledge would start at full falling speed.
    constexpr float GroundPress = -1;
    auto& velocity = World().Get<Velocity>(player);
    if (character.IsGrounded) {
        // Only falling speed is limited, to -1; the upward speed of a jump passes unchanged.
        velocity.Vertical = std::max(velocity.Vertical, GroundPress);
    }
    const Vec3 perSecond = velocity;
    controller.Move(perSecond * StepSeconds());

    Vec3 feet = controller.Object().Position();
    if (_movement.CapHeight(player, feet.y)) {
        controller.Object().SetPosition(feet);
    }
    World().Get<Position>(player) = Position::From(feet);

    // A landing or take-off sets both durations to zero, and the step in which it happens is not
    // counted. Otherwise only the duration of the present state grows.
    if (std::exchange(character.IsGrounded, controller.IsGrounded()) != controller.IsGrounded()) {
        character.GroundedDuration = 0;
        character.AirborneDuration = 0;
    } else {
        (character.IsGrounded ? character.GroundedDuration : character.AirborneDuration) += StepSeconds();
    }
    ProbeGround(player, character, feet);
}

void PlayerMoveStep::ProbeGround(Entity player, Character& character, Vec3 feet) {
    // The ray starts on the very tip of the rider's own capsule.
    const LayerMask others = ~LayerMask::Of(Layers::Character);
    const auto ground = PerGame<Physics>().Raycast(feet, -axis::Up, Infinity, others);
    character.GroundLayer = ground ? ground->Collider->Object().Layer() : -1;
    // With nothing below, the layer becomes -1, while GroundBounds and the water mark keep their
    // last values.
    if (!ground) {
        return;
    }
    character.GroundBounds = ground->Collider->WorldBounds();
    // The ray has no length limit, so the mark means water below the rider, even high in a jump.
    if (character.GroundLayer == GroundLayers::Water) {
        World().GetOrAdd<PlayerWaterComponent>(player);
    } else {
        World().Del<PlayerWaterComponent>(player);
    }
}

} // namespace kestrel::run
