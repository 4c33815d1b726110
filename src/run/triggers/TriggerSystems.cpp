/*
 * Acts on level objects that carry TriggeredComponent: pushes their event, deletes them, or writes
 * their values into the run's shared data. The tutorial's slow motion takes two stages. A
 * triggered source puts a time curve on the game entity, and TutorialGestureTimeScaleSystem then
 * drives the time scale from it each frame until the awaited gesture, the curve's end or the run's
 * end. Its End method restores normal speed and the blocked gestures.
 */
#include "run/triggers/TriggerSystems.h"

#include "run/boards/BoardComponents.h"
#include "run/player/MovementComponents.h"
#include "run/player/PlayerComponents.h"
#include "run/triggers/TriggerComponents.h"
#include "run/triggers/TutorialComponents.h"

namespace kestrel::run {

namespace {

/// Whether the rider is already doing what the gesture starts.
bool IsUnderWay(EcsWorld& world, Gesture gesture) {
    const Entity player = world.FirstEntityWithComponent<Player>();
    switch (gesture) {
    case Gesture::Up:
        return world.Has<Jumping>(player);
    case Gesture::Down:
        // One gesture starts either move, so both count.
        return world.Has<Rolling>(player) || world.Has<Diving>(player);
    case Gesture::SingleTap:
        return world.GetOrFallback<BoardRideComponent>(player).IsRiding();
    default:
        // Any other gesture has no lasting state to look for, so the player has to make it.
        return false;
    }
}

template <class Payload>
EcsQuery& Triggered(EcsWorld& world) {
    return world.Filter<Payload, TriggerComponent, TriggeredComponent>();
}

void BlockAllBut(EcsWorld& world, Gesture allowed) {
    for (const Entity player : world.Filter<PlayerInputComponent>()) {
        for (const Enumerator& enumerator : Enumerators<Gesture>()) {
            if (const auto gesture = static_cast<Gesture>(enumerator.Value); gesture != allowed) {
                // The largest float keeps the block from running out by itself; UnblockAll lifts
                // it.
                world.Get<PlayerInputComponent>(player).AddBlockedGesture(gesture, std::numeric_limits<float>::max());
            }
        }
    }
}

void UnblockAll(EcsWorld& world) {
    for (const Entity player : world.Filter<PlayerInputComponent>()) {
        // Goes through all gestures, including the one left free, so it need not know which that
        // was.
        for (const Enumerator& enumerator : Enumerators<Gesture>()) {
            world.Get<PlayerInputComponent>(player).UnblockGesture(static_cast<Gesture>(enumerator.Value));
        }
    }
}

} // namespace

void PushEventTriggerSystem::Run(EcsSystems& systems) {
    for (const Entity entity : World().Filter<TriggerEntityComponent, TriggeredComponent, TriggerEventComponent>()) {
        // Popping removes the component along with reading it, so the event is pushed once even if
        // the object stays triggered.
        World().Pop<TriggerEventComponent>(entity)->PushEvent->Push(systems.Shared<SharedData>());
    }
}

void TriggerDestroySystem::Run(EcsSystems&) {
    for (const Entity entity : Triggered<DestroyTriggerComponent>(World())) {
        // A deleted entity matches no filter, so systems that run after this one no longer see the
        // trigger.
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
        // Assigned, not added: the object states the total, and repeating this while it stays
        // triggered changes nothing.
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
        // Must be read before the time is advanced below, which ends the starting state.
        const bool starting = Approximately(slowMotion.CurrentTime, 0);
        if (starting && slowMotion.BlockOtherGestures) {
            BlockAllBut(World(), slowMotion.TimeScaleResetGesture);
        }

        // Also taken before the advance, so the curve's last value holds for a frame. With a
        // duration of 1, a step from 0.98 to 1.01 is clamped to progress 1, and the curve counts
        // as finished on the next run. A duration of 0 never gets to the division.
        const bool onCurve = slowMotion.CurrentTime < slowMotion.Duration;
        if (onCurve) {
            slowMotion.CurrentTime += _shared->Time.DeltaUnscaled;
            const float progress = Clamp01(slowMotion.CurrentTime / slowMotion.Duration);
            // A curve may dip below zero between its keys, but time must not run backwards.
            _shared->Time.Scale = std::max(slowMotion.Curve.Evaluate(progress), 0.0f);
        }

        // A player who swiped or tapped as the prompt came up is already under way, and is not asked again.
        bool gestureMade =
            starting && slowMotion.ResetWithGesture && IsUnderWay(World(), slowMotion.TimeScaleResetGesture);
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
    // Read before the component is deleted, since it alone knows whether gestures were blocked.
    if (World().Get<GameTimeScaleCurveComponent>(game).BlockOtherGestures) {
        UnblockAll(World());
    }
    World().Del<GameTimeScaleCurveComponent>(game);
}

} // namespace kestrel::run
