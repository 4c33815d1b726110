/*
 * Loads a collider template for each layer mapping of the level settings and, if `ShowColliders`
 * is on at that moment, makes one capsule from the character template. Each run then fits that
 * capsule to the riders' controllers while the setting is on. The layer templates are only kept in
 * a map under their layer number, so the capsule is the one object that this system puts into the
 * scene and has to destroy.
 */
#include "debug/systems/DebugColliderSystem.h"

#include "core/features/DebugSettings.h"
#include "engine/assets/Assets.h"
#include "engine/base/Strings.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Layers.h"

#include <boost/describe/enum_from_string.hpp>
#include <fmt/format.h>

namespace kestrel::debug {
namespace {

// The result is taken before the handle is released; a null result means failure, and the load's
// own error is thrown to whoever awaits.
Task<Ref<SceneObject>> LoadTemplateAsync(AssetRef reference) {
    const AssetHandle load = PerGame<Assets>().LoadAsync<Template>(reference.Address);
    co_await load.Done();
    const std::shared_ptr<Template> loaded = load.Result<Template>();
    load.Release();
    if (!loaded) {
        std::rethrow_exception(load.Error());
    }
    co_return loaded->Root;
}

// An empty name is a valid choice and gives -1, while an unknown name throws, so a misspelt layer
// cannot pass for "no layer".
int LayerOf(const std::string& name) {
    if (name.empty()) {
        return DebugColliderSystem::NoneLayer;
    }
    Layers::Index layer{};
    if (!boost::describe::enum_from_string(name.c_str(), layer)) {
        throw ContentException(fmt::format("there is no layer {}", Strings::Quote(name)));
    }
    return layer;
}

} // namespace

Task<> DebugColliderSystem::Load(EcsSystems&) {
    for (const DebugConfig::ColliderMapping& mapping : _config.Level.ColliderMappings) {
        const int layer = LayerOf(mapping.LayerName);
        const Ref<SceneObject> collider = co_await LoadTemplateAsync(mapping.DebugColliderReference);
        // `emplace` keeps the first entry and reports false, so a second mapping of a layer, or a
        // second empty name, ends the load.
        if (!_debugCollidersByType.emplace(layer, collider).second) {
            throw ContentException(
                fmt::format("two collider templates for the layer {}", Strings::Quote(mapping.LayerName)));
        }
    }
    if (_shared->Debug->ShowColliders) {
        _characterDebugCollider =
            Instantiate(co_await LoadTemplateAsync(_config.Character.CharacterControllerReference));
    }
}

void DebugColliderSystem::Run(EcsSystems&) {
    if (_shared->Debug->ShowColliders) {
        DebugCharacterController();
    }
}

void DebugColliderSystem::DebugCharacterController() {
    // Made only when the setting was on at load; switched on later there is nothing to fit.
    if (!_characterDebugCollider) {
        return;
    }
    for (const Entity entity : _players) {
        const auto& controller = _characters.Get(entity).Controller;
        if (!controller) {
            continue;
        }
        const float r = controller->Radius;
        const float h = controller->Height;
        _characterDebugCollider->SetParent(Ref<SceneObject>(controller->Object()), false);
        _characterDebugCollider->SetLocalPosition(controller->Center);
        // The capsule is 2 high and 1 wide at scale 1: radius 0.4 and height 1.8 give the scale
        // (0.8, 0.9, 0.8).
        _characterDebugCollider->SetLocalScale({2 * r, h / 2, 2 * r});
    }
}

void DebugColliderSystem::Destroy(EcsSystems&) {
    _debugCollidersByType.clear();
    if (_characterDebugCollider) {
        // Qualified, because the bare name would find this class's own `Destroy` first.
        engine::Destroy(_characterDebugCollider);
        _characterDebugCollider = {};
    }
}

} // namespace kestrel::debug
