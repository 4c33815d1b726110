/*
 * Links the engine and the run's shared data in small steps. The state systems push a
 * StateChangeEvent, which GameSystems::MaybeTransition picks up later, while the time systems copy
 * the clock in and hand the wanted scale back.
 */
#include "run/flow/FlowSystems.h"

#include "engine/base/FrameLoop.h"
#include "engine/base/Runtime.h"
#include "run/flow/GameIntent.h"
#include "run/flow/RunEvents.h"
#include "ui/library/UITransition.h"

namespace kestrel::run {

void ChangeStateSystem::Run(EcsSystems&) {
    // The flag is tested first, so IsDue is not asked again after it held, until Init clears the
    // flag.
    if (!_fired && IsDue()) {
        _fired = true;
        _shared->Events.Push(StateChangeEvent{_toState});
    }
}

bool ChangeStateOnReadyForPlaySystem::IsDue() {
    return World().FirstComponentOrFallback<GameIntent>().Ready();
}

void ChangeStateAfterTimeSystem::Init(EcsSystems& systems) {
    // Without the base call the system would stay fired after its first visit and never ask again.
    ChangeStateSystem::Init(systems);
    _secondsPassed = 0;
}

bool ChangeStateAfterTimeSystem::IsDue() {
    // Asking also counts the time, which works because Run asks once a frame. With a Delta of 0.5
    // and a timespan of one second, the second call is the first to hold.
    _secondsPassed += _shared->Time.Delta;
    return _timespan.TotalSeconds() <= _secondsPassed;
}

Task<> TransitionInSystem::Load(EcsSystems&) {
    // The error ends here as a warning, so a failed wipe does not fail the load of the state.
    try {
        co_await _transition->WipeInAsync();
    } catch (const std::exception& error) {
        _logger.Warning(std::string("Failed to trigger wipe in transition: ") + error.what());
    }
}

void GameSystem::Init(EcsSystems&) {
    const Entity game = World().NewEntity();
    World().Add<GameComponent>(game);
    World().Add<EventComponent<EndRunPositionEvent>>(game);
}

void GameSystem::Destroy(EcsSystems&) {
    for (const Entity game : World().Filter<GameComponent>()) {
        World().DelEntity(game);
    }
}

void TimeSyncSystem::Run(EcsSystems& systems) {
    const FrameTime& clock = PerGame<FrameTime>();
    TimeData& time = systems.Shared<SharedData>().Time;
    time.Delta = clock.Delta;
    time.DeltaUnscaled = clock.UnscaledDelta;
    time.TotalSinceStartup = static_cast<float>(clock.UnscaledTotal);
    time.Total = static_cast<float>(clock.Total);
    time.Frame = static_cast<int>(clock.Frame);
}

void TimeScaleSystem::Run(EcsSystems& systems) {
    const TimeData& time = systems.Shared<SharedData>().Time;
    // A pause wins over any scale but leaves the wanted one in the shared data, to be handed on
    // again afterwards.
    PerGame<FrameTime>().Scale = time.Paused ? 0 : time.Scale;
}

} // namespace kestrel::run
