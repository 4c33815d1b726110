#pragma once

#include "core/ecs/EcsPackedEntityMapping.h"
#include "run/flow/SharedData.h"
#include "run/player/MovementComponents.h"

namespace kestrel::run {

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

} // namespace kestrel::run
