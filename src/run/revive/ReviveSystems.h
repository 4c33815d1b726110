#pragma once

#include "engine/scene/Ref.h"
#include "run/flow/SharedData.h"

/// From a reported death to the end of the run, or back into it. The systems choose the timeline; its signals change
/// the state, ask for the pose, and mark the rider as `Reviving`.
namespace kestrel::run {

class GuardFollowConfig;

/// Starts the timeline of a death that cannot be revived.
class RunOverSystem final : public IEcsRunSystem {
public:
    RunOverSystem(DataTag finish, DataTag terminate, DataTag water)
        : _finish(finish), _terminate(terminate), _water(water) {}

    void Run(EcsSystems& systems) override;

private:
    DataTag _finish;
    DataTag _terminate;
    DataTag _water;
};

/// Starts the timeline of a death that can.
class RevivePromptSystem final : public IEcsRunSystem {
public:
    RevivePromptSystem(DataTag revive, DataTag waterRevive) : _revive(revive), _waterRevive(waterRevive) {}

    void Run(EcsSystems& systems) override;

private:
    DataTag _revive;
    DataTag _waterRevive;
};

/// Brings a reviving rider back to life, and clears the obstacles around him.
class ReviveSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

/// Poses the guard and his catch at a fixed height of the screen, and puts both back after a revive.
class PlayerGuardRevivePositionSystem final : public IEcsRunSystem {
public:
    explicit PlayerGuardRevivePositionSystem(std::shared_ptr<GuardFollowConfig> config) : _config(std::move(config)) {}

    void Run(EcsSystems&) override;

private:
    void Pose(Entity player, Entity guard);
    void Release(Entity player, Entity guard);

    std::shared_ptr<GuardFollowConfig> _config;
};

/// Ends a revive, once every other system has seen it.
class ReviveClearSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

} // namespace kestrel::run
