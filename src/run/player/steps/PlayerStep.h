#pragma once

#include "run/flow/SharedData.h"
#include "run/player/MovementHelper.h"
#include "run/player/PlayerMovementConfig.h"

namespace kestrel::run {

class PlayerCommandsStep;
class PlayerVelocityHorizontalStep;
class PlayerVelocityForwardStep;
class PlayerVelocityVerticalStep;
class PlayerMoveStep;
class PlayerTriggersStep;
class PlayerInteractionTarpsStep;
class PlayerInteractionFixedJumpStep;
class PlayerCollisionGatherStep;
class PlayerCollisionAnalyzeStep;
class PlayerStateStep;

/// One stage of the rider's fixed step, for every player that has the `Needed` components.
/// Stages hand work to each other through components only, and never look at the frame's delta.
template <class... Needed>
class PlayerStep : public IEcsRunSystem {
public:
    void Run(EcsSystems&) override {
        for (const Entity player : _players) {
            Step(player);
        }
    }

protected:
    virtual void Step(Entity player) = 0;

    [[nodiscard]] float StepSeconds() const { return _shared->Time.DeltaFixed; }

    EcsShared<SharedData> _shared{this};
    MovementHelper _movement{this};

private:
    EcsFilter<Player, Needed...> _players{this};
};

/// A stage that reads the movement tuning.
template <class... Needed>
class TunedPlayerStep : public PlayerStep<Needed...> {
public:
    explicit TunedPlayerStep(std::shared_ptr<PlayerMovementConfig> config) : _config(std::move(config)) {}

protected:
    std::shared_ptr<PlayerMovementConfig> _config;
};

} // namespace kestrel::run
