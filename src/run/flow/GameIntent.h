#pragma once

#include "engine/base/Enum.h"
#include "gamedata/DataTag.h"
#include "run/flow/GameState.h"

#include <memory>
#include <string>

namespace kestrel::run {

class IEnvironment;
class IScheduler;
struct PickupSpawnConfig;
struct PlayerMovementConfig;

/// The run that is wanted next, as a singleton of the default world. The generator and the character systems prepare
/// it and report back through `State`.
struct GameIntent {
    struct RulesIntent {
        bool AllowRevive = false;
        bool ShowGuardCatch = false;
    };
    /// Empty outside a trial.
    struct TrialsIntent {
        std::string Id;
        std::string NameIdentifier;
    };
    struct IntentState {
        bool RiderReady = false;
        bool SchedulerReady = false;
        bool LevelReady = false;
    };

    GameMode Mode = GameMode::None;
    std::shared_ptr<IScheduler> Scheduler;
    std::shared_ptr<IEnvironment> Environment;
    std::shared_ptr<PlayerMovementConfig> Movement;
    std::shared_ptr<PickupSpawnConfig> Pickups;
    DataTag Rider;
    RulesIntent Rules;
    TrialsIntent Trials;
    IntentState State;

    [[nodiscard]] bool Ready() const { return State.RiderReady && State.SchedulerReady && State.LevelReady; }
};

} // namespace kestrel::run
