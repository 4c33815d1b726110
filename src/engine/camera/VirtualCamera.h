#pragma once

#include "engine/scene/SceneObject.h"

namespace kestrel::engine {

/// Where a camera looks from. Shakes and adjustments go into the corrections, which start from nothing every frame.
struct CameraState {
    Vec3 RawPosition;
    Quat RawOrientation;
    Vec3 PositionCorrection;
    Quat OrientationCorrection;
    float FieldOfView = 60;

    [[nodiscard]] Vec3 CorrectedPosition() const { return RawPosition + PositionCorrection; }
    [[nodiscard]] Quat CorrectedOrientation() const { return RawOrientation * OrientationCorrection; }
};

/// Turns about the vertical axis and then tilts, so that the horizon stays level on the way.
[[nodiscard]] CameraState Lerp(const CameraState& a, const CameraState& b, float t);

enum class CameraStage { Body, Aim, Noise, Finalize };

class VirtualCamera;

/// Works on the state of the virtual camera beside it, at one stage.
class CameraStageComponent : public Component {
public:
    [[nodiscard]] virtual CameraStage Stage() const = 0;
    /// Called whether enabled or not; what an invalid component does is up to it.
    virtual void MutateCameraState(CameraState& state, float deltaTime) = 0;
    [[nodiscard]] bool IsValid() const { return Enabled(); }
};

/// While enabled, is called after every stage of the virtual camera beside it.
class CameraExtension : public Component {
public:
    virtual void PostPipelineStageCallback(VirtualCamera& camera, CameraStage stage, CameraState& state,
                                           float deltaTime) = 0;
};

/// A point of view that the CameraBrain above it may choose while its object is active.
class VirtualCamera : public Component {
public:
    int Priority = 0;
    float FieldOfView = 60; ///< Vertical, in degrees.
    KESTREL_FIELDS(Priority, FieldOfView)

    [[nodiscard]] const CameraState& State() const { return _state; }
    /// Runs the stages, starting from the object's own pose.
    void UpdateState(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    /// Whether the components beside it are still those that `_workers` and `_extensions` were sorted out from.
    [[nodiscard]] bool SortedFromCurrentComponents() const;

    CameraState _state;
    /// The components beside it, as the last update found them. Components are destroyed only between frames.
    std::vector<CameraStageComponent*> _workers;
    std::vector<CameraExtension*> _extensions;
    /// Each component that they were sorted out from, with its class: what a component is depends on its class alone.
    std::vector<std::pair<const Component*, const std::type_info*>> _sortedFrom;
};

} // namespace kestrel::engine
