#pragma once

#include "engine/camera/NoiseProfile.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/ecs/Entity.h"
#include "gamedata/DataTag.h"

namespace kestrel::run {

struct CameraShakeComponent;

/// A shake drawn as six curves over 0..1 of its duration. A rotation of 1 is half a turn.
class AnimationCurveNoiseSettings : public Asset {
public:
    struct Sample {
        Vec3 Position;
        Quat Rotation;
    };

    Curve XPosition, YPosition, ZPosition;
    Curve XRotation, YRotation, ZRotation;
    float OverrideSignalDuration = 0;
    KESTREL_FIELDS(XPosition, YPosition, ZPosition, XRotation, YRotation, ZRotation, OverrideSignalDuration)

    [[nodiscard]] float SignalDuration() const { return OverrideSignalDuration; }
    [[nodiscard]] Sample GetSignal(float timeSinceSignalStart) const;
};

/// The noise stage of a virtual camera: it adds the shake that the camera's entity carries.
class KestrelCameraShake : public CameraStageComponent {
public:
    /// One kind of shake. Each axis shakes for its own number of seconds.
    struct NoiseData {
        std::string Name;
        DataTag Tag;
        std::shared_ptr<NoiseProfile> PerlinNoiseProfile;
        float DurationX = 0;
        float DurationY = 0;
        float DurationZ = 0;
        float AmplitudeGain = 1;
        float FrequencyGain = 1;
        std::shared_ptr<AnimationCurveNoiseSettings> AnimationCurveNoiseProfile; ///< Used without the other.
        Curve ScaleNoiseCurve;
        KESTREL_FIELDS(Name, Tag, PerlinNoiseProfile, DurationX, DurationY, DurationZ, AmplitudeGain, FrequencyGain,
                       AnimationCurveNoiseProfile, ScaleNoiseCurve)

        [[nodiscard]] float Duration() const { return std::max({DurationX, DurationY, DurationZ}); }
    };

    std::vector<NoiseData> NoiseDatas;
    KESTREL_FIELDS(NoiseDatas)

    void InitPool(PackedEntityWithWorld cameraEntity) { _entity = std::move(cameraEntity); }
    /// Starts the shake that the component's tag names; an unknown tag changes nothing.
    void OnCameraShake(CameraShakeComponent& shake);
    void ReSeed();

    [[nodiscard]] CameraStage Stage() const override { return CameraStage::Noise; }
    void MutateCameraState(CameraState& state, float deltaTime) override;

private:
    void AddPerlinNoise(CameraState& state, CameraShakeComponent& shake);

    PackedEntityWithWorld _entity;
    Vec3 _noiseOffsets;
    bool _initialized = false;
};

/// On a virtual camera's entity while it shakes.
struct CameraShakeComponent {
    DataTag Tag;
    float Time = 0;      ///< Seconds left.
    float NoiseTime = 0; ///< Counts down like `Time`, but faster by the frequency gain.
    float Duration = 0;
    std::optional<KestrelCameraShake::NoiseData> NoiseData;
    float NoiseFrequencyGain = 0;
};

} // namespace kestrel::run
