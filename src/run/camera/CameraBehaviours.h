#pragma once

#include "engine/base/Signal.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"

namespace kestrel::run {

/// A fixed offset for a virtual camera. It is added after every stage, so four times in all.
class CameraRigAdjustExtension : public CameraExtension {
public:
    Vec3 PositionAdjustment;
    Vec3 RotationAdjustment;
    KESTREL_FIELDS(PositionAdjustment, RotationAdjustment)

    void PostPipelineStageCallback(VirtualCamera& camera, CameraStage stage, CameraState& state,
                                   float deltaTime) override;
};

/// Widens what every camera counts as in view, so that what lies just above or below the frame is still drawn.
class CameraCullRewrite : public Component {
public:
    KESTREL_FIELDS(_extraCullHeight)
    void Start() override;
    void OnDestroy() override { _rendering.Reset(); }

private:
    float _extraCullHeight = 0; ///< A share of the field of view.
    Subscription _rendering;
};

/// Gives the camera beside it the field of view of another, or a fixed one.
class CopyCameraValues : public Component {
public:
    KESTREL_FIELDS(_sourceCamera, _overridefocal)
    void Awake() override { _camera = Object().GetComponent<Camera>(); }
    void LateUpdate() override {
        _camera->FieldOfView = _overridefocal > 0 ? _overridefocal : _sourceCamera->FieldOfView;
    }

private:
    Ref<Camera> _sourceCamera;
    Ref<Camera> _camera;
    float _overridefocal = 0;
};

/// Widens the view of the virtual camera beside it on a screen narrower than `Aspect`, so that it shows as much from
/// side to side as there. For the close-ups, whose field of view frames the rider with the guard and his dog.
class KeepWidth : public CameraStageComponent {
public:
    float Aspect = 9.0f / 16; ///< Width over height of the screen that the field of view was chosen for.
    KESTREL_FIELDS(Aspect)

    [[nodiscard]] CameraStage Stage() const override { return CameraStage::Finalize; }
    void MutateCameraState(CameraState& state, float deltaTime) override;
};

/// A marker without behaviour.
class AdjustRelativeToParent : public Component {};

/// Moves its object at a constant velocity along its own axes.
class MoveForward : public Component {
public:
    Vec3 MoveVector;
    KESTREL_FIELDS(MoveVector)
    void Update() override;
};

} // namespace kestrel::run
