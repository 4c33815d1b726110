#pragma once

#include "engine/ecs/Ecs.h"
#include "run/player/PlayerMovementConfig.h"

namespace kestrel::run {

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

} // namespace kestrel::run
