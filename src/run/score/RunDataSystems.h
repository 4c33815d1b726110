#pragma once

#include "run/flow/SharedData.h"
#include "run/score/StatsConfig.h"

namespace kestrel::gamedata {
class IGamedataService;
}

namespace kestrel::profile {
class IPlayerLevelService;
class IProfileService;
} // namespace kestrel::profile

namespace kestrel::trials {
class ITrialsService;
}

/// The life of `RunData`: cleared before a run, filled during it, and credited after it.
namespace kestrel::run {

class ResetRunDataSystem final : public IEcsInitSystem {
public:
    void Init(EcsSystems& systems) override { systems.Shared<SharedData>().Run.Reset(); }
};

/// Copies the run's stats into its data every frame. While the rider is dying the clock and the counters stand still.
class RunDataSystem final : public IEcsInitSystem, public IEcsRunSystem {
public:
    explicit RunDataSystem(std::shared_ptr<StatsConfig> config) : _config(std::move(config)) {}

    void Init(EcsSystems&) override;
    void Run(EcsSystems&) override;

private:
    EcsRunBefore<class ScoreSystem> _before{this};
    EcsShared<SharedData> _shared{this};
    std::shared_ptr<StatsConfig> _config;
};

/// Experience is the time survived.
class XPSystem final : public IEcsRunSystem {
public:
    explicit XPSystem(std::shared_ptr<StatsConfig> config) : _config(std::move(config)) {}

    void Run(EcsSystems& systems) override;

private:
    std::shared_ptr<StatsConfig> _config;
};

/// The first run is worth just over one level, however long it lasts.
class FixedXpFirstRunSystem final : public IEcsRunSystem {
public:
    FixedXpFirstRunSystem(profile::IProfileService& profileService, IGamedataService& gamedataService,
                          std::shared_ptr<StatsConfig> config)
        : _profileService(profileService), _gamedataService(gamedataService), _config(std::move(config)) {}

    void Run(EcsSystems& systems) override;

private:
    profile::IProfileService& _profileService;
    IGamedataService& _gamedataService;
    std::shared_ptr<StatsConfig> _config;
};

/// The one place where a finished run reaches the stored profile.
class RunDataUpdateAndPersistProfileSystem final : public IEcsInitSystem {
public:
    RunDataUpdateAndPersistProfileSystem(profile::IProfileService& profileService,
                                         profile::IPlayerLevelService& levelService, trials::ITrialsService& trials)
        : _profileService(profileService), _levelService(levelService), _trials(trials) {}

    void Init(EcsSystems& systems) override;

private:
    profile::IProfileService& _profileService;
    profile::IPlayerLevelService& _levelService;
    trials::ITrialsService& _trials;
};

} // namespace kestrel::run
