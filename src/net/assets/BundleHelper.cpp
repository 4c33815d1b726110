/*
 * Links loaded assets to typed components and back. Delivery finds the adder by the asset's class
 * at run time and lets it attach the component; when that component is reset, an unload command
 * goes to the world that holds the load.
 */
#include "net/assets/BundleHelper.h"

#include "engine/base/Format.h"
#include "engine/base/Strings.h"
#include "engine/base/TypeName.h"

namespace kestrel::net {

void SendBundleConfigUnloadCommand(const PackedEntityWithWorld& owner) {
    // A holder that no longer exists needs no release, so no command is sent for it.
    if (owner.Unpack()) {
        EcsWorld& world = *owner.World();
        world.Add(world.NewEntity(), BundleConfigUnloadCommand{owner.Packed()});
    }
}

void LoadedConfigTypes::AddTypedInstance(EcsWorld& world, Entity entity, const PackedEntityWithWorld& owner,
                                         const std::shared_ptr<Asset>& instance) const {
    const Asset& asset = *instance;
    // The lookup uses the exact class of the object. A subclass is not found under its base, even
    // if the base was added.
    const auto adder = _adders.find(typeid(asset));
    if (adder == _adders.end()) {
        throw ContentException(
            Format("{0} is a {1}, which no system expects", Strings::Quote(asset.Address()), TypeName(typeid(asset))));
    }
    if (!adder->second(world, entity, owner, instance)) {
        throw Exception(
            Format("Entity: {0} already has instance of LoadedConfig<{1}>", entity, TypeName(typeid(asset))));
    }
}

} // namespace kestrel::net
