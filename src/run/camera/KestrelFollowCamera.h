#pragma once

#include "engine/camera/VirtualCamera.h"
#include "gamedata/DataTag.h"

namespace kestrel::run {

/// Places a virtual camera by the rider: tight along the track, soft across the lanes, and level through a jump.
/// A stiffness is a rate per second, written negative.
class KestrelFollowCamera : public CameraStageComponent {
public:
    struct CameraData {
        int CenterLane = 0;
        Vec3 CameraTargetPosition; ///< The smoothed point to which the offsets are added.
        Vec3 CameraPosition;
        Quat CameraRotation;
        float GroundedY = 0;

        [[nodiscard]] std::string ToString() const;
    };

    Vec3 TargetPosition; ///< The rider's; set every frame together with `Grounded`.
    Vec3 WorldOffset;
    bool Grounded = false;
    Vec3 PositionOffset;
    Vec3 TargetPositionOffset; ///< The point that it looks at.
    float XLerpStiffness = -10;
    float XMultiplier = 0.85f; ///< The share of the rider's sideways offset that it follows.
    float YLerpGroundedLessThanTargetStiffness = -1.5f;
    float YLerpGroundedGreaterThanTargetStiffness = -20;
    float YLerpLessThanJumpHeightStiffness = -20;
    bool AlwaysUpdateY = false; ///< Follows the rider's height exactly.
    KESTREL_FIELDS(WorldOffset, PositionOffset, TargetPositionOffset, XLerpStiffness, XMultiplier,
                   YLerpGroundedLessThanTargetStiffness, YLerpGroundedGreaterThanTargetStiffness,
                   YLerpLessThanJumpHeightStiffness, AlwaysUpdateY)

    [[nodiscard]] CameraStage Stage() const override { return CameraStage::Body; }
    void MutateCameraState(CameraState& state, float deltaTime) override;

    /// An airborne rider lifts the camera only by as much as he rises beyond `yLockHeight` above it.
    void CalculateCameraValues(CameraData& data, Vec3 offset, Vec3 targetOffset, Vec3 targetPosition, bool grounded,
                               float deltaTime, Vec3 worldOffset, bool ignoreYHeight, float yLockHeight) const;

private:
    /// Raises an airborne target towards a ramp below or ahead of it. True for one ahead, which counts as ground.
    bool LiftTowardsRamp(Vec3& target) const;

    CameraData _data;
};

/// Names a virtual camera for the camera manager. Its references default to the components beside it.
class VirtualCameraSettings : public Component {
public:
    Ref<engine::VirtualCamera> VirtualCamera;
    Ref<KestrelFollowCamera> FollowComponent;
    DataTag Tag;
    KESTREL_FIELDS(VirtualCamera, FollowComponent, Tag)

    void OnFieldsRead() override;
};

} // namespace kestrel::run
