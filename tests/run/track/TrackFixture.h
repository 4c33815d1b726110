/*
 * Builds a small world for generator tests: templates and a theme added as in-memory text, a rider
 * entity, and the generator systems, all run from the frame loop's Update. A test calls Lay, which
 * writes the chunk template, sets the intent and steps frames until the level is ready. It then
 * moves the rider and reads the active scene objects by name. Nothing advances unless `_game` is
 * stepped, because the systems run inside the Update callback.
 */
#pragma once

#include "core/ecs/SystemPhases.h"
#include "core/logging/Logs.h"
#include "engine/assets/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/FrameLoop.h"
#include "engine/host/EngineTypes.h"
#include "engine/scene/Scene.h"
#include "gamedata/DataTags.h"
#include "run/flow/GameIntent.h"
#include "run/flow/SharedData.h"
#include "run/pickups/PickupConfigs.h"
#include "run/player/MovementComponents.h"
#include "run/player/PlayerMovementConfig.h"
#include "run/player/PlayerTypes.h"
#include "run/track/TrackTypes.h"
#include "run/track/generator/GeneratorCommandsSystem.h"
#include "run/track/generator/GeneratorSystems.h"
#include "support/TestRuntime.h"

namespace kestrel::run {

/// The generator, laying copies of the template "Chunk" ahead of a rider whom the test moves.
/// The theme has the objects "Crate" (a plain solid) and "Coin" and "Magnet" (entities).
class TrackFixture : public testing::Test {
protected:
    // One object plays both roles: SetIntent passes it once as the scheduler and once as the
    // environment.
    struct SameChunk : IScheduler, IEnvironment {
        std::string Address = "Chunk";
        float Length = 300;
        int Seed = 0;
        std::vector<ThemeStackReferences> Ahead; ///< The districts that it names as to come.

        // Each call names the same template with a new seed, 1 for the first chunk and 2 for the
        // second. Address and Length are read at the call, so a change a test makes to them
        // reaches the chunks asked for afterwards.
        SchedulerChunk Next() override {
            return {{DataTags::Districts::Park, {{"Theme"}}},
                    {Address},
                    ChunkEnvironmentFlags::Default,
                    {},
                    Length,
                    ++Seed};
        }
        [[nodiscard]] std::vector<ThemeStackReferences> Districts() const override { return Ahead; }
        void RenderDebug(std::string&) const override {}
        std::span<const EnvironmentChunk> Query(const EnvironmentQuery&) override { return {}; }
    };

