/*
 * Builds a virtual camera's state for the frame and blends two such states. On enabling, a camera
 * joins the candidates of the brain that it finds through its parents, and it leaves them on
 * disabling. UpdateState starts from the object's own pose and passes a single state through the
 * workers and extensions, stage by stage. Those are held as raw pointers, so the lists are checked
 * against the object's components before each use.
 */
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
        // Wraps each difference to at most half a turn either way, so that the blend takes the
        // short way round: from 350 to 10 degrees, -340 becomes 20.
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
    // Sorted out only when the components change, rather than at every stage or in every frame: each live camera runs
    // this every frame, and the casts were most of its cost.
    if (!SortedFromCurrentComponents()) {
        _workers.clear();
        _extensions.clear();
        _sortedFrom.clear();
        for (const auto& component : Object().Components()) {
            if (auto* worker = dynamic_cast<CameraStageComponent*>(component.get())) {
                _workers.push_back(worker);
            }
            if (auto* extension = dynamic_cast<CameraExtension*>(component.get())) {
                _extensions.push_back(extension);
            }
            const Component& part = *component;
            // The class is kept with the address because a new component may get the memory of a
            // destroyed one. The address alone would then match, and the lists would keep stale
            // pointers.
            _sortedFrom.emplace_back(&part, &typeid(part));
        }
    }
    for (const CameraStage stage : {CameraStage::Body, CameraStage::Aim, CameraStage::Noise, CameraStage::Finalize}) {
        for (CameraStageComponent* worker : _workers) {
            if (worker->Stage() == stage) {
                worker->MutateCameraState(_state, deltaTime);
            }
        }
        // Extensions see the state once all workers of this stage have changed it, and before the
        // next stage starts.
        for (CameraExtension* extension : _extensions) {
            if (extension->Enabled()) {
                extension->PostPipelineStageCallback(*this, stage, _state, deltaTime);
            }
        }
    }
}

bool VirtualCamera::SortedFromCurrentComponents() const {
    const auto& components = Object().Components();
    return std::ranges::equal(components, _sortedFrom, [](const auto& component, const auto& sorted) {
        const Component& part = *component;
        return &part == sorted.first && typeid(part) == *sorted.second;
    });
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
