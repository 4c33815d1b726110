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

} // namespace kestrel::run
