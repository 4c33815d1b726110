#pragma once

// Systems cannot wait for a load. They ask for a configuration asset with a BundleHelper, and some frames later find
// it on the entity that they named, as LoadedConfig<its class>. Removing that component releases the asset.

#include <typeindex>

#include "core/ecs/SystemPhases.h"
#include "engine/assets/Assets.h"
#include "engine/base/Namespaces.h"
#include "engine/base/Runtime.h"
#include "engine/ecs/Ecs.h"

namespace kestrel::net {

struct BundleConfigLoadCommand {
    AssetRef Reference;
    PackedEntityWithWorld Destination;
};

struct BundleConfigUnloadCommand {
    PackedEntity Owner;
};

/// Asks for the release of the load that `owner` holds, if that entity still lives.
void SendBundleConfigUnloadCommand(const PackedEntityWithWorld& owner);

template <class T>
struct LoadedConfig {
    std::shared_ptr<T> Config;
    PackedEntityWithWorld Owner; ///< The entity of the "addressable" world that holds the load.

    void AutoReset() {
        SendBundleConfigUnloadCommand(std::exchange(Owner, {}));
        Config.reset();
    }
};

/// Finds the LoadedConfig component for an asset's class: `PerGame<LoadedConfigTypes>()`. A class that is asked for
/// is added by itself; a subclass that content puts in its place has to be added by hand.
class LoadedConfigTypes {
public:
    template <class T>
    void Add() {
        _adders[typeid(T)] = &AddTypedInstanceGeneric<T>;
    }

    /// Throws for a class that is not known, and when the entity already has that component.
    void AddTypedInstance(EcsWorld& world, Entity entity, const PackedEntityWithWorld& owner,
                          const std::shared_ptr<Asset>& instance) const;

private:
    using Adder = bool (*)(EcsWorld&, Entity, const PackedEntityWithWorld&, const std::shared_ptr<Asset>&);

    template <class T>
    static bool AddTypedInstanceGeneric(EcsWorld& world, Entity entity, const PackedEntityWithWorld& owner,
                                        const std::shared_ptr<Asset>& instance) {
        if (world.Has<LoadedConfig<T>>(entity)) {
            return false;
        }
        world.Add(entity, LoadedConfig<T>{std::static_pointer_cast<T>(instance), owner});
        return true;
    }

    std::unordered_map<std::type_index, Adder> _adders;
};

/// A member of a system: `BundleHelper _bundles{this};`.
class BundleHelper : public EcsWorldHandle<BundleHelper> {
public:
    explicit BundleHelper(EcsInjectable* owner) : EcsWorldHandle(owner, EcsConstants::AddressableWorldName) {}
    explicit BundleHelper(EcsWorld& bundleWorld) : EcsWorldHandle(bundleWorld) {}

    /// A failure is logged, and the component never arrives.
    template <class T>
    void LoadConfig(AssetRef reference, PackedEntityWithWorld target) const {
        PerGame<LoadedConfigTypes>().Add<T>();
        World().Add(World().NewEntity(), BundleConfigLoadCommand{std::move(reference), std::move(target)});
    }
};

} // namespace kestrel::net
