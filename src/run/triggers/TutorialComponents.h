#pragma once

#include "core/scene/MonoProvider.h"
#include "engine/base/Curve.h"
#include "run/flow/RunEvents.h"

/// What the triggers of the tutorial carry.
namespace kestrel::run {

struct TutorialStepComponent {
    int TutorialStep = 0;
    KESTREL_FIELDS(TutorialStep)
};

/// Slow motion. It starts over in every frame in which its object is triggered, so the trigger must be removed on
/// exit or destroyed.
struct CurveTimeScaleDataComponent {
    engine::Curve Curve; ///< The time scale over 0..1.
    float Duration = 0;  ///< Real seconds.
    Gesture TimeScaleResetGesture = Gesture::None;
    bool BlockOtherGestures = false;
    bool ResetWithGesture = false; ///< Whether only the gesture ends it, rather than the end of the curve.
    KESTREL_FIELDS(Curve, Duration, TimeScaleResetGesture, BlockOtherGestures, ResetWithGesture)
};

/// The slow motion under way, on the game entity.
struct GameTimeScaleCurveComponent : CurveTimeScaleDataComponent {
    float CurrentTime = 0;
};

/// A prompt that is shown when the object is triggered.
struct TutorialScreenComponent {
    Ref<SceneObject> ScreenTemplate;
    float DespawnDelay = 0;
    bool DespawnOnExit = false;
    KESTREL_FIELDS(ScreenTemplate, DespawnDelay, DespawnOnExit)
};

struct TutorialStepComponentProvider final : MonoProvider<TutorialStepComponent> {};
struct CurveTimeScaleDataComponentProvider final : MonoProvider<CurveTimeScaleDataComponent> {};
struct TutorialScreenComponentProvider final : MonoProvider<TutorialScreenComponent> {};

} // namespace kestrel::run
