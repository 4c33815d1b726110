#include "run/camera/CameraBehaviours.h"

#include "engine/base/FrameLoop.h"
#include "engine/render/RenderWorld.h"

#include <glm/ext/matrix_clip_space.hpp>

namespace kestrel::run {

void CameraRigAdjustExtension::PostPipelineStageCallback(VirtualCamera&, CameraStage, CameraState& state, float) {
    state.PositionCorrection += PositionAdjustment;
    state.OrientationCorrection *= Euler(RotationAdjustment);
}

void CameraCullRewrite::Start() {
    _rendering = PerGame<RenderWorld>().BeginCameraRendering.Subscribe([this](Camera& camera) {
        const float fieldOfView = glm::radians(camera.FieldOfView * (1 + _extraCullHeight));
        camera.CullingMatrix =
            glm::perspectiveLH_NO(fieldOfView, camera.Aspect(), camera.NearClip, camera.FarClip) * camera.ViewMatrix();
    });
}

void MoveForward::Update() {
    Object().SetPosition(Object().Position() + Object().Rotation() * MoveVector * PerGame<FrameTime>().Delta);
}

} // namespace kestrel::run
