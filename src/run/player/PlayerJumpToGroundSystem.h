#pragma once

#include "run/player/MovementHelper.h"
#include "run/player/PlayerMovementConfig.h"
#include "run/revive/ReviveHelper.h"

namespace kestrel::run {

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

} // namespace kestrel::run
