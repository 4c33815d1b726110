/*
 * Turns a shake request into corrections on a virtual camera's state. OnCameraShake copies the
 * matching noise data into the entity's shake component and fills its clocks; MutateCameraState
 * later looks the component up again and adds either Perlin noise or curve samples. The Perlin
 * profile wins when both are set.
 */
#include "run/camera/KestrelCameraShake.h"

#include "engine/base/Random.h"
#include "engine/base/Runtime.h"
#include "engine/ecs/EcsWorld.h"

namespace kestrel::run {

AnimationCurveNoiseSettings::Sample AnimationCurveNoiseSettings::GetSignal(float timeSinceSignalStart) const {
    // A signal without a length is read at 1, the end of its curves, which also avoids a division
    // by zero. Half a second into a signal of 2 seconds reads at 0.25.
    const float u = SignalDuration() > 0 ? timeSinceSignalStart / SignalDuration() : 1;
    return {{XPosition.Evaluate(u), YPosition.Evaluate(u), ZPosition.Evaluate(u)},
            Euler(Vec3(XRotation.Evaluate(u), YRotation.Evaluate(u), ZRotation.Evaluate(u)) * 180.0f)};
}

void KestrelCameraShake::OnCameraShake(CameraShakeComponent& shake) {
    const auto noise = std::ranges::find(NoiseDatas, shake.Tag, &NoiseData::Tag);
    if (noise == NoiseDatas.end()) {
        return;
    }
    shake.NoiseData = *noise;
    // All clocks start at the longest axis: durations of 0.5, 1 and 0.2 give 1.
    shake.Duration = shake.Time = shake.NoiseTime = noise->Duration();
    shake.NoiseFrequencyGain = noise->FrequencyGain;
    ReSeed();
}

void KestrelCameraShake::ReSeed() {
    for (int axis = 0; axis < 3; ++axis) {
        _noiseOffsets[axis] = PerGame<Random>().Range(-1000.0f, 1000.0f);
    }
}

void KestrelCameraShake::MutateCameraState(CameraState& state, float) {
    const std::optional<Entity> entity = _entity.Unpack();
    // The component is looked up on every call, because the entity may be gone or may have stopped
    // shaking since the last one.
    CameraShakeComponent* shake = entity ? _entity.World()->Find<CameraShakeComponent>(*entity) : nullptr;
    if (!shake || !shake->NoiseData) {
        return;
    }
    if (shake->NoiseData->PerlinNoiseProfile) {
        if (IsValid()) {
            AddPerlinNoise(state, *shake);
        }
    } else if (const auto& curves = shake->NoiseData->AnimationCurveNoiseProfile) {
        // The curves take their length from this field, so it has to be written before the
        // sampling below. Time counts down: with 0.5 of 2 seconds left, the signal is read at 1.5.
        curves->OverrideSignalDuration = shake->NoiseData->Duration();
        const AnimationCurveNoiseSettings::Sample signal = curves->GetSignal(curves->SignalDuration() - shake->Time);
        state.PositionCorrection += signal.Position;
        state.OrientationCorrection *= signal.Rotation;
    }
}

void KestrelCameraShake::AddPerlinNoise(CameraState& state, CameraShakeComponent& shake) {
    if (!std::exchange(_initialized, true)) {
        shake.NoiseTime = shake.Duration;
        if (glm::dot(_noiseOffsets, _noiseOffsets) < 1e-10f) {
            ReSeed();
        }
    }
    const NoiseData& noise = *shake.NoiseData;
    const Vec3 durations(noise.DurationX, noise.DurationY, noise.DurationZ);
    Vec3 gain;
    for (int axis = 0; axis < 3; ++axis) {
        // An axis shakes during the first seconds of the whole: with a Duration of 2, an axis of
        // 0.5 stops once Time falls below 1.5.
        if (durations[axis] > 0 && shake.Time >= shake.Duration - durations[axis]) {
            gain[axis] = noise.AmplitudeGain * noise.ScaleNoiseCurve.Evaluate(1 - shake.Time / durations[axis]);
        }
    }
    // Measured on the faster clock, so the frequency gain speeds up the noise without changing how
    // long the shake lasts.
    const float elapsed = shake.Duration - shake.NoiseTime;
    const Vec3 position = NoiseProfile::Combine(noise.PerlinNoiseProfile->Position, elapsed, _noiseOffsets);
    const Vec3 rotation = NoiseProfile::Combine(noise.PerlinNoiseProfile->Orientation, elapsed, _noiseOffsets);
    state.PositionCorrection += (state.CorrectedOrientation() * position) * gain;
    state.OrientationCorrection *= Euler(rotation * gain);
}

} // namespace kestrel::run
