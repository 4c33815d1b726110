#pragma once

#include "engine/camera/VirtualCamera.h"

namespace kestrel::engine {

class Camera;

/// Moves the output camera to the active virtual camera below it with the highest priority (among equals, the one
/// activated last), blending from the one before. It moves only in ManualUpdate.
class CameraBrain : public Component {
public:
    /// By the names of the cameras' objects; an empty name matches any.
    struct CustomBlend {
        std::string From;
        std::string To;
        float Time = 0;
        KESTREL_FIELDS(From, To, Time)
    };

    Ref<Camera> Output;
    float DefaultBlend = 0.5f; ///< Seconds.
    std::vector<CustomBlend> Blends;
    KESTREL_FIELDS(Output, DefaultBlend, Blends)

    /// The chosen camera, overrides apart; empty when none is active.
    [[nodiscard]] Ref<VirtualCamera> ActiveVirtualCamera() const;
    /// Each camera that the next update will use, once: the active one, those being blended from, and the overrides'.
    [[nodiscard]] const std::vector<Ref<VirtualCamera>>& LiveCameras();
    void ManualUpdate(float deltaTime);

    /// Shows a blend from `a` to `b` in place of the brain's own choice, which stands in for an empty camera.
    /// An unknown `id` (such as -1) makes a new override; later ones lie over earlier ones. Returns its id.
    int SetCameraOverride(int id, const Ref<VirtualCamera>& a, const Ref<VirtualCamera>& b, float weightB);
    void ReleaseCameraOverride(int id);

private:
    friend class VirtualCamera;

    struct Arrival {
        Ref<VirtualCamera> Camera;
        float Length = 0;
        float Elapsed = 0;
    };
    struct Override {
        int Id = 0;
        Ref<VirtualCamera> A, B;
        float WeightB = 1;
    };

    void Choose();
    [[nodiscard]] float BlendTime(const VirtualCamera& from, const VirtualCamera& to) const;

    std::vector<Ref<VirtualCamera>> _candidates; ///< In the order of activation.
    /// The oldest first. All keep moving, so an interrupted blend does not leave a running rider behind.
    std::vector<Arrival> _arrivals;
    std::vector<Override> _overrides;
    std::vector<Ref<VirtualCamera>> _live, _wereLive;
    CameraState _state;
    int _lastOverrideId = 0;
};

class TypeRegistry;
void RegisterCameraRigTypes(TypeRegistry& types);

} // namespace kestrel::engine
