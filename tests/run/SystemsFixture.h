#pragma once

#include "engine/ecs/Ecs.h"
#include "run/character/CharacterComponents.h"
#include "run/flow/SharedData.h"
#include "run/player/MovementComponents.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel::run {

/// A rider at the origin of an empty world, and whichever systems a test adds.
class SystemsFixture : public testing::Test {
protected:
    SystemsFixture() {
        _world.Add<Player>(_player);
        _world.Add<PlayerReferencesComponent>(_player).Transform = SceneObject::Create("Rider");
        _shared.Time.Delta = 0.25f;
    }

    template <class... Systems>
    void Start(std::shared_ptr<Systems>... systems) {
        (_systems.Add(systems), ...);
        _systems.Inject().Prepare().Init();
    }

    /// Runs a frame that begins with these events. What it pushed can be read until the next.
    void Frame(auto... events) {
        _shared.Events.ResetAll();
        (_shared.Events.Push(events), ...);
        _shared.Time.Total += _shared.Time.Delta;
        _systems.Run();
        _game.Step(1, _shared.Time.Delta);
    }

    void Frames(int count) {
        for (; count > 0; --count) {
            Frame();
        }
    }

    TestRuntime _game;
    SharedData _shared;
    EcsWorld _world;
    EcsSystems _systems{_world, _shared};
    Entity _player = _world.NewEntity();
};

} // namespace kestrel::run
