#pragma once

#include "engine/ecs/Ecs.h"
#include "engine/scene/Layers.h"

namespace kestrel::run {

struct CollisionConfig;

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

} // namespace kestrel::run
