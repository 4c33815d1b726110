#include "run/triggers/TriggerSystems.h"

#include "run/player/PlayerComponents.h"
#include "run/triggers/TriggerComponents.h"
#include "run/triggers/TutorialComponents.h"

namespace kestrel::run {

namespace {

template <class Payload>
EcsQuery& Triggered(EcsWorld& world) {
    return world.Filter<Payload, TriggerComponent, TriggeredComponent>();
}

void BlockAllBut(EcsWorld& world, Gesture allowed) {
    for (const Entity player : world.Filter<PlayerInputComponent>()) {
        for (const Enumerator& enumerator : Enumerators<Gesture>()) {
            if (const auto gesture = static_cast<Gesture>(enumerator.Value); gesture != allowed) {
                world.Get<PlayerInputComponent>(player).AddBlockedGesture(gesture, std::numeric_limits<float>::max());
            }
        }
    }
}

void UnblockAll(EcsWorld& world) {
    for (const Entity player : world.Filter<PlayerInputComponent>()) {
        for (const Enumerator& enumerator : Enumerators<Gesture>()) {
            world.Get<PlayerInputComponent>(player).UnblockGesture(static_cast<Gesture>(enumerator.Value));
        }
    }
}

} // namespace

void PushEventTriggerSystem::Run(EcsSystems& systems) {
    for (const Entity entity : World().Filter<TriggerEntityComponent, TriggeredComponent, TriggerEventComponent>()) {
        World().Pop<TriggerEventComponent>(entity)->PushEvent->Push(systems.Shared<SharedData>());
    }
}

void TriggerDestroySystem::Run(EcsSystems&) {
    for (const Entity entity : Triggered<DestroyTriggerComponent>(World())) {
        World().DelEntity(entity);
    }
}

void TutorialStepSystem::Run(EcsSystems& systems) {
    for (const Entity entity : Triggered<TutorialStepComponent>(World())) {
        systems.Shared<SharedData>().Run.TutorialStep = World().Get<TutorialStepComponent>(entity).TutorialStep;
    }
}

void StompedSystem::Run(EcsSystems& systems) {
    for (const Entity entity : Triggered<StompedComponent>(World())) {
        systems.Shared<SharedData>().Run.StompedTimes = World().Get<StompedComponent>(entity).StompedTimes;
    }
}

void TutorialTimeScaleInteractSystem::Run(EcsSystems&) {
    for (const Entity source : World().Filter<CurveTimeScaleDataComponent, TriggeredComponent>()) {
        for (const Entity game : World().Filter<GameComponent>()) {
            World().GetOrAdd<GameTimeScaleCurveComponent>(game) = {World().Get<CurveTimeScaleDataComponent>(source)};
        }
    }
}

void TutorialGestureTimeScaleSystem::Run(EcsSystems&) {
    for (const Entity game : World().Filter<GameTimeScaleCurveComponent>()) {
        auto& slowMotion = World().Get<GameTimeScaleCurveComponent>(game);
        if (Approximately(slowMotion.CurrentTime, 0) && slowMotion.BlockOtherGestures) {
            BlockAllBut(World(), slowMotion.TimeScaleResetGesture);
        }

        const bool onCurve = slowMotion.CurrentTime < slowMotion.Duration;
        if (onCurve) {
            slowMotion.CurrentTime += _shared->Time.DeltaUnscaled;
            const float progress = Clamp01(slowMotion.CurrentTime / slowMotion.Duration);
            _shared->Time.Scale = std::max(slowMotion.Curve.Evaluate(progress), 0.0f);
        }

        bool gestureMade = false;
        for (const GestureEvent event : _shared->Events.All<GestureEvent>()) {
            gestureMade = gestureMade || event.Gesture == slowMotion.TimeScaleResetGesture;
        }
        // The rider does not hear a gesture made while paused. A curve left running would stop the run's last timeline.
        const bool over = slowMotion.ResetWithGesture ? gestureMade && !_shared->Time.Paused : !onCurve;
        if (over || _shared->Events.Count<EndRunEvent>() > 0) {
            End(game);
        }
    }
}

void TutorialGestureTimeScaleSystem::End(Entity game) {
    _shared->Time.Scale = 1;
    if (World().Get<GameTimeScaleCurveComponent>(game).BlockOtherGestures) {
        UnblockAll(World());
    }
    World().Del<GameTimeScaleCurveComponent>(game);
}

} // namespace kestrel::run
