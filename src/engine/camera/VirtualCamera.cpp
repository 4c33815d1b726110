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
    // Sorted out once rather than at every stage: each live camera runs this every frame.
    _workers.clear();
    _extensions.clear();
    for (const auto& component : Object().Components()) {
        if (auto* worker = dynamic_cast<CameraStageComponent*>(component.get())) {
            _workers.push_back(worker);
        }
        if (auto* extension = dynamic_cast<CameraExtension*>(component.get())) {
            _extensions.push_back(extension);
        }
    }
    for (const CameraStage stage : {CameraStage::Body, CameraStage::Aim, CameraStage::Noise, CameraStage::Finalize}) {
        for (CameraStageComponent* worker : _workers) {
            if (worker->Stage() == stage) {
                worker->MutateCameraState(_state, deltaTime);
            }
        }
        for (CameraExtension* extension : _extensions) {
            if (extension->Enabled()) {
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
