#pragma once

#include "engine/ecs/Ecs.h"

namespace kestrel::run {

// The systems that turn the pickups triggered in this frame into frame events and counts.

struct SecretStarPickUpConfig;

class CoinsPickupSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

class KeyPickupSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

class BoardChargePickupSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

class SecretStarPickupSystem final : public IEcsRunSystem {
public:
    explicit SecretStarPickupSystem(std::shared_ptr<const SecretStarPickUpConfig> config)
        : _config(std::move(config)) {}

    void Run(EcsSystems& systems) override;

private:
    std::shared_ptr<const SecretStarPickUpConfig> _config;
};

class BouncedTimesSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

/// Adds the frame's keys to the run's stats.
class KeySystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

/// Counts the run's pickups by their names in analytics.
class PickUpTrackingSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

} // namespace kestrel::run
