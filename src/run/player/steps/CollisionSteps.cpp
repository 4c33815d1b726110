/*
 * Turns the solid hits of one move into a return to the lane, a stumble or death. The gather step
 * empties the collider into PlayerCollisionsComponent, where the analyze step then reads the hits.
 * Rules first fill a buffer with candidates, which are then judged in buffer order against the
 * rider's present state. Lane returns and jumps are left as ForceLane and ForceJump for
 * PlayerCommandsStep, which runs before the next move, while Stumbling is written at once.
 */
#include "run/player/steps/CollisionSteps.h"

#include "run/pickups/PowerUpComponents.h"

namespace kestrel::run {

namespace {

using Facing = CharacterCollision::Facing;
using HitHeight = CharacterCollision::Height;
using Offset = CharacterCollision::FrontalImpactOffset;
using SideDepth = CharacterCollision::SideImpactDepth;

// The cast holds only as long as StumbleSide and Lanes::Direction number their values alike.
StumbleSide SideOf(Lanes::Direction direction) {
    return static_cast<StumbleSide>(direction);
}

} // namespace

void PlayerCollisionGatherStep::Step(Entity player) {
    RunnerCharacterControllerCollider& collider = *World().Get<Character>(player).Collisions;
    auto& hits = World().Get<PlayerCollisionsComponent>(player).Hits;
    // The entity's list holds the hits of one step. The collider is cleared after the hand-over,
    // or the same hits would be judged again in the next step.
    hits.clear();
    collider.AddHits(hits);
    collider.Clear();
}

void PlayerCollisionAnalyzeStep::Step(Entity player) {
    if (_movement.IsDying(player) || _movement.IsRewinding(player)) {
        return;
    }
    const auto* known = World().Find<PlayerLaneComponent>(player);
    const PlayerLaneComponent lane =
        known ? *known : PlayerLaneComponent::Unmoving(Lanes::FromPosition(World().Get<Position>(player).X));

    constexpr std::size_t UsualCollisions = 16;
    _buffer.reserve(UsualCollisions);
    _buffer.clear();
    AddLaneBound(lane);
    for (const HitData& hit : World().Get<PlayerCollisionsComponent>(player).Hits) {
        AddFrontCollisions(hit, lane.Direction, _movement.IsGrounded(player));
        AddSideCollisions(hit, lane.Direction);
    }

    for (const Collision& collision : _buffer) {
        // A side without a depth means a bump or a flinch at the edge of the track. The lane is
        // restored whatever Judge then decides.
        if (collision.Depth == StumbleDepth::None && collision.Side != StumbleSide::None) {
            World().Replace(player, ForceLane{lane.Current});
        }
        const Outcome outcome = Judge(player, collision);
        if (outcome == Outcome::Death) {
            _movement.ForceTransitionToDying(player, collision.Hit, true, DeathReason::None);
            // Later candidates are dropped, but stumbles from earlier ones have already been
            // written.
            return;
        }
        if (outcome == Outcome::Stumble) {
            Stumble(player, collision);
        }
    }
}

void PlayerCollisionAnalyzeStep::AddLaneBound(const PlayerLaneComponent& lane) {
    // With a threshold of 0.3, a Progress of 0.2 beyond the outer lane adds nothing, and 0.4 adds
    // a flinch.
    if (lane.Direction != Lanes::Direction::None && Lanes::IsOutsideBounds(lane.Target) &&
        lane.Progress > _config->LaneThresholdOutOfBounds) {
        _buffer.push_back({.Kind = CollisionKind::Flinch, .Side = SideOf(lane.Direction)});
    }
}

void PlayerCollisionAnalyzeStep::AddFrontCollisions(const HitData& hit, Lanes::Direction moving, bool grounded) {
    const bool center = hit.Height == HitHeight::Center;
    const bool top = hit.Height == HitHeight::Top;
    // A Top hit is fatal only on the ground; in the air the same hit becomes the High stumble
    // below.
    if (hit.Facing == Facing::Front && hit.FrontalImpactOffset == Offset::Middle && (center || (top && grounded))) {
        _buffer.push_back({.Hit = hit, .Kind = CollisionKind::Fatal});
    }
    const bool clipsCornerOnTheWayOut =
        (moving == Lanes::Direction::Right && hit.FrontalImpactOffset == Offset::RightCorner) ||
        (moving == Lanes::Direction::Left && hit.FrontalImpactOffset == Offset::LeftCorner);
    if (hit.Facing == Facing::Front && (center || top) && clipsCornerOnTheWayOut) {
        _buffer.push_back({.Hit = hit, .Side = SideOf(Lanes::Opposite(moving)), .Depth = StumbleDepth::Front});
    }
    if (hit.Height == HitHeight::Bottom) {
        _buffer.push_back({.Hit = hit, .Depth = StumbleDepth::Front, .Height = StumbleHeight::Low});
    }
    if (top && !grounded) {
        _buffer.push_back({.Hit = hit, .Depth = StumbleDepth::Front, .Height = StumbleHeight::High});
    }
}

void PlayerCollisionAnalyzeStep::AddSideCollisions(const HitData& hit, Lanes::Direction moving) {
    if (hit.Facing != Facing::Left && hit.Facing != Facing::Right) {
        return;
    }
    const bool movingIntoIt = moving == (hit.Facing == Facing::Left ? Lanes::Direction::Left : Lanes::Direction::Right);
    const SideDepth depth = hit.SideImpactDepth;
    if (movingIntoIt && (depth == SideDepth::Middle || depth == SideDepth::FrontCorner)) {
        _buffer.push_back({.Hit = hit, .Side = SideOf(moving)});
    } else if (depth == SideDepth::BackCorner && hit.Height == HitHeight::Bottom) {
        _buffer.push_back({.Hit = hit, .Depth = StumbleDepth::Back, .Height = StumbleHeight::Low});
    } else if (depth == SideDepth::BackCorner && hit.Height == HitHeight::Center && movingIntoIt) {
        _buffer.push_back({.Hit = hit, .Side = SideOf(moving), .Depth = StumbleDepth::Back});
    }
}

PlayerCollisionAnalyzeStep::Outcome PlayerCollisionAnalyzeStep::Judge(Entity player, const Collision& collision) const {
    if (collision.Kind == CollisionKind::Fatal) {
        return Outcome::Death;
    }
    const auto* stumble = World().Find<Stumbling>(player);
    // Only a rider who already stumbles can die below this line, so a flinch, a first stumble or a
    // hit without an object ends here.
    if (collision.Kind == CollisionKind::Flinch || !stumble || !collision.Hit.SceneObject) {
        return Outcome::Stumble;
    }
    if (World().Has<PlayerBouncyShield>(player)) {
        // The shield absorbs this death, and the obstacle goes.
        return collision.Height == StumbleHeight::High ? Outcome::Stumble : Outcome::Death;
    }
    // One obstacle can be hit in several steps or match two rules, so its InstanceId does not
    // count twice. Another obstacle is let pass while Duration is short: with a limit of 0.5, a
    // hit at 0.3 does nothing and one at 0.6 kills.
    const bool sameMishap = collision.Hit.SceneObject->InstanceId() == stumble->ColliderInstanceId ||
                            stumble->Duration < _config->StumbleIgnoreDuration;
    return sameMishap ? Outcome::Nothing : Outcome::Death;
}

void PlayerCollisionAnalyzeStep::Stumble(Entity player, const Collision& collision) {
    World().GetOrAdd<Stumbling>(player) = {
        .TotalDuration = _config->StumbleDuration,
        .IsFlinch = collision.Kind == CollisionKind::Flinch,
        .Side = collision.Side,
        .Depth = collision.Depth,
        .Height = collision.Height,
        .ColliderInstanceId = collision.Hit.SceneObject ? collision.Hit.SceneObject->InstanceId() : -1,
    };
    if (collision.Height == StumbleHeight::Low) {
        World().Replace(player, ForceJump{_config->InitialLowStumbleVelocity()});
    } else if (collision.Height == StumbleHeight::High) {
        float& vertical = World().Get<Velocity>(player).Vertical;
        // A hit overhead turns a rise into an equally fast fall: 5 becomes -5, while -3 stays -3.
        vertical = -std::abs(vertical);
    }
}

} // namespace kestrel::run
