#pragma once

#include "engine/ecs/Ecs.h"

namespace kestrel::run {

/// Holds the stumble camera for as long as the rider stumbles.
class PlayerCameraSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

} // namespace kestrel::run
