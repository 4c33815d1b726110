#pragma once

#include "core/container/DiContainer.h"
#include "core/ecs/SystemPhases.h"
#include "engine/base/Signal.h"
#include "gamedata/records/Ladders.h"
#include "run/flow/GameIntent.h"
#include "run/flow/SharedData.h"

// The systems of the home state that join its screens to the flow of runs.

namespace kestrel::economy {
struct UnlocksCollectionConfig;
}
namespace kestrel::profile {
class IPlayerLevelService;
}

namespace kestrel::ui {

class UITransition;

/// Shows the home screens, and starts one run when the player taps. A tap before the run is ready, or while a wipe
/// comes, covers home or goes, is lost.
class UIShowHomeScreenSystem final : public IEcsInitSystem, public IEcsRunSystem {
public:
    explicit UIShowHomeScreenSystem(std::shared_ptr<const UITransition> transition)
        : _transition(std::move(transition)) {}

    void Init(EcsSystems& systems) override;
    void Run(EcsSystems& systems) override;

private:
    void StartRun();

    std::shared_ptr<const UITransition> _transition;
    bool _hasStartedRun = false;
    Subscription _taps;
    EcsWorldRef _ui{this, EcsConstants::UIWorldName};
    EcsShared<run::SharedData> _shared{this};
    EcsSingleton<run::GameIntent> _intent{this};
};

/// Opens the score ladder after an endless run that passed one of its steps for the first time.
class UIShowLadderOnNewHighscoreSystem final : public IEcsInitSystem {
public:
    UIShowLadderOnNewHighscoreSystem(std::vector<RiderLadder> ladders,
                                     std::shared_ptr<const economy::UnlocksCollectionConfig> unlocks)
        : _ladders(std::move(ladders)), _unlocks(std::move(unlocks)) {}

    void Init(EcsSystems& systems) override;

private:
    std::vector<RiderLadder> _ladders;
    std::shared_ptr<const economy::UnlocksCollectionConfig> _unlocks;
    EcsShared<run::SharedData> _shared{this};
    EcsSingleton<run::GameIntent> _intent{this};
};

/// Opens the level-up screen while a level is pending and nothing covers the home screens.
class LevelUpSystem final : public IEcsRunSystem {
public:
    using Dependencies = Needs<profile::IPlayerLevelService&>;
    explicit LevelUpSystem(profile::IPlayerLevelService& levelService) : _levelService(levelService) {}

    void Run(EcsSystems& systems) override;

private:
    profile::IPlayerLevelService& _levelService;
    EcsWorldRef _ui{this, EcsConstants::UIWorldName};
};

} // namespace kestrel::ui
