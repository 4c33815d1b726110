/*
 * Steps emitters built from JSON through a test game and checks how many particles live, whether a
 * system still plays and where a particle is drawn. Emitter puts the component on an object of its
 * own, under a parent if one is given, and CenterOfParticle reads a position back from the
 * vertices that a gathered render queue holds. The tests make their TestRuntime first, as the
 * objects and the PerGame state are used within a running game.
 */
#include "engine/base/FrameLoop.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderWorld.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

namespace kestrel::engine {
namespace {

Ref<ParticleSystem> Emitter(std::string_view fields, const Ref<SceneObject>& parent = {}) {
    return SceneObject::Create("Emitter", parent)->AddComponent<ParticleSystem>([&](ParticleSystem& system) {
        ReadJson(Json::Parse(fields), system, ContentDialect);
    });
}

/// Of the only particle there is, as a camera would draw it.
Vec2 CenterOfParticle() {
    // From z -1000 with a far clip of 2000 the camera reaches z 1000, on both sides of the plane
    // where the tests put their emitters.
    const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->Object().SetPosition({0, 0, -1000});
    camera->FarClip = 2000;
    camera->Clear = CameraClear::Color;
    RenderQueue queue;
    queue.Gather(PerGame<RenderWorld>(), *camera, false);
    return queue.Vertices().at(queue.Vertices().size() - 1).Position;
}

TEST(ParticleSystem, EmitsTheSameNumberAtAnyFrameRateAndThenEnds) {
    for (const int rate : {4, 60, 144}) {
        TestRuntime game;
        // The burst gives 5 and one second at 10.5 gives 10 whole particles, so 15. Emission runs
        // from 0.3 to 1.3 s and lives last 3 to 4 s: at 2 s none has died, and by 5.3 s, before
        // the second check at 6 s, the last has.
        const auto system =
            Emitter(R"({"burst": 5, "rate": 10.5, "delay": 0.3, "duration": 1, "startLifetime": [3, 4]})");
        game.Step(2 * rate, 1.0 / rate);
        EXPECT_EQ(system->ParticleCount(), 15) << rate;
        game.Step(4 * rate, 1.0 / rate);
        EXPECT_FALSE(system->IsPlaying()) << rate;
    }
}

TEST(ParticleSystem, ControlsReachTheSystemsBelow) {
    TestRuntime game;
    const auto parent = Emitter(R"({"playOnAwake": false})");
    const auto child =
        Emitter(R"({"playOnAwake": false, "looping": true, "rate": 600, "maxParticles": 30})", parent->Object());
    game.Step(5);
    EXPECT_EQ(child->ParticleCount(), 0);
    parent->Play();
    game.Step(5);
    parent->Pause();
    game.Step(200);
    EXPECT_EQ(child->ParticleCount(), 30);
    parent->Stop();
    game.Step(30);
    EXPECT_EQ(child->ParticleCount(), 30);
    parent->Clear();
    game.Step();
    EXPECT_FALSE(child->IsPlaying());
}

TEST(ParticleSystem, ParticlesMoveWithTheirSpace) {
    // The particle is born at x 1. Local follows the system to 5, World stays, and Custom moves up
    // by 7 with its anchor.
    const std::pair<std::string_view, Vec2> cases[] = {{"Local", {5, 0}}, {"World", {1, 0}}, {"Custom", {1, 7}}};
    for (const auto& [space, expected] : cases) {
        TestRuntime game;
        const auto system = Emitter(fmt::format(R"({{"burst": 1, "space": "{}"}})", space));
        system->CustomSpace = SceneObject::Create("Anchor");
        system->Object().SetPosition({1, 0, 0});
        game.Step();
        system->Object().SetPosition({5, 0, 0});
        system->CustomSpace->SetPosition({0, 7, 0});
        game.Step();
        EXPECT_EQ(CenterOfParticle(), expected) << space;
    }
}

TEST(ParticleSystem, UnscaledParticlesReachTheirTargetWhileTheGameStandsStill) {
    TestRuntime game;
    PerGame<FrameTime>().Scale = 0;
    const auto system = Emitter(R"({"burst": 1, "unscaledTime": true, "startSpeed": 20})");
    system->Target = SceneObject::Create("Bar");
    system->Target->SetPosition({100, 200, 0});
    // The target is about 224 units off and this is one second, so speed 20 alone would fall far
    // short.
    game.Step(100, 0.01);
    EXPECT_LT(glm::distance(CenterOfParticle(), Vec2(100, 200)), 10);
}

} // namespace
} // namespace kestrel::engine
