#pragma once

#include "engine/ecs/Ecs.h"

namespace kestrel::run {

// Each system watches one thing that the rider does, and answers for the perks that the player holds.

class BoardChargePickupSystem;

/// Pays every threshold passed at once.
class BoardChargeForCoinsSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

/// A doubler, a shield or a sack for coins; one threshold a frame.
class PickupForCoinsPerksSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

class DuplicateBoardChargePerkSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

class BoardChargesForRandomPowerupSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;

private:
    EcsRunAfter<BoardChargePickupSystem> _after{this};
};

/// Board charges for each sack.
class CoinSackForBoardChargeSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

/// Board charges or a sack for each kind of power-up collected in the frame.
class PickupForPowerUpsPerksSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

/// An extra board for a distance run with a magnet or a doubler.
class BoardChargeWithPowerupPerkSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

/// A power-up for a distance run.
class RandomPowerUpPerkSystem final : public IEcsRunSystem, public IEcsDestroySystem {
public:
    void Run(EcsSystems& systems) override;
    void Destroy(EcsSystems& systems) override;
};

/// Board charges at a fixed interval.
class GainBoardEnergyPerkSystem final : public IEcsRunSystem, public IEcsDestroySystem {
public:
    void Run(EcsSystems& systems) override;
    void Destroy(EcsSystems& systems) override;
};

} // namespace kestrel::run