    TrackFixture() {
        Clock::Current().FollowFrames(DateTime(2026, 1, 1));
        RegisterEngineTypes(PerGame<TypeRegistry>());
        RegisterPlayerTypes(PerGame<TypeRegistry>());
        RegisterTrackTypes(PerGame<TypeRegistry>());
        AddTemplate("Crate",
                    R"({"components": {"BaseLevelData": {}}, "children": [{"components": {"BoxCollider": {}}}]})");
        AddTemplate("Coin", R"({"components": {"ConvertToEntity": {}, "CurvePickupData": {}},
                                "children": [{"components": {"TriggerEntity": {}}}]})");
        AddTemplate("Magnet", R"({"extends": "Coin"})");
        // These two name a data tag and not a template. The theme below turns the tag into "Crate"
        // or "Coin", so a chunk built from them also exercises the lookup through the theme.
        AddTemplate("PutCrate", R"({"components": {"ThemedSpawn": {"dataTag": "Themed.Level_Base_CargoContainer"}}})");
        AddTemplate("PutCoin", R"({"components": {"EntityThemedSpawnData": {"dataTag": "Themed.PickupCoin"}}})");
        PerGame<Assets>().Files.Add("Theme.json", R"({"type": "ThemeConfig", "references": [
            {"referenceTag": "Themed.Level_Base_CargoContainer", "template": "Crate"},
            {"referenceTag": "Themed.PickupCoin", "template": "Coin"},
            {"referenceTag": "Themed.PickupMagnet", "template": "Magnet"}]})");
        _movement->SpeedCurve = Curve::Linear(0, 0, 1, 1);
        _world.Add<Player>(_player);
        _world.Add<Position>(_player);
        _world.Add(_player, Speed{.Actual = 18});
        Add<GeneratorIntentSystem>();
        Add<GeneratorSchedulingSystem>();
        Add<GeneratorLoaderSystem>(Logs::Scheduling());
        Add<GeneratorLifetimeSystem>();
        Add<GeneratorCommandsSystem>(Logs::Scheduling());
        // The frame number is copied before the systems run, so that they see the frame they are
        // in and not the one before.
        _update = PerGame<FrameLoop>().On(FramePhase::Update, [this] {
            _shared.Time.Frame = static_cast<int>(PerGame<FrameTime>().Frame);
            _systems.Run();
        });
        // Events live from the Update that sends them to the end of the same frame, so the next
        // run of the systems does not meet them again.
        _endOfFrame = PerGame<FrameLoop>().On(FramePhase::EndOfFrame, [this] { _shared.Events.ResetAll(); });
    }

    static void AddTemplate(const std::string& address, std::string text) {
        PerGame<Assets>().Files.Add(address + ".template.json", std::move(text));
    }

    // The arguments are deduced by value and die when this returns, so a system must copy what it
    // keeps and not hold a reference to one.
    template <class System, class... Arguments>
    void Add(Arguments... arguments) {
        _systems.Add(std::make_shared<System>(arguments...));
    }

    void SetIntent() {
        _systems.Inject().Prepare();
        EcsSingleton<GameIntent>(_world).Set({GameMode::InfiniteRun, _scheduler, _scheduler, _movement, _pickups});
    }

    /// Lays the track, its chunks made of these children, and waits until it is ready.
    void Lay(const std::string& children) {
        // `children` is the inside of a JSON array, without its brackets; an empty string gives a
        // chunk without children. The template has to exist before the intent is set, since the
        // intent hands over the scheduler that names it.
        AddTemplate("Chunk", R"({"components": {"LevelChunkData": {}}, "children": [)" + children + "]}");
        SetIntent();
        // A failed ASSERT returns from Lay alone, so the body of the test still goes on after it.
        ASSERT_TRUE(_game.StepUntil([&] { return IsLevelReady(); }));
    }

    [[nodiscard]] bool IsLevelReady() { return EcsSingleton<GameIntent>(_world).Get().State.LevelReady; }

    // Sets the position outright and leaves Speed as it is. The frames that follow give the
    // generator time to react to the new place.
    void MoveRiderTo(float z, int frames = 30) {
        _world.Get<Position>(_player).Z = z;
        _game.Step(frames);
    }

    /// The active objects of that name, by rising z.
    [[nodiscard]] static std::vector<Ref<SceneObject>> Active(std::string_view name) {
        // A multimap keeps objects that share a z, in the order in which the scene was walked, so
        // the result is stable for the same scene.
        std::multimap<float, Ref<SceneObject>> found;
        for (const Ref<SceneObject>& root : PerGame<Scene>().Roots()) {
            root->ForEachInTree([&](SceneObject& object) {
                // An object that is itself active but sits under an inactive parent is left out.
                if (object.ActiveInHierarchy() && object.Name() == name) {
                    found.emplace(object.Position().z, object);
                }
            });
        }
        const auto objects = found | std::views::values;
        return {objects.begin(), objects.end()};
    }

    /// Their places, as "x y z; x y z; ", to a tenth.
    [[nodiscard]] static std::string PlacesOf(std::string_view name) {
        std::string text;
        for (const Ref<SceneObject>& object : Active(name)) {
            // A z of 12.34 becomes 123.4, then 123, then 12.3. Adding 0.0f turns a negative zero
            // into a plain one: -0.04 rounds to -0 and would otherwise print as "-0".
            const Vec3 place = glm::round(object->Position() * 10.0f) / 10.0f + 0.0f;
            text += fmt::format("{} {} {}; ", place.x, place.y, place.z);
        }
        return text;
    }

    TestRuntime _game;
    SharedData _shared;
    EcsWorld _world;
    // Built from the world and the shared data, so it has to be declared after both.
    EcsSystems _systems{_world, _shared};
    Entity _player = _world.NewEntity();
    std::shared_ptr<SameChunk> _scheduler = std::make_shared<SameChunk>();
    std::shared_ptr<PlayerMovementConfig> _movement = std::make_shared<PlayerMovementConfig>();
    std::shared_ptr<PickupSpawnConfig> _pickups = std::make_shared<PickupSpawnConfig>();
    // The subscriptions are declared last and so destroyed first, while the systems and shared
    // data that their callbacks use still exist.
    Subscription _update;
    Subscription _endOfFrame;
};

} // namespace kestrel::run
