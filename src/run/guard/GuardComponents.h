#pragma once

#include "engine/animation/Animator.h"

namespace kestrel::run {

/// The objects of the guard and his dog, which go with this component.
struct GuardReferencesComponent {
    Ref<engine::SceneObject> SceneObject;
    Ref<engine::SceneObject> Transform;    ///< Keeps level with the rider.
    Ref<engine::SceneObject> RigTransform; ///< Slides nearer and further behind.
    Ref<engine::Animator> Animator;

    void AutoReset() { Destroy(SceneObject); }
};

struct GuardFollowComponent {
    static constexpr float NoJump = std::numeric_limits<float>::max();

    float XVelocity = 0;
    float CurrentTIn = 0;  ///< Seconds stepped in.
    float CurrentTOut = 0; ///< Seconds stepped out.
    float TOut = 0;        ///< The length of the current step out.
    float CurrentFirstTimeIn = 0;
    float PlayerLastJumpTime = NoJump; ///< The real time of the rider's jump that he has yet to copy.
    bool StopFollow = false;
};

/// Times are in seconds.
class GuardFollowConfig : public Asset {
public:
    float JumpDelay = 0;
    float LineChangeDelay = 0;     ///< The smoothing time of the sideways follow.
    float FirstAppearenceTime = 1; ///< How long he stays in at the start of a run.
    engine::Curve Curve;           ///< The rig's forward offset, from stepped out (0) to stepped in (1).
    float StepInTime = 0;
    float StepOutTime = 0;
    float StepOutFastTime = 0;
    float YVelocitySmooth = 0;
    float EndPosScreenY = 0; ///< Where he stands with his catch, as a share of the screen's height.
    float CatchSpeed = 0;    ///< The share of the remaining way that he closes per second.
    float LastZOffset = 0;
    Layers::Index EndRunLayer = Layers::Default;
    KESTREL_FIELDS(JumpDelay, LineChangeDelay, FirstAppearenceTime, Curve, StepInTime, StepOutTime, StepOutFastTime,
                   YVelocitySmooth, EndPosScreenY, CatchSpeed, LastZOffset, EndRunLayer)
};

} // namespace kestrel::run
