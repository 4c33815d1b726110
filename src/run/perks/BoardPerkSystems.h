#pragma once

#include "engine/ecs/Ecs.h"

namespace kestrel::run {

// The perks that answer to the board. They see what befell it in the last frame, once, in its `LastState`.

/// Only reports the perk; the multiplier was raised when the perk was given.
class BoardIncreaseMultiplierPerkSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

class MagnetOnBoardPerkSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

class ScoreFromBoardActivationBoardPerkSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

/// A power-up and score for a board lost in a crash.
class RandomPowerupOnCrashPerkSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

/// A sack for a distance ridden.
class CoinSackAfterMetersPerkSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

/// Pickups for time ridden.
class PickupFromBoardRidingPerksSystem final : public IEcsRunSystem, public IEcsDestroySystem {
public:
    void Run(EcsSystems& systems) override;
    void Destroy(EcsSystems& systems) override;
};

/// Score for magnets or caches collected while riding.
class BonusScoreFromItemsBoardPerksSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

} // namespace kestrel::run
