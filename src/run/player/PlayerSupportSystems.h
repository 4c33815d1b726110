#pragma once

#include "core/ecs/EcsPackedEntityMapping.h"
#include "run/flow/SharedData.h"
#include "run/player/MovementHelper.h"
#include "run/player/PlayerMovementConfig.h"
#include "run/revive/ReviveHelper.h"

namespace kestrel::economy {
struct BoardsConfig;
}

/// The small systems around the rider's fixed step.
namespace kestrel::run {

/// Installs the tuning by which contacts are classified.
class ConfigureCollisionSystem final : public IEcsInitSystem {
public:
    /// The rider passes through whatever is on `ignoredLayers`.
    explicit ConfigureCollisionSystem(std::shared_ptr<CollisionConfig> config, LayerMask ignoredLayers = {})
        : _config(std::move(config)), _ignoredLayers(ignoredLayers) {}

    void Init(EcsSystems&) override;

private:
    std::shared_ptr<CollisionConfig> _config;
    LayerMask _ignoredLayers;
};

/// Gives the rider his movement components for the length of a run.
class PlayerMovementInitializationSystem final : public IEcsInitSystem, public IEcsDestroySystem {
public:
    explicit PlayerMovementInitializationSystem(std::shared_ptr<PlayerMovementConfig> config)
        : _config(std::move(config)) {}

    void Init(EcsSystems&) override;
    void Destroy(EcsSystems&) override;

private:
    std::shared_ptr<PlayerMovementConfig> _config;
};

/// Counts the distance run, and announces each frame's movement.
class PlayerMovementPositionChangedSystem final : public IEcsInitSystem, public IEcsRunSystem {
public:
    void Init(EcsSystems&) override;
    void Run(EcsSystems&) override;

private:
    EcsShared<SharedData> _shared{this};
    EcsFilter<Player, Position> _players{this};
    EcsPackedEntityMapping<Vec3> _previous;
    double _distance = 0; ///< Unrounded, as a frame's advance is less than a metre.
};

/// Throws a rider who has no business being in the water onto the nearest solid ground ahead in his lane.
class PlayerJumpToGroundSystem final : public IEcsRunSystem {
public:
    PlayerJumpToGroundSystem(std::shared_ptr<PlayerMovementConfig> movementConfig,
                             std::shared_ptr<ReviveConfig> reviveConfig)
        : _movementConfig(std::move(movementConfig)), _reviveConfig(std::move(reviveConfig)) {}

    void Run(EcsSystems&) override;

private:
    [[nodiscard]] std::optional<Vec3> FindLanding(const Position& position) const;
    void JumpTo(Entity player, Vec3 landing);

    EcsFilter<Player, Position, PlayerJumpToGroundComponent, Speed> _players{this};
    MovementHelper _movement{this};
    std::shared_ptr<PlayerMovementConfig> _movementConfig;
    std::shared_ptr<ReviveConfig> _reviveConfig;
};

/// Holds the stumble camera for as long as the rider stumbles.
class PlayerCameraSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

/// Reminds a new player to ride a board that has been full for a while.
class PlayerFeedbackSystem final : public IEcsRunSystem {
public:
    explicit PlayerFeedbackSystem(std::shared_ptr<economy::BoardsConfig> boardConfig)
        : _boardConfig(std::move(boardConfig)) {}

    void Run(EcsSystems&) override;

private:
    EcsShared<SharedData> _shared{this};
    std::shared_ptr<economy::BoardsConfig> _boardConfig;
};

} // namespace kestrel::run
