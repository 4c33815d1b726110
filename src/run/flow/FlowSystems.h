#pragma once

#include "core/ecs/SystemPhases.h"
#include "core/logging/Log.h"
#include "run/flow/SharedData.h"

namespace kestrel::ui {
class UITransition;
}

/// The small systems that move the game from one state to the next.
namespace kestrel::run {

/// Asks for a state once per visit of its own, as soon as `IsDue` holds.
class ChangeStateSystem : public IEcsInitSystem, public IEcsRunSystem {
public:
    explicit ChangeStateSystem(GameState toState) : _toState(toState) {}

    void Init(EcsSystems&) override { _fired = false; }
    void Run(EcsSystems&) final;

protected:
    /// Asked once a frame until it holds.
    virtual bool IsDue() = 0;

    EcsShared<SharedData> _shared{this};

private:
    GameState _toState;
    bool _fired = false;
};

/// In the first frame.
class ChangeStateOnRunSystem final : public ChangeStateSystem {
public:
    using ChangeStateSystem::ChangeStateSystem;

private:
    bool IsDue() override { return true; }
};

/// Once the rider and the track of the next run are ready.
class ChangeStateOnReadyForPlaySystem final : public ChangeStateSystem {
public:
    using ChangeStateSystem::ChangeStateSystem;

private:
    bool IsDue() override;
};

/// After that much game time.
class ChangeStateAfterTimeSystem final : public ChangeStateSystem {
public:
    ChangeStateAfterTimeSystem(TimeSpan timespan, GameState toState)
        : ChangeStateSystem(toState), _timespan(timespan) {}

    void Init(EcsSystems& systems) override;

private:
    bool IsDue() override;

    TimeSpan _timespan;
    float _secondsPassed = 0;
};

class ChangeStateOnCancelSystem final : public ChangeStateSystem {
public:
    ChangeStateOnCancelSystem(CancellationToken token, GameState toState)
        : ChangeStateSystem(toState), _token(std::move(token)) {}

private:
    bool IsDue() override { return _token.IsCancellationRequested(); }

    CancellationToken _token;
};

/// Holds its state back until the transition screen covers the game.
class TransitionInSystem final : public IEcsLoadSystem {
public:
    TransitionInSystem(Log logger, std::shared_ptr<ui::UITransition> transition)
        : _logger(std::move(logger)), _transition(std::move(transition)) {}

    Task<> Load(EcsSystems&) override;

private:
    Log _logger;
    std::shared_ptr<ui::UITransition> _transition;
};

/// Keeps the entity that stands for the game.
class GameSystem final : public IEcsInitSystem, public IEcsDestroySystem {
public:
    void Init(EcsSystems&) override;
    void Destroy(EcsSystems&) override;
};

/// Copies the engine's clock into the shared data.
class TimeSyncSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

/// Hands the wanted scale, or the pause, to the engine's clock.
class TimeScaleSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

struct SharedSystems {
    /// Gives a group that runs outside the game's own what it needs from the engine.
    static void AddEngineData(EcsSystems& systems) { systems.Add(std::make_shared<TimeSyncSystem>()); }
};

} // namespace kestrel::run
