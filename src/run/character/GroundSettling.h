#pragma once

#include "engine/camera/VirtualCamera.h"

// A rider who crashes or gives up in mid-air stays there as far as the game is concerned, and a revive goes on from
// there. These two show the scene on the ground below instead.
namespace kestrel::run {

/// Lowers its object from its parent towards the ground.
class GroundSettler : public Component {
public:
    float Weight = 0;     ///< The share of the way down; clips key it.
    float RestHeight = 0; ///< How far above the ground the parent may be without any lowering.
    KESTREL_FIELDS(Weight, RestHeight)

    void LateUpdate() override;
};

/// Lowers the follow camera beside it by the rider's height above the ground.
class GroundedView : public CameraStageComponent {
public:
    [[nodiscard]] CameraStage Stage() const override { return CameraStage::Aim; }
    void MutateCameraState(CameraState& state, float deltaTime) override;
};

} // namespace kestrel::run
