#pragma once

#include "core/ecs/SystemPhases.h"
#include "run/flow/SharedData.h"

namespace kestrel::trials {
class ITrialsService;
}

namespace kestrel::run {

/// At home: starts the trial run that has been asked for as soon as it is ready, and brings the player's trials up to
/// date once a second.
class TrialHomeScreenFlowSystem final : public IEcsInitSystem, public IEcsRunSystem {
public:
    static constexpr float RefreshInterval = 1;

    explicit TrialHomeScreenFlowSystem(trials::ITrialsService& trials) : _trials(trials) {}

    void Init(EcsSystems& systems) override;
    void Run(EcsSystems& systems) override;

private:
    EcsShared<SharedData> _shared{this};
    trials::ITrialsService& _trials;
    float _timeAccumulated = 0;
    bool _started = false;
};

/// In a trial run: when the rider passes the trial's finishing line, hands the rider's animator to the timeline and
/// plays the trial's end. In an endless run the finishing line is left alone.
class TrialEndSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

/// After a trial run: with the end-of-run position, shows each crew with its close-up camera and stands the rider
/// beside it, once per position event.
class TrialRunOverSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

} // namespace kestrel::run
