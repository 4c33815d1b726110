#pragma once

#include "core/ecs/SystemPhases.h"
#include "debug/systems/DebugConfig.h"
#include "engine/canvas/graphics/Image.h"
#include "run/boards/BoardReferencesConfig.h"
#include "run/effects/VfxThemeConfig.h"
#include "run/flow/SharedData.h"
#include "run/player/MovementComponents.h"
#include "run/track/generator/GeneratorHelper.h"
#include "ui/library/UIScreen.h"
#include "ui/library/UITouchable.h"

namespace kestrel::debug {

/// A frame event: put a pooled object of this tag here.
struct SpawnEvent {
    DataTag Tag;
    Vec3 Position;
};

/// During a run, asks for objects ahead of the rider: by each spawn's key, or, while a spawn is chosen in the menu, by
/// a touch anywhere; it shows the chosen spawn's icon.
class ScreenDebugSpawn final : public ui::UIScreen {
public:
    using Dependencies = Needs<run::SharedData&, EcsWorld&>;
    ScreenDebugSpawn(run::SharedData& sharedData, EcsWorld& world) : _sharedData(sharedData), _world(world) {}
    ScreenDebugSpawn() = default;

    void Init(std::vector<DebugConfig::SpawnSetting> spawns) { _spawnSettings = std::move(spawns); }
    /// Every frame of a run, shown or not: the keys pressed in this frame.
    void UpdateScreen();
    /// `SpawnDistance` ahead of the rider; nothing without one.
    void PushSpawn(DataTag spawnTag);
    void SetIcon(const std::shared_ptr<Sprite>& icon);

    void OnEnable() override;
    void OnDisable() override;

    KESTREL_FIELDS_AFTER(UIScreen, _touchable, _icon)

private:
    void OnTouched();

    ServiceRef<run::SharedData> _sharedData;
    ServiceRef<EcsWorld> _world;
    std::vector<DebugConfig::SpawnSetting> _spawnSettings;
    Ref<ui::UITouchable> _touchable;
    Ref<Image> _icon;
    Subscription _touched;
};

/// The first system of a run: loads the spawn screen and places the objects asked for.
class DebugSpawnSystem final : public IEcsLoadSystem, public IEcsRunSystem, public IEcsDestroySystem {
public:
    static constexpr std::string_view Template = "ui/screens/debug/DebugSpawn";

    explicit DebugSpawnSystem(const DebugConfig& config) : _settings(config.Spawns) {}

    Task<> Load(EcsSystems&) override;
    void Run(EcsSystems&) override;
    void Destroy(EcsSystems&) override;

    /// Takes an object of the tag from the pools of the chunk that the rider is in; warns when there is none.
    void SpawnFromTag(DataTag tag, Vec3 position);

    [[nodiscard]] const Ref<ScreenDebugSpawn>& Screen() const { return _screen; }

private:
    std::vector<DebugConfig::SpawnSetting> _settings;
    run::GeneratorHelper _generator{this};
    EcsShared<run::SharedData> _shared{this};
    Ref<ScreenDebugSpawn> _screen;
    int _screenActiveIconIndex = -1;
};

/// For the effects test: every second, three copies of one effect five units ahead of the rider, in its lane and one
/// lane to each side, moving with it; each effect for `spawnsPerVfx` seconds, then the next, round and round.
class DebugVFXSpawnSystem final : public IEcsRunSystem {
public:
    DebugVFXSpawnSystem(const run::VfxThemeConfig* vfxThemeConfig,
                        const std::vector<std::shared_ptr<run::BoardReferencesConfig>>& boardVfxs, int spawnsPerVfx);

    void Run(EcsSystems&) override;

    [[nodiscard]] const std::vector<Ref<SceneObject>>& Effects() const { return _objectsToSpawnList; }
    [[nodiscard]] std::array<Ref<SceneObject>, 3> Shown() const { return {_obj1, _obj2, _obj3}; }

private:
    static Ref<SceneObject> CreateNewVfx(const Ref<SceneObject>& vfx, Vec3 position,
                                         const Ref<SceneObject>& objectReference,
                                         const Ref<SceneObject>& characterControllerTransform);

    EcsFilter<run::Player, run::Velocity, run::Position, run::Character> _players{this};
    EcsPool<run::Position> _positions{this};
    EcsPool<run::Character> _characters{this};
    EcsShared<run::SharedData> _shared{this};
    std::vector<Ref<SceneObject>> _objectsToSpawnList;
    float _delayCounter = 0;
    std::size_t _spawnCounter = 0;
    int _interSpawnCounter = 0;
    int _spawnsPerVFX = 1;
    Ref<SceneObject> _obj1;
    Ref<SceneObject> _obj2;
    Ref<SceneObject> _obj3;
};

} // namespace kestrel::debug
