/*
 * Ties the shield's start, animation, burst and hiding to one system that is driven through Init,
 * Run and Destroy. The private steps each work on a player entity, and only Activate is also
 * handed the run's shared data.
 */
#pragma once

#include "core/pools/Pool.h"
#include "engine/ecs/Ecs.h"

namespace kestrel::run {

struct BouncyShieldPickupConfig;
class FxConfig;
struct SharedData;

/// The shield around the rider: its time, its model, its pull on pickups ahead, and its burst.
class BouncyShieldProcessSystem final : public IEcsInitSystem, public IEcsRunSystem, public IEcsDestroySystem {
public:
    BouncyShieldProcessSystem(std::shared_ptr<const FxConfig> fxConfig,
                              std::shared_ptr<const BouncyShieldPickupConfig> config)
        : _fxConfig(std::move(fxConfig)), _config(std::move(config)) {}

    void Init(EcsSystems& systems) override;
    void Run(EcsSystems& systems) override;
    void Destroy(EcsSystems& systems) override;

private:
    void Activate(Entity player, SharedData& shared);
    void Animate(Entity player);
    void Burst(Entity player);
    void HideModel(Entity player);

    std::shared_ptr<const FxConfig> _fxConfig;
    std::shared_ptr<const BouncyShieldPickupConfig> _config;
    // Empty after construction, so it must be filled before it is dereferenced.
    std::optional<Pool> _pool;
    int _boardLayer = -1;
};

} // namespace kestrel::run
