#pragma once

#include "core/events/Events.h"
#include "engine/ecs/Ecs.h"
#include "run/flow/GameState.h"
#include "run/flow/RunData.h"

namespace kestrel::core {
struct DebugSettings;
}

namespace kestrel::profile {
class PlayerProfile;
}

namespace kestrel::run {

/// The game state as it was at the start of the frame.
struct StateData {
    bool HasChanged = false;
    GameState Previous = GameState::None;
    GameState Current = GameState::None;
};

/// In seconds. A pause or a scale that is set in one frame governs a later one.
struct TimeData {
    bool Paused = false;
    float Scale = 1;
    float Delta = 0; ///< Exactly 0 while paused.
    float DeltaUnscaled = 0;
    float DeltaFixed = 0.008333334f; ///< One step of the rider's movement.
    float TotalSinceStartup = 0;     ///< Real time.
    float Total = 0;                 ///< Game time.
    int Frame = 0;
};

struct ConsoleData {
    bool IsVisible = false;
};

/// What every system of the game shares: `EcsShared<SharedData> _shared{this};`.
struct SharedData {
    /// With default debug settings and an empty profile, which the composition replaces by the real ones.
    SharedData();

    core::Events Events;         ///< Emptied at the end of every frame.
    core::Events TimelineEvents; ///< Emptied by the timeline system.
    StateData State;
    TimeData Time;
    ConsoleData Console;
    std::shared_ptr<DebugSettings> Debug;
    RunData Run;
    std::shared_ptr<profile::PlayerProfile> Profile;
};

} // namespace kestrel::run
