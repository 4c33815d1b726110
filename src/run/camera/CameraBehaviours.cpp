/*
 * Adjusts cameras and objects in small ways: a fixed offset, a taller culling view, a wider field
 * of view on narrow screens and a constant drift.
 */
#include "run/camera/CameraBehaviours.h"

#include "engine/base/Application.h"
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
        // An extra height of 0.5 turns 60 degrees into 90, for culling only; the camera's own
        // field of view stays.
        const float fieldOfView = glm::radians(camera.FieldOfView * (1 + _extraCullHeight));
        camera.CullingMatrix =
            glm::perspectiveLH_NO(fieldOfView, camera.Aspect(), camera.NearClip, camera.FarClip) * camera.ViewMatrix();
    });
}

void KeepWidth::MutateCameraState(CameraState& state, float) {
    const Vec2 screen(PerGame<Application>().ScreenSize);
    if (screen.x <= 0 || screen.y <= 0 || screen.x / screen.y >= Aspect) {
        return;
    }
    // On a 1080 by 2400 screen the ratio is 0.45, so the half height grows by 0.5625 / 0.45 = 1.25
    // and 60 degrees become about 71.6.
    const float halfHeight = std::tan(glm::radians(state.FieldOfView / 2)) * Aspect / (screen.x / screen.y);
    state.FieldOfView = glm::degrees(2 * std::atan(halfHeight));
}

void MoveForward::Update() {
    Object().SetPosition(Object().Position() + Object().Rotation() * MoveVector * PerGame<FrameTime>().Delta);
}

} // namespace kestrel::run
