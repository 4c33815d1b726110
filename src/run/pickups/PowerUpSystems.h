#pragma once

#include "engine/ecs/Ecs.h"
#include "run/pickups/PickupReleaser.h"

namespace kestrel::run {

struct CoinDoublerConfig;
struct CoinSackPickupConfig;

/// Marks the player for each kind of power-up collected in this frame; several of one kind count once.
class PowerUpsSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

/// Fills the board to twice its capacity.
class BatteryProcessSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

/// Doubles every coin on the track for a time.
class CoinDoublerProcessSystem final : public IEcsRunSystem {
public:
    explicit CoinDoublerProcessSystem(std::shared_ptr<const CoinDoublerConfig> config) : _config(std::move(config)) {}

    void Run(EcsSystems& systems) override;

private:
    void ActivateCoins();
    void DeactivateCoins();

    std::shared_ptr<const CoinDoublerConfig> _config;
};

/// Bursts a collected sack into coins.
class CoinSackProcessSystem final : public IEcsRunSystem {
public:
    explicit CoinSackProcessSystem(std::shared_ptr<const CoinSackPickupConfig> config) : _config(std::move(config)) {}

    void Run(EcsSystems& systems) override;

private:
    int ExtraCoinsFromBoardPerk(Entity player);
    void ActivateCoinSack(Vec3 position, int extraCoins);

    PickupReleaser _releaser{this, "CoinSackProcessSystem"};
    std::shared_ptr<const CoinSackPickupConfig> _config;
};

/// Flies a sack's coins out and back, and collects them.
class ExplosionCoinSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

/// Ends the one frame for which a level object counts as fired.
class FireStateRetireSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

} // namespace kestrel::run
