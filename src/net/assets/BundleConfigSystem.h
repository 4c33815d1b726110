#pragma once

#include "core/logging/Log.h"
#include "net/assets/BundleHelper.h"

namespace kestrel::net {

/// One configuration asset that is being loaded or held.
struct BundleConfig {
    AssetRef Reference;
    AssetHandle Handle;
};

struct BundleConfigLoading {
    PackedEntityWithWorld Target;
};

struct BundleConfigLoaded {
    std::shared_ptr<Asset> Instance;
};

/// Carries out the commands of the "addressable" world. Every load is released exactly once: when it cannot be
/// delivered, or when the delivered component goes.
class BundleConfigSystem final : public IEcsRunSystem {
public:
    explicit BundleConfigSystem(Log logger) : _logger(std::move(logger)) {}

    void Run(EcsSystems&) override;

private:
    void StartLoad(const BundleConfigLoadCommand& command);
    void Unload(const BundleConfigUnloadCommand& command);
    [[nodiscard]] bool Deliver(Entity config);
    void Release(Entity config);

    Log _logger;
    EcsWorldRef _world{this, EcsConstants::AddressableWorldName};
    EcsFilter<BundleConfigLoadCommand> _loadCommands{this, EcsConstants::AddressableWorldName};
    EcsFilter<BundleConfigUnloadCommand> _unloadCommands{this, EcsConstants::AddressableWorldName};
    EcsFilter<BundleConfig, BundleConfigLoading> _pending{this, EcsConstants::AddressableWorldName};
};

} // namespace kestrel::net
