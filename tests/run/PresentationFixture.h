/*
 * Registers the component types that test JSON may name, then runs ECS systems from the engine's
 * own Update phase. `Read` and `AddFile` supply content, so tests use them before `Start`, which
 * loads and initialises the systems and subscribes them to the frame loop. From then on `Frame`
 * and `Next` step the engine, and the engine runs the systems. Tests and systems meet in `Shared`
 * and the two worlds.
 */
#pragma once

#include "core/ecs/SystemPhases.h"
#include "engine/assets/Assets.h"
#include "engine/base/FrameLoop.h"
#include "engine/ecs/Ecs.h"
#include "engine/host/EngineTypes.h"
#include "gamedata/DataTags.h"
#include "run/camera/CameraTypes.h"
#include "run/character/CharacterTypes.h"
#include "run/effects/EffectTypes.h"
#include "run/flow/ConvertToEntity.h"
#include "run/flow/SharedData.h"
#include "run/timeline/TimelineTypes.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel::run {

/// A few systems that run in the engine's frame as they do in the game, on content written in the test.
class PresentationFixture : public testing::Test {
protected:
    PresentationFixture() {
        TypeRegistry& types = PerGame<TypeRegistry>();
        RegisterEngineTypes(types);
        RegisterCameraTypes(types);
        RegisterCharacterTypes(types);
        RegisterEffectTypes(types);
        RegisterRunTimelineTypes(types);
        types.Add<ConvertToEntity>();
    }

    template <class T>
    static std::shared_ptr<T> Read(std::string_view json) {
        return FromJson<std::shared_ptr<T>>(Json::Parse(json), ContentDialect);
    }
    static void AddFile(const std::string& name, std::string text) {
        PerGame<Assets>().Files.Add(name, std::move(text));
    }

    void Start(const std::vector<EcsSystemPtr>& systems) {
        Systems.AddWorld(Screens, EcsConstants::UIWorldName);
        for (const EcsSystemPtr& system : systems) {
            Systems.Add(system);
        }
        Systems.Inject().Prepare();
        const Task<> load = EcsSystemsExtensions::Load(Systems);
        // The update handler does not exist yet, so no system runs while loading is stepped. A
        // load that does not finish ends `Start` here, with neither `Init` nor the subscription
        // done.
        ASSERT_TRUE(Game.StepUntil([&] { return load.IsDone(); }));
        load.Result();
        Systems.Init();
        _update = PerGame<FrameLoop>().On(FramePhase::Update, [this] {
            Shared.Time.Delta = PerGame<FrameTime>().Delta;
            Shared.Time.TotalSinceStartup = static_cast<float>(PerGame<FrameTime>().UnscaledTotal);
            Systems.Run();
        });
    }

    /// The events of the last frame stay readable until `Next`.
    void Frame(double seconds = 0.125) { Game.Step(1, seconds); }
    // Clears the events before each frame, so an event the test has just pushed would be lost;
    // such a frame needs `Frame`.
    void Next(int frames = 1, double seconds = 0.125) {
        for (int frame = 0; frame < frames; ++frame) {
            Shared.Events.ResetAll();
            Frame(seconds);
        }
    }

    TestRuntime Game;
    SharedData Shared;
    EcsWorld World;
    EcsWorld Screens;
    EcsSystems Systems{World, Shared};

private:
    // Declared last and so destroyed first, because its handler reaches `Systems` and `Shared`
    // through `this`.
    Subscription _update;
};

} // namespace kestrel::run
