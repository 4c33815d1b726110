/*
 * Moves and poses the guard behind the rider. Initialization gives each guard the
 * GuardFollowComponent that the follow system filters for, so it has to come first. Each frame,
 * Update asks StepInOrOut whether he is in sight, lets FollowInGame or Catch move the root, and
 * hands the resulting velocity to Animate. The rig's local offset belongs to StepInOrOut alone, so
 * stepping in and out is independent of following.
 */
#include "run/guard/GuardFollowSystems.h"

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "run/camera/CameraComponents.h"
#include "run/flow/GameIntent.h"
#include "run/flow/SharedData.h"

namespace kestrel::run {
namespace {

constexpr float GuardYHeight = 2.45f;
constexpr float RaycastDistance = 2.75f;
constexpr float GuardDefaultDepth = 5;
constexpr float GuardYAtRunStart = 0.1564722f;
// Up to this z the guard keeps his fixed starting height; beyond it he follows the bottom edge of
// the screen.
constexpr float RunStartDistance = 100;
constexpr float CatchHeight = 1.715f;
// The negative z also serves as a mark: Catch takes a root with z below 0 as hidden and places him
// anew.
constexpr Vec3 HidingPlace{0, 0, -10};

constexpr AnimatorId JumpParam = "Jump";
constexpr AnimatorId LaneChangeLeftParam = "LaneChangeLeft";
constexpr AnimatorId LaneChangeRightParam = "LaneChangeRight";
constexpr AnimatorId VelocityXParam = "VelocityX";
constexpr AnimatorId VelocityYParam = "VelocityY";
constexpr AnimatorId GroundedParam = "Grounded";
constexpr AnimatorId WaterParam = "Water";

/// The height of the screen's bottom edge below the rider, `depth` in front of the camera.
float ScreenBottomHeight(const Camera& camera, Vec3 rider, float depth) {
    // Screen y 0 is the bottom edge; the rider gives only the column.
    return camera.ScreenToWorldPoint({camera.WorldToScreenPoint(rider).x, 0, depth}).y;
}

/// 1 for a step that takes no time.
float Share(float elapsed, float length) {
    return length > 0 ? elapsed / length : 1;
}

} // namespace

void GuardFollowInitializationSystem::Init(EcsSystems&) {
    for (const Entity guard : World().Filter<GuardReferencesComponent>()) {
        // Replaces the whole component, so a guard used before also gets his first appearance
        // again and forgets any waiting jump.
        World().GetOrAdd<GuardFollowComponent>(guard) = {.TOut = _config->StepOutTime};
    }
}

void GuardFollowSystem::Run(EcsSystems&) {
    for (const Entity player : _players) {
        for (const Entity entity : _guards) {
            const GuardReferencesComponent& objects = World().Get<GuardReferencesComponent>(entity);
            if (auto& follow = World().Get<GuardFollowComponent>(entity); !follow.StopFollow) {
                Update({follow, *objects.Transform, *objects.RigTransform, *objects.Animator}, player);
            } else {
                // Whatever moves him now may show him.
                objects.Animator->Culled = false;
            }
        }
    }
}

void GuardFollowSystem::Update(const Guard& guard, Entity player) {
    GuardFollowComponent& follow = guard.Follow;
    const BoardState board = World().GetOrFallback<BoardRideComponent>(player).LastState;
    // The shorter step out lasts until he is out of sight, where StepInOrOut restores the ordinary
    // length.
    if (board == BoardState::Activated || board == BoardState::Lost) {
        follow.TOut = _config->StepOutFastTime;
    }
    // Also while paused: a revive shows for one frame only.
    if (_movement.IsRevivng(player)) {
        follow.PlayerLastJumpTime = GuardFollowComponent::NoJump;
        follow.CurrentTIn = 0;
        // Counts as fully stepped out, so he stays hidden afterwards until the rider stumbles or
        // dies.
        follow.CurrentTOut = follow.TOut;
        guard.Root.SetPosition(HidingPlace);
        guard.Animator.Culled = true;
        return;
    }
    // The mere chance of a rewind counts too: a dead rider who may still be rewound is followed,
    // not caught.
    const bool rewind = _movement.CanRewind(player) || _movement.IsRewinding(player);
    const bool dead = _movement.IsDying(player);
    // His velocities are divided by the frame's time.
    if (_shared->Time.Delta <= 0) {
        return;
    }
    // Out of sight he poses nothing, but his animator goes on, so that he comes back as he would have.
    const bool inSight = StepInOrOut(guard, _movement.IsStumbling(player), dead, rewind);
    guard.Animator.Culled = !inSight;
    if (!inSight) {
        return;
    }
    const Rider& rider = World().Get<Rider>(player);
    Vec3 velocity;
    // If the rules do not show the catch, the root stays where it is, but the animator is still
    // updated.
    if (rewind || !dead) {
        velocity = FollowInGame(guard, rider.Position);
    } else if (World().FirstComponentOrFallback<GameIntent>().Rules.ShowGuardCatch) {
        velocity = Catch(guard, rider.Position);
    }
    Animate(guard, rider, velocity, dead);
}

// Two clocks run the step: CurrentTIn counts up while he closes in, CurrentTOut while he drops
// back. He is out of sight once CurrentTOut reaches TOut and there is nothing to chase.
bool GuardFollowSystem::StepInOrOut(const Guard& guard, bool stumble, bool dead, bool rewind) const {
    const GuardFollowConfig& config = *_config;
    const float delta = _shared->Time.Delta;
    GuardFollowComponent& follow = guard.Follow;
    const bool chase = (stumble || dead) && !rewind;
    if (!chase && follow.CurrentTOut >= follow.TOut) {
        follow.PlayerLastJumpTime = GuardFollowComponent::NoJump;
        follow.TOut = config.StepOutTime;
        if (guard.Root.Position().z > 0) {
            guard.Root.SetPosition(HidingPlace);
        }
        return false;
    }
    // This clock is reset only by initialization, so the opening appearance comes once, and the
    // rig is not moved during it.
    if (follow.CurrentFirstTimeIn < config.FirstAppearenceTime) {
        follow.CurrentTIn = 1;
        follow.CurrentFirstTimeIn += delta;
        return true;
    }
    if ((stumble || (dead && !rewind)) && follow.CurrentTIn <= config.StepInTime) {
        if (follow.CurrentTOut > 0) {
            // Turns a half-done step out into the matching point of the step in, so the rig does
            // not jump. With StepInTime 0.4, TOut 0.8 and 0.2 s stepped out, the share is 0.25 and
            // CurrentTIn becomes 0.3: both sides read the curve at 0.75.
            follow.CurrentTIn = config.StepInTime * (1 - Share(std::exchange(follow.CurrentTOut, 0), follow.TOut));
        }
        follow.CurrentTIn += delta;
        guard.Rig.SetLocalPosition({0, 0, config.Curve.Evaluate(Share(follow.CurrentTIn, config.StepInTime))});
    }
    if (!chase) {
        follow.CurrentTIn = 0;
        follow.CurrentTOut += delta;
        // The same curve read backwards: 0.2 s of a 0.8 s step out reads it at 0.75, and the end
        // of the step at 0.
        guard.Rig.SetLocalPosition({0, 0, config.Curve.Evaluate(1 - Share(follow.CurrentTOut, follow.TOut))});
        if (follow.CurrentTOut >= follow.TOut) {
            follow.CurrentTOut = config.StepOutTime;
        }
    }
    return true;
}

Vec3 GuardFollowSystem::FollowInGame(const Guard& guard, Vec3 rider) const {
    const Vec3 from = guard.Root.Position();
    // Only x is smoothed, with its speed kept in XVelocity between frames. z is the rider's own,
    // so the distance between them comes from the rig's offset.
    Vec3 to(SmoothDamp(from.x, rider.x, guard.Follow.XVelocity, _config->LineChangeDelay, _shared->Time.Delta),
            GuardYAtRunStart, rider.z);
    if (const Ref<Camera> camera = FindMainCamera(World()); camera && from.z > RunStartDistance) {
        // The depth is the root's distance in z from the camera: a root at 120 and a camera at 112
        // give 8.
        to.y = ScreenBottomHeight(*camera, rider, from.z - camera->Object().Position().z);
    }
    guard.Root.SetPosition(to);
    return (to - from) / _shared->Time.Delta;
}

Vec3 GuardFollowSystem::Catch(const Guard& guard, Vec3 rider) const {
    const float delta = _shared->Time.Delta;
    // A hidden guard is first brought to the rider's x and z at the bottom of the screen, or he
    // would run in from the hiding place.
    if (const Ref<Camera> camera = FindMainCamera(World()); camera && guard.Root.Position().z < 0) {
        guard.Root.SetPosition({rider.x, ScreenBottomHeight(*camera, rider, GuardDefaultDepth), rider.z});
    }
    // Measured from the rig, not the root, so that the visible figure ends up at the rider. Each
    // frame closes a share of what is left: a CatchSpeed of 3 at 0.02 s closes 6 percent.
    const Vec3 way =
        rider + Vec3(0, CatchHeight, _config->LastZOffset) - (guard.Root.Position() + guard.Rig.LocalPosition());
    // At most the whole way, or a long frame would throw him past the rider.
    guard.Root.SetPosition(guard.Root.Position() + way * std::min(delta * _config->CatchSpeed, 1.0f));
    return way / delta;
}

void GuardFollowSystem::Animate(const Guard& guard, const Rider& rider, Vec3 velocity, bool dead) {
    Animator& animator = guard.Animator;
    float rate = 0;
    _softYvelocity = SmoothDamp(_softYvelocity, velocity.y, rate, _config->YVelocitySmooth, _shared->Time.Delta);
    animator.SetFloat(VelocityYParam, _softYvelocity);
    animator.SetFloat(VelocityXParam, velocity.x);

    const Vec3 root = guard.Root.Position();
    // A guard already well to that side does not play the move again: for a change to the left, x
    // of -0.05 passes and -0.5 does not.
    if (rider.LaneChangeTriggered == Lanes::Direction::Left && root.x >= -0.1f) {
        animator.SetTrigger(LaneChangeLeftParam);
    } else if (rider.LaneChangeTriggered == Lanes::Direction::Right && root.x <= 0.1f) {
        animator.SetTrigger(LaneChangeRightParam);
    }

    const float now = _shared->Time.TotalSinceStartup;
    if (rider.JumpingTriggered) {
        guard.Follow.PlayerLastJumpTime = now;
    }
    // With a delay of 0.2, a jump at 10.0 is copied in the first frame after 10.2. NoJump makes
    // the difference hugely negative, so nothing fires, and setting it again below limits each
    // jump to one trigger.
    if (_config->JumpDelay < now - guard.Follow.PlayerLastJumpTime && !dead) {
        animator.SetTrigger(JumpParam);
        guard.Follow.PlayerLastJumpTime = GuardFollowComponent::NoJump;
    }

    // Starts 2.45 above the animator's object and reaches 2.75 down, so ground up to 0.3 below it
    // still counts. Characters are masked out, or the ray could hit one instead of the ground.
    const auto ground = PerGame<Physics>().Raycast({root.x, animator.Object().Position().y + GuardYHeight, root.z},
                                                   -axis::Up, RaycastDistance, ~LayerMask::Of(Layers::Character));
    animator.SetBool(WaterParam, ground && ground->Collider->Object().Layer() == GroundLayers::Water);
    animator.SetBool(GroundedParam, ground.has_value());
}

} // namespace kestrel::run
