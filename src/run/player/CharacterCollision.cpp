/*
 * Classifies each contact of the character controller by which side of the obstacle was met, how
 * high, and how near a corner. RunnerCharacterControllerCollider subscribes to the controller's
 * hits, has AnalyzeHit judge each one as it arrives and stores the results, which AddHits appends
 * to a caller's list. The thresholds are kept per game in CollisionTuning and are replaced
 * together by Configure.
 */
#include "run/player/CharacterCollision.h"

#include "engine/base/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "run/player/Lanes.h"

namespace kestrel::run {

namespace {

// These values stand until Configure is called. FrontCornerTolerance is an angle in degrees,
// StumbleCornerTolerance a distance along z, and the other two are heights.
struct CollisionTuning {
    float StumbleCornerTolerance = 2.25f;
    float FrontCornerTolerance = 70;
    float BottomAreaHeight = 0.45f;
    float TopAreaHeight = 0.9f;
};

/// A normal faces along an axis when more than this much of it does.
constexpr float FacingPart = 0.5f;

} // namespace

void CharacterCollision::Configure(float stumbleCornerTolerance, float frontCornerTolerance, float bottomAreaHeight,
                                   float topAreaHeight) {
    PerGame<CollisionTuning>() = {stumbleCornerTolerance, frontCornerTolerance, bottomAreaHeight, topAreaHeight};
}

HitData CharacterCollision::AnalyzeHit(const CharacterControllerCollider& collider, const ControllerColliderHit& hit,
                                       float skinWidth) {
    HitData data{Facing::All, Height::All, FrontalImpactOffset::Middle, SideImpactDepth::Middle,
                 hit.Collider->Object()};
    const Vec3 feet = collider.Object().Position();
    if (hit.Point.y < feet.y + collider.BottomSafeHeight) {
        return data;
    }

    const CollisionTuning& tuning = PerGame<CollisionTuning>();
    const Bounds obstacle = hit.Collider->WorldBounds();
    // 0 degrees is a flat top and 90 an upright wall. The clamp matters because a normal rounded
    // past 1 would make acos return NaN.
    const float steepness = glm::degrees(std::acos(std::clamp(hit.Normal.y, -1.0f, 1.0f)));
    if (hit.Normal.z < -FacingPart && steepness > tuning.FrontCornerTolerance) {
        data.Facing = Facing::Front;
        data.FrontalImpactOffset = GetFrontalImpactOffset(collider.Controller().WorldBounds(), obstacle);
    } else if (std::abs(hit.Normal.x) > FacingPart) {
        const bool onRight = hit.Normal.x < 0;
        data.Facing = onRight ? Facing::Right : Facing::Left;
        data.SideImpactDepth = GetSideImpactDepth(feet, obstacle, hit.Point, onRight ? 1 : -1);
    }

    // With feet at 0, a skin of 0.05, a height of 1.8 and the default tuning, an obstacle whose
    // top is below 1.3 is Bottom.
    if (obstacle.Max().y < feet.y - skinWidth + tuning.BottomAreaHeight + collider.Height() / 2) {
        data.Height = Height::Bottom;
    } else {
        data.Height = obstacle.Min().y > feet.y + tuning.TopAreaHeight ? Height::Top : Height::Center;
    }
    return data;
}

CharacterCollision::FrontalImpactOffset CharacterCollision::GetFrontalImpactOffset(const Bounds& player,
                                                                                   const Bounds& obstacle) {
    const float left = std::max(player.Min().x, obstacle.Min().x);
    const float right = std::min(player.Max().x, obstacle.Max().x);
    // Measured at the middle of the overlap: for an obstacle from 0 to 3 and a player from 2 to 4
    // it is 2.5. With a third of a lane at 1, that is above 2 and gives RightCorner.
    const float fromLeftEdge = (left + right) / 2 - obstacle.Min().x;
    if (fromLeftEdge > obstacle.Size.x - OneThirdLaneWidth) {
        return FrontalImpactOffset::RightCorner;
    }
    return fromLeftEdge < OneThirdLaneWidth ? FrontalImpactOffset::LeftCorner : FrontalImpactOffset::Middle;
}

CharacterCollision::SideImpactDepth CharacterCollision::GetSideImpactDepth(Vec3 playerCenter, const Bounds& obstacle,
                                                                           Vec3 hitPoint, float direction) {
    const float tolerance = PerGame<CollisionTuning>().StumbleCornerTolerance;
    // The minimum stops the back area at the obstacle's middle. With a tolerance of 2.25, it
    // begins at 11.5 for an obstacle from 10 to 13, and at 27.75 for one from 10 to 30.
    if (playerCenter.z > obstacle.Max().z - std::min(tolerance, obstacle.Extents().z)) {
        // The end of one car is not the end of the train.
        const Vec3 across = axis::Right * (direction * Lanes::Width / 2);
        // Starts half a lane to the rider's side of the hit and one tolerance further along, so a
        // ray that meets something means that an obstacle goes on there.
        const Vec3 ahead = hitPoint - across + axis::Forward * tolerance;
        return PerGame<Physics>().Raycast(ahead, across, Lanes::Width) ? SideImpactDepth::Middle
                                                                       : SideImpactDepth::BackCorner;
    }
    return playerCenter.z < obstacle.Min().z + tolerance ? SideImpactDepth::FrontCorner : SideImpactDepth::Middle;
}

std::string HitData::ToString() const {
    return fmt::format("Hit {} {} {} {} {}", SceneObject ? SceneObject->Name() : "", Facing, Height,
                       FrontalImpactOffset, SideImpactDepth);
}

void CharacterControllerCollider::Awake() {
    _controller = Object().GetComponent<CharacterController>();
}

CharacterController& CharacterControllerCollider::Controller() const {
    return *_controller;
}

float CharacterControllerCollider::Height() const {
    return _controller->Height;
}

Vec3 CharacterControllerCollider::Center() const {
    return _controller->Center;
}

void RunnerCharacterControllerCollider::Awake() {
    // The base has to go first, since Controller() dereferences what it looks up.
    CharacterControllerCollider::Awake();
    constexpr std::size_t UsualHits = 16;
    _hits.reserve(UsualHits);
    _contacts = Controller().OnHit.Subscribe([this](const ControllerColliderHit& hit) {
        _hits.push_back(CharacterCollision::AnalyzeHit(*this, hit, Controller().SkinWidth));
    });
}

void RunnerCharacterControllerCollider::AddHits(std::vector<HitData>& hits) const {
    hits.insert(hits.end(), _hits.begin(), _hits.end());
}

} // namespace kestrel::run
