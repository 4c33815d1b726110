#pragma once

#include "core/ecs/SystemStateMachine.h"
#include "engine/base/Signal.h"
#include "engine/scene/SceneObject.h"
#include "run/flow/SharedData.h"

namespace kestrel::run {

/// All the game's logic: an early and a late group that run in every state, and between them the current state's.
class GameSystems : public std::enable_shared_from_this<GameSystems> {
public:
    GameSystems(EcsWorlds worlds, EcsPhaseGroups early, EcsPhaseGroups late, SystemStateMachine<GameState> states,
                std::shared_ptr<SharedData> shared)
        : Worlds(std::move(worlds)),
          Shared(std::move(shared)),
          Early(std::move(early)),
          Late(std::move(late)),
          States(std::move(states)) {}

    EcsWorlds Worlds;
    std::shared_ptr<SharedData> Shared;
    EcsPhaseGroups Early;
    EcsPhaseGroups Late;
    SystemStateMachine<GameState> States;

    Task<> Initialize(GameState initial);
    void Run();
    /// Ends the frame's events, and makes the last change of state that was asked for.
    Task<> MaybeTransition();
    void Refocus(bool isPause);
};

/// Drives the systems from the engine's frame and its focus notices. An error is logged, and the game goes on.
class GameSystemsRunner final : public Component {
public:
    static Ref<GameSystemsRunner> Run(std::shared_ptr<GameSystems> systems, Log logger);

    Log Logger;
    std::shared_ptr<GameSystems> Systems;

    void OnEnable() override;
    void OnDisable() override { _notices.clear(); }
    void Update() override;

private:
    Task<> SwitchStates();
    template <class Action>
    void Guarded(std::string_view complaint, Action action) const;

    std::vector<Subscription> _notices;
};

} // namespace kestrel::run
