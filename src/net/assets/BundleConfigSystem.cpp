/*
 * Moves configuration loads through their stages, one pass for each Run. A load command becomes an
 * entity with a handle and a target; once the handle is done, the asset is put on the target as a
 * typed component, and the entity stays behind as the holder of the load. An unload command, or a
 * delivery that fails, releases the handle and deletes that entity.
 */
#include "net/assets/BundleConfigSystem.h"

namespace kestrel::net {

void BundleConfigSystem::Run(EcsSystems&) {
    for (const Entity command : _loadCommands) {
        // Popping takes the command off its entity, so it is carried out once.
        StartLoad(*_world->Pop<BundleConfigLoadCommand>(command));
    }
    // Unloads come before deliveries, so a config that is released here is deleted before the
    // pending loop starts.
    for (const Entity command : _unloadCommands) {
        Unload(*_world->Pop<BundleConfigUnloadCommand>(command));
    }
    for (const Entity config : _pending) {
        // Deliver runs only for a finished load. True leaves the handle held for the target; false
        // means nobody received the asset, so it is released at once.
        if (_world->Get<BundleConfig>(config).Handle.IsDone() && !Deliver(config)) {
            Release(config);
        }
    }
}

void BundleConfigSystem::StartLoad(const BundleConfigLoadCommand& command) {
    try {
        // Comes before the entity is made, so a load that throws here leaves no half-built config
        // behind.
        const AssetHandle handle = PerGame<Assets>().LoadAsync(command.Reference.Address);
        const Entity config = _world->NewEntity();
        _world->Add(config, BundleConfig{command.Reference, handle});
        _world->Add(config, BundleConfigLoading{command.Destination});
    } catch (const std::exception& error) {
        _logger.Error("Load command failed: addressable load failed");
        _logger.Exception(error);
    }
}

void BundleConfigSystem::Unload(const BundleConfigUnloadCommand& command) {
    const std::optional<Entity> config = command.Owner.Unpack(*_world);
    if (!config) {
        _logger.Error("Failed unloading: unload command is targeting non existing entity");
    } else if (!_world->Has<BundleConfig>(*config)) {
        _logger.Error("Failed unloading: unload command entity without config");
    } else {
        Release(*config);
    }
}

bool BundleConfigSystem::Deliver(Entity config) {
    const AssetHandle handle = _world->Get<BundleConfig>(config).Handle;
    if (!handle.Succeeded()) {
        _logger.Error("Load failed: " + ExceptionMessage(handle.Error()));
        _logger.Exception(handle.Error());
        return false;
    }
    // Without its loading component the config drops out of the pending filter, so it is not
    // delivered again in a later run.
    const PackedEntityWithWorld target = _world->Pop<BundleConfigLoading>(config)->Target;
    const std::optional<Entity> entity = target.Unpack();
    // The target may have been deleted in the frames that the load took.
    if (!entity) {
        _logger.Error("Load failed: target entity no longer exists");
        return false;
    }
    _world->Add(config, BundleConfigLoaded{handle.Result()});
    try {
        // Throws when the asset's class is unknown or the target already has that component. If
        // two loads of one class name the same entity, the second ends here and is released, and
        // the first stays.
        PerGame<LoadedConfigTypes>().AddTypedInstance(*target.World(), *entity, _world->PackWithWorld(config),
                                                      handle.Result());
        return true;
    } catch (const std::exception& error) {
        _logger.Error("Load failed: unable to create typed instance on target entity");
        _logger.Exception(error);
        return false;
    }
}

void BundleConfigSystem::Release(Entity config) {
    // The handle lives in the entity's component, so it must be released before the entity is
    // deleted.
    _world->Get<BundleConfig>(config).Handle.Release();
    _world->DelEntity(config);
}

} // namespace kestrel::net
