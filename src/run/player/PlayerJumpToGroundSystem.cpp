/*
 * Answers a PlayerJumpToGroundComponent with one jump aimed at ground ahead. The search reduces
 * each collider to its bounds and picks a landing point; the distance to it and the rider's
 * forward speed give the flight time, from which the take-off velocity follows. The request is
 * removed in the same frame, whether or not ground was found.
 */
#include "run/player/PlayerJumpToGroundSystem.h"

#include "engine/base/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "run/player/JumpUtils.h"
#include "run/player/Lanes.h"

namespace kestrel::run {

void PlayerJumpToGroundSystem::Run(EcsSystems&) {
    for (const Entity player : _players) {
        if (const auto landing = FindLanding(_players.Get<Position>(player))) {
            JumpTo(player, *landing);
        }
        World().Del<PlayerJumpToGroundComponent>(player);
    }
}

void PlayerJumpToGroundSystem::JumpTo(Entity player, Vec3 landing) {
    Position& position = _players.Get<Position>(player);
    const float gravity = _movementConfig->Gravity;
    const float seconds = (landing.z - position.Z) / _players.Get<Speed>(player).Actual;
    // An arc that is still rising when it arrives comes from below, straight into the side of the ground.
    if (landing.y > position.Y && seconds < JumpUtils::JumpApexTime(landing.y - position.Y, gravity)) {
        const CharacterController& controller = *World().Get<Character>(player).Controller;
        position.Y = landing.y + controller.SkinWidth;
        // Component and scene object are lifted together, so that they do not disagree about the
        // height.
        controller.Object().SetPosition(position);
        // Or the next step would put a revived rider back on the surface.
        World().Del<PlayerWaterComponent>(player);
    }
    // Uses the height after any lift above, so that the arc fits the place he really starts from.
    _movement.ForceTransitionJump(player,
                                  JumpUtils::EvalulateInitialJumpVelocity(position.Y, landing.y, gravity, seconds));
}

std::optional<Vec3> PlayerJumpToGroundSystem::FindLanding(const Position& position) const {
    constexpr Vec3 SearchExtents{5, 10, 60};
    constexpr float PastTheEdge = 1;
    constexpr int MostColliders = 50;
    const Vec3 searchCenter{0, position.Y, position.Z + SearchExtents.z};
    // A rider caught between lanes, or beyond the outer one, is given the centre of the nearest
    // valid lane to aim for.
    const float laneX = Lanes::Center(Lanes::NearestWithinBounds(Lanes::FromPosition(position.X)));

    std::array<Collider*, MostColliders> buffer;
    std::optional<Vec3> nearest;
    for (const Collider* collider :
         PerGame<Physics>().OverlapBox(searchCenter, SearchExtents, buffer, ~LayerMask::Of(GroundLayers::Water))) {
        // Ground from z 100 to 130 with its top at 2 gives a landing at height 2 and z 101, a
        // metre in from the near edge.
        const Bounds bounds = collider->WorldBounds();
        const Vec3 landing{laneX, bounds.Max().y, bounds.Min().z + PastTheEdge};
        // The jump goes straight ahead, so a pier alongside or in another lane saves nobody.
        const bool inReach = landing.z > position.Z && bounds.Min().x <= laneX && laneX <= bounds.Max().x;
        // Measured from the rider to the far end, not along the ground itself: at z 80, ground
        // ending at 130 counts as 50.
        const bool longEnough = bounds.Max().z - position.Z >= _reviveConfig->MinimumSaveReviveDistance;
        if (inReach && longEnough && !dynamic_cast<const CharacterController*>(collider) &&
            (!nearest || landing.z < nearest->z)) {
            nearest = landing;
        }
    }
    return nearest;
}

} // namespace kestrel::run
