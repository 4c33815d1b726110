#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraBrain.h"

namespace kestrel::engine {

CameraState Lerp(const CameraState& a, const CameraState& b, float t) {
    if (t <= 0 || t >= 1) {
        return t <= 0 ? a : b;
    }
    const Vec3 from = EulerAngles(a.RawOrientation);
    Vec3 turn = EulerAngles(b.RawOrientation) - from;
    for (int axis = 0; axis < 3; ++axis) {
        turn[axis] = Repeat(turn[axis] + 180, 360) - 180;
    }
    return {Lerp(a.RawPosition, b.RawPosition, t), Euler(from + turn * t),
            Lerp(a.PositionCorrection, b.PositionCorrection, t),
            Lerp(a.OrientationCorrection, b.OrientationCorrection, t), Lerp(a.FieldOfView, b.FieldOfView, t)};
}

void VirtualCamera::UpdateState(float deltaTime) {
    _state = {};
    _state.RawPosition = Object().Position();
    _state.RawOrientation = Object().Rotation();
    _state.FieldOfView = FieldOfView;
    for (const CameraStage stage : {CameraStage::Body, CameraStage::Aim, CameraStage::Noise, CameraStage::Finalize}) {
        for (const auto& component : Object().Components()) {
            auto* worker = dynamic_cast<CameraStageComponent*>(component.get());
            if (worker && worker->Stage() == stage) {
                worker->MutateCameraState(_state, deltaTime);
            }
        }
        for (const auto& component : Object().Components()) {
            auto* extension = dynamic_cast<CameraExtension*>(component.get());
            if (extension && extension->Enabled()) {
                extension->PostPipelineStageCallback(*this, stage, _state, deltaTime);
            }
        }
    }
}

void VirtualCamera::OnEnable() {
    if (const Ref<CameraBrain> brain = Object().GetComponentInParent<CameraBrain>()) {
        brain->_candidates.emplace_back(this);
    }
}

void VirtualCamera::OnDisable() {
    if (const Ref<CameraBrain> brain = Object().GetComponentInParent<CameraBrain>()) {
        std::erase(brain->_candidates, Ref<VirtualCamera>(this));
    }
}

} // namespace kestrel::engine
