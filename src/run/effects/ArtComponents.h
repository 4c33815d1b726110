#pragma once

#include "engine/animation/Animator.h"
#include "engine/base/Signal.h"

namespace kestrel::engine {
class ParticleSystem;
} // namespace kestrel::engine

namespace kestrel::run {

class FxEventObject;

/// An animator that plays at the rate which `Curve` gives for the rider's normalised speed.
struct AnimatorComponent {
    Ref<engine::Animator> Animator;
    engine::Curve Curve;
    float Speed = 0;
    KESTREL_FIELDS(Animator, Curve, Speed)
};

/// `Finished` in the frame in which a motion reaches its duration, and `Retired` from the next.
enum class MotionState { None, Updating, Finished, Retired };

/// A timed motion. `OnUpdate` gets its progress, from just above 0 to exactly 1.
struct MotionComponent {
    float Duration = 0;
    float T = 0;
    std::function<void(float)> OnUpdate;
    MotionState State = MotionState::None;
};

/// A prop that turns in step with its like, but out of phase by its depth.
struct PhasedRotatorComponent {
    float RotationSpeed = 0; ///< Degrees per second.
    float Phase = 0;         ///< Degrees per unit of depth.
    Ref<SceneObject> Root;
    Ref<SceneObject> Rotator;
    float SpawnZ = -1; ///< Negative until it has been taken from `Root`.
    float ScaleZ = 1;  ///< -1 in a mirrored chunk.
    KESTREL_FIELDS(RotationSpeed, Phase, Root, Rotator, SpawnZ, ScaleZ)
};

// What a level object does in the frame in which its FireStateComponent is `Fired`.

struct TriggeredAnimatorComponent {
    Ref<engine::Animator> Animator;
    std::string Trigger;
    KESTREL_FIELDS(Animator, Trigger)
};

struct TriggeredParticleComponent {
    Ref<engine::ParticleSystem> ParticleSystem;
    KESTREL_FIELDS(ParticleSystem)
};

struct TriggeredPlayerVFXComponent {
    std::shared_ptr<FxEventObject> VFX;
    KESTREL_FIELDS(VFX)
};

/// Passes a clip's event "OnAnimation" on to code.
class AnimationEventsReceiver : public Component {
public:
    Signal<> OnAnimationReceiver;

    void OnAnimation() { OnAnimationReceiver.Raise(); }
    KESTREL_METHODS(&AnimationEventsReceiver::OnAnimation)
};

} // namespace kestrel::run
