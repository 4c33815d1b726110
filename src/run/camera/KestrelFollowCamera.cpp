/*
 * Moves a virtual camera after the rider in three steps. MutateCameraState picks the height to
 * follow, with LiftTowardsRamp adjusting it for an airborne rider; CalculateCameraValues eases the
 * anchor towards that point and adds the offsets; the result becomes the raw position and
 * orientation. The anchor, the centre lane and the last ground height stay in _data between calls,
 * so each call continues from the one before.
 */
#include "run/camera/KestrelFollowCamera.h"

#include "engine/base/Runtime.h"
#include "engine/physics/Physics.h"
#include "run/player/Lanes.h"

namespace kestrel::run {
namespace {

constexpr float JumpLockHeight = 3.5f;
constexpr float RampRayLength = 7.5f;
constexpr float MostRampLift = 0.25f;

void Follow(float& value, float goal, float stiffness, float deltaTime) {
    // Closes a share of the gap that depends on the time passed, so the frame rate does not change
    // the speed: a stiffness of -10 over 0.1 seconds closes about 63 percent. A positive stiffness
    // would be clamped to 0 and never move the value.
    value += (goal - value) * Clamp01(1 - std::exp(stiffness * deltaTime));
}

bool IsZero(Vec3 vector) {
    return glm::dot(vector, vector) < 1e-10f;
}

} // namespace

std::string KestrelFollowCamera::CameraData::ToString() const {
    const auto text = [](Vec3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); };
    return fmt::format("{} : {} : {} : {}", CenterLane, text(CameraTargetPosition), text(CameraPosition),
                       text(EulerAngles(CameraRotation)));
}

bool KestrelFollowCamera::LiftTowardsRamp(Vec3& target) const {
    const auto cast = [&](Vec3 direction) {
        return PerGame<Physics>().Raycast(target + axis::Up, direction, RampRayLength, LayerMask::Of(Layers::Ramp));
    };
    if (const auto below = cast(-axis::Up)) {
        target.y = std::max(target.y, below->Point.y);
    }
    const auto ahead = cast(axis::Forward);
    if (!ahead || ahead->Point.y <= target.y) {
        return false;
    }
    // Starts from the last ground height and adds more the nearer the ramp is, up to a quarter of
    // the way. With ground at 0 and a hit at height 2, 3 units ahead, the share is (1 - 0.4) *
    // 0.25 = 0.15 and the height 0.3.
    target.y = Lerp(_data.GroundedY, ahead->Point.y, (1 - ahead->Distance / RampRayLength) * MostRampLift);
    return true;
}

void KestrelFollowCamera::MutateCameraState(CameraState& state, float deltaTime) {
    if (!IsValid()) {
        return;
    }
    Vec3 target = TargetPosition;
    bool grounded = Grounded;
    if (AlwaysUpdateY || Grounded) {
        // Kept while the rider is in the air, as the base from which a ramp ahead lifts the
        // target.
        _data.GroundedY = target.y;
    } else {
        grounded = LiftTowardsRamp(target);
    }
    CalculateCameraValues(_data, PositionOffset, TargetPositionOffset, target, grounded, deltaTime, WorldOffset, false,
                          JumpLockHeight);
    state.RawPosition = WorldOffset + _data.CameraPosition;
    state.RawOrientation = _data.CameraRotation;
}

void KestrelFollowCamera::CalculateCameraValues(CameraData& data, Vec3 offset, Vec3 targetOffset, Vec3 targetPosition,
                                                bool grounded, float deltaTime, Vec3 worldOffset, bool ignoreYHeight,
                                                float yLockHeight) const {
    const float lane = (targetPosition.x - worldOffset.x) / Lanes::Width;
    if (const float away = lane - static_cast<float>(data.CenterLane); std::abs(away) > 1.5f) {
        // The centre trails the rider by about a lane: from centre 0, lane 2.2 moves it to 1,
        // while at 1.6 the step truncates to 0 and it stays.
        data.CenterLane += TruncateToInt(Sign(away) * (std::abs(away) - 1));
    }
    const auto center = static_cast<float>(data.CenterLane);
    Vec3& anchor = data.CameraTargetPosition;
    // With centre 1, lane 2 and a multiplier of 0.85, the goal is 1.85 lane widths.
    Follow(anchor.x, ((lane - center) * XMultiplier + center) * Lanes::Width, XLerpStiffness, deltaTime);

    const float height = targetPosition.y;
    if (AlwaysUpdateY) {
        anchor.y = height;
    } else if (grounded && height >= anchor.y) {
        Follow(anchor.y, height, YLerpGroundedLessThanTargetStiffness, deltaTime);
    } else if ((grounded && !ignoreYHeight) || height <= anchor.y) {
        // Going down has its own stiffness, apart from climbing on the ground, and applies in the
        // air too.
        Follow(anchor.y, height, YLerpGroundedGreaterThanTargetStiffness, deltaTime);
    } else if (anchor.y <= height - yLockHeight) {
        // In the air the anchor stays put until the rider is a full yLockHeight above it. With an
        // anchor at 0, a lock of 3.5 and a rider at 5, the goal is 1.5; at 3 no branch is taken.
        Follow(anchor.y, height - yLockHeight, YLerpLessThanJumpHeightStiffness, deltaTime);
    }
    anchor.z = targetPosition.z;

    data.CameraPosition = anchor + offset;
    // Two zero offsets give no direction to look in, so the previous rotation is kept.
    if (!IsZero(offset) || !IsZero(targetOffset)) {
        // From the offsets alone: far along the track the difference of the two positions would jitter.
        data.CameraRotation = LookRotation(targetOffset - offset);
    }
}

void VirtualCameraSettings::OnFieldsRead() {
    // Only an empty reference is filled, so one set in the content is kept.
    if (!VirtualCamera) {
        VirtualCamera = Object().GetComponent<engine::VirtualCamera>();
    }
    if (!FollowComponent) {
        FollowComponent = Object().GetComponent<KestrelFollowCamera>();
    }
}

} // namespace kestrel::run
