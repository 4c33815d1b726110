/*
 * Places objects and effects in a running game for testing. The screen turns keys and touches into
 * spawn events, and `DebugSpawnSystem`, which polls the screen before it reads the events, answers
 * them from the pools of the active chunk. `DebugVFXSpawnSystem` works apart from both: it steps
 * through a list of effects fixed at construction and replaces its last three copies each time its
 * delay has passed.
 */
#include "debug/systems/DebugSpawnSystems.h"

#include "core/features/DebugSettings.h"
#include "core/logging/Logs.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "run/character/CharacterComponents.h"
#include "run/effects/VfxHandler.h"
#include "run/flow/ConvertToEntity.h"
#include "ui/library/UIView.h"

#include <fmt/format.h>

namespace kestrel::debug {

void ScreenDebugSpawn::UpdateScreen() {
    const Input& input = PerGame<Input>();
    // Letters typed into a text field of the menu are the field's.
    if (input.IsTextInputActive()) {
        return;
    }
    for (const DebugConfig::SpawnSetting& spawn : _spawnSettings) {
        // Each match counts, so two spawn keys pressed in one frame ask for two objects.
        if (input.WasKeyPressed(spawn.KeyCode)) {
            PushSpawn(spawn.SpawnTag);
        }
    }
}

void ScreenDebugSpawn::PushSpawn(DataTag spawnTag) {
    const auto* rider = _world->Find<run::PlayerReferencesComponent>(
        _world->FirstEntityWithComponent<run::PlayerReferencesComponent>());
    // Without a rider or its transform there is no place to measure from, and the request is
    // dropped.
    if (rider == nullptr || !rider->Transform) {
        return;
    }
    // Ahead means along the world's z axis, however the rider is turned: from z 40 with a distance
    // of 20 the object goes to z 60, with x and y unchanged.
    const Vec3 ahead(0, 0, static_cast<float>(static_cast<int>(_sharedData->Debug->SpawnDistance)));
    _sharedData->Events.Push(SpawnEvent{spawnTag, rider->Transform->Position() + ahead});
}

void ScreenDebugSpawn::SetIcon(const std::shared_ptr<Sprite>& icon) {
    _icon->Sprite = icon;
}

void ScreenDebugSpawn::OnEnable() {
    // The callback captures `this`, so the subscription must not outlive the screen; `OnDisable`
    // replaces it with an empty one.
    _touched = _touchable->Touched.Subscribe([this] { OnTouched(); });
}

void ScreenDebugSpawn::OnDisable() {
    _touched = {};
}

void ScreenDebugSpawn::OnTouched() {
    const int index = _sharedData->Debug->SpawnIndex;
    // The index is a setting that knows nothing of this list's length, so both ends are checked:
    // with three spawns only 0, 1 and 2 push an event.
    if (index >= 0 && index < static_cast<int>(_spawnSettings.size())) {
        PushSpawn(_spawnSettings[index].SpawnTag);
    }
}

Task<> DebugSpawnSystem::Load(EcsSystems&) {
    _screen = co_await ui::UIViews::Get(ui::Views::Debug)
                  .TryLoad<ScreenDebugSpawn>(AssetRef{std::string(Template)},
                                             [this](ScreenDebugSpawn& screen) { screen.Init(_settings); });
    // No icon has been set yet; -1 differs from every valid choice, so the first one made sets its
    // icon.
    _screenActiveIconIndex = -1;
}

void DebugSpawnSystem::Run(EcsSystems&) {
    // A load that gave no screen switches the whole system off: neither the keys nor the spawn
    // events are handled.
    if (!_screen) {
        return;
    }
    _screen->UpdateScreen();
    const int spawnIndex = _shared->Debug->SpawnIndex;
    const bool shown = spawnIndex >= 0;
    if (_screen->Active() != shown) {
        _screen->SetActive(shown);
    }
    // Without spawns there is no icon to show.
    if (_screenActiveIconIndex != spawnIndex && !_settings.empty()) {
        // Keeps the lookup inside the list: with three spawns, -1 takes the icon of the first and
        // 5 that of the last.
        const int index = std::clamp(spawnIndex, 0, static_cast<int>(_settings.size()) - 1);
        _screenActiveIconIndex = index;
        _screen->SetIcon(_settings[index].Icon);
    }
    for (const SpawnEvent& event : _shared->Events.All<SpawnEvent>()) {
        SpawnFromTag(event.Tag, event.Position);
    }
}

void DebugSpawnSystem::Destroy(EcsSystems&) {
    if (_screen) {
        ui::UIViews::Unload(_screen);
        _screen = {};
    }
}

// Two lookups can come back empty, the chunk's spawner and the pool's object for the tag; either
// one ends the request with a warning.
void DebugSpawnSystem::SpawnFromTag(DataTag tag, Vec3 position) {
    const std::optional<run::GeneratorHelper::GeneratorSpawner> spawner = _generator.TryGetSpawnerForActiveChunk();
    if (!spawner) {
        Logs::Game().Warning("[DebugSpawnSystem] could not get a spawner for the active chunk");
        return;
    }
    const std::optional<run::GeneratorHelper::PooledEntity> pooled = spawner->TryGetPooledEntity(tag);
    if (!pooled) {
        Logs::Game().Warning(fmt::format("[{}] could not get instance of data tag {}", "DebugSpawnSystem", tag));
        return;
    }
    // The object is moved first, so that `Configure` finds it at its final place.
    pooled->Instance->SetPosition(position);
    if (const Ref<run::PushEvent> push = pooled->Instance->GetComponent<run::PushEvent>()) {
        push->Configure();
    }
}

// Board trails come first, in the order given, then the theme's effects. Null boards, boards
// without trails and references without a template are left out, so the list may end up empty,
// which `Run` allows for.
DebugVFXSpawnSystem::DebugVFXSpawnSystem(const run::VfxThemeConfig* vfxThemeConfig,
                                         const std::vector<std::shared_ptr<run::BoardReferencesConfig>>& boardVfxs,
                                         int spawnsPerVfx)
    : _spawnsPerVFX(spawnsPerVfx) {
    for (const std::shared_ptr<run::BoardReferencesConfig>& board : boardVfxs) {
        if (board && board->TrailsController) {
            _objectsToSpawnList.push_back(Ref<SceneObject>(board->TrailsController->Object()));
        }
    }
    if (vfxThemeConfig) {
        std::vector<Ref<SceneObject>> themed;
        for (const run::VfxThemeConfig::VfxThemedReference& reference : vfxThemeConfig->References) {
            if (reference.Template) {
                themed.push_back(reference.Template);
            }
        }
        // By name; effects of one name keep the order of the list.
        std::vector<std::pair<std::string, std::size_t>> order;
        for (std::size_t i = 0; i < themed.size(); ++i) {
            order.emplace_back(themed[i]->Name(), i);
        }
        // Pairs compare by name and then by index, so the index both settles ties and leads back
        // to the template: the names b, a, a sort to (a, 1), (a, 2), (b, 0).
        std::ranges::sort(order);
        for (const auto& [name, index] : order) {
            _objectsToSpawnList.push_back(themed[index]);
        }
    }
}

void DebugVFXSpawnSystem::Run(EcsSystems&) {
    _delayCounter += _shared->Time.Delta;
    if (_delayCounter < 1) {
        return;
    }
    // Nothing to show: an effects test over a theme without effects.
    if (_objectsToSpawnList.empty()) {
        _delayCounter = 0;
        return;
    }
    for (const Entity entity : _players) {
        const run::Position& p = _positions.Get(entity);
        const auto& controller = _characters.Get(entity).Controller;
        const Ref<SceneObject> parent = controller ? Ref<SceneObject>(controller->Object()) : Ref<SceneObject>();
        // In range, because the list is not empty here and the counter goes back to 0 below as
        // soon as it reaches the list's size.
        const Ref<SceneObject>& vfx = _objectsToSpawnList[_spawnCounter];
        // Each slot hands over its old copy to be destroyed and takes the new one, so the three
        // slots hold all the copies there are.
        _obj1 = CreateNewVfx(vfx, {p.X, p.Y, p.Z + 5}, _obj1, parent);
        _obj2 = CreateNewVfx(vfx, {p.X + 3, p.Y, p.Z + 5}, _obj2, parent);
        _obj3 = CreateNewVfx(vfx, {p.X - 3, p.Y, p.Z + 5}, _obj3, parent);
        // With 2 spawns per effect the index moves on after every second round; 0 or less moves on
        // after each round, just as 1 does.
        if (++_interSpawnCounter >= _spawnsPerVFX) {
            ++_spawnCounter;
            _interSpawnCounter = 0;
        }
        if (_spawnCounter >= _objectsToSpawnList.size()) {
            _spawnCounter = 0;
        }
    }
    // Starts again from 0 without carrying over the excess: at 0.4 a frame, new copies come every
    // 1.2.
    _delayCounter = 0;
}

Ref<SceneObject> DebugVFXSpawnSystem::CreateNewVfx(const Ref<SceneObject>& vfx, Vec3 position,
                                                   const Ref<SceneObject>& objectReference,
                                                   const Ref<SceneObject>& characterControllerTransform) {
    if (objectReference) {
        Destroy(objectReference);
    }
    const Ref<SceneObject> instance = Instantiate(vfx);
    // Placed in the world before it gets a parent, and the parent is set with `true` to keep that
    // place. Without a controller the copy has no parent and does not follow the rider.
    instance->SetPosition(position);
    instance->SetLocalRotation(Quat(1, 0, 0, 0));
    if (characterControllerTransform) {
        instance->SetParent(characterControllerTransform, true);
    }
    instance->SetActive(true);
    // Effects wait to be played, as the game plays them when their moment comes.
    if (const Ref<run::VfxHandler> handler = instance->GetComponent<run::VfxHandler>()) {
        handler->Play();
    }
    if (const Ref<run::BoardTrailsController> trails = instance->GetComponent<run::BoardTrailsController>()) {
        trails->SetParticleSystemsActive(true);
    }
    return instance;
}

} // namespace kestrel::debug
