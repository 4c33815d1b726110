#pragma once

#include "engine/ecs/Ecs.h"
#include "run/pickups/PickupReleaser.h"

namespace kestrel::run {

class IMagnetizeShape;
enum class MagnetSourceFlags;
struct MagnetizedPowerUpSpawnConfig;
struct MagnetPickupConfig;

/// Moves the pickups that `source` attracts towards the rider, after catching those in the shape when `findNew` is set.
void PullPickups(EcsWorld& world, const SceneObject& rider, MagnetSourceFlags source, const IMagnetizeShape& shape,
                 bool findNew, float delta);

/// Gives the player the magnet's values, and keeps its duration in step with the perks.
class MagnetConfigInitSystem final : public IEcsInitSystem, public IEcsRunSystem {
public:
    explicit MagnetConfigInitSystem(std::shared_ptr<const MagnetPickupConfig> config) : _config(std::move(config)) {}

    void Init(EcsSystems& systems) override;
    void Run(EcsSystems& systems) override;

private:
    std::shared_ptr<const MagnetPickupConfig> _config;
};

/// Triggers the pickups that were pulled all the way in during the last frame. It must run after the triggered pickups
/// of that frame are destroyed and before this frame's are counted, or they would vanish uncounted.
class MagnetArrivalSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

/// The magnet's time, the magnet in the rider's hand, and the pull.
class MagnetProcessSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;

private:
    void ActivateCollected(Entity player, EcsSystems& systems);
};

/// Starts the pull on released pickups that have finished floating out.
class PreMagnetizationMotionUpdate final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

/// Releases the pickups that perks have asked for.
class MagnetizedPowerUpsSpawnSystem final : public IEcsRunSystem {
public:
    explicit MagnetizedPowerUpsSpawnSystem(std::shared_ptr<const MagnetizedPowerUpSpawnConfig> config)
        : _config(std::move(config)) {}

    void Run(EcsSystems& systems) override;

private:
    PickupReleaser _releaser{this, "MagnetizedPowerUpsSpawnSystem"};
    std::shared_ptr<const MagnetizedPowerUpSpawnConfig> _config;
};

} // namespace kestrel::run
