#include "run/trials/TrialSystems.h"

#include "run/flow/GameIntent.h"
#include "run/flow/RunEvents.h"
#include "trials/ITrialsService.h"

namespace kestrel::run {

void TrialHomeScreenFlowSystem::Init(EcsSystems&) {
    _started = false;
}

void TrialHomeScreenFlowSystem::Run(EcsSystems&) {
    const GameIntent intent = World().FirstComponentOrFallback<GameIntent>();
    if (!_started && intent.Mode == GameMode::TrialRun && intent.Ready()) {
        // Once per visit: the state changes at the end of the frame.
        _started = true;
        _shared->Events.Push(StateChangeEvent{GameState::HomeToRun});
    }
    _timeAccumulated += _shared->Time.Delta;
    if (_timeAccumulated < RefreshInterval) {
        return;
    }
    _timeAccumulated = 0;
    _trials.TryRefreshTrials();
}

} // namespace kestrel::run
