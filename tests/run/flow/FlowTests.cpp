#include "core/ecs/EcsSystemsBuilder.h"
#include "engine/assets/Assets.h"
#include "run/flow/FlowSystems.h"
#include "run/player/PlayerTypes.h"
#include "run/triggers/TriggerComponents.h"
#include "run/triggers/TriggerSystems.h"
#include "support/TestRuntime.h"

namespace kestrel::run {
namespace {

using testing::ElementsAre;

struct Flow : testing::Test {
    Ref<SceneObject> Spawn(std::string templateText) {
        RegisterPlayerTypes(PerGame<TypeRegistry>());
        PerGame<Assets>().Files.Add("Thing.template.json", std::move(templateText));
        return Instantiate(LoadTemplate("Thing"));
    }

    TestRuntime runtime;
    EcsWorld world;
    SharedData shared;
};

TEST_F(Flow, EachConversionIsANewEntityThatItsTriggerReportsTo) {
    const auto vent = Spawn(R"({
        "position": [0, 0, 40], "components": {"FixedJumpElementComponentProvider": {"height": 9}},
        "children": [{"name": "Vent", "position": [0, 0, 2], "components": {
            "ConvertToEntity": {}, "TriggerEntity": {}, "TriggerEntityComponentProvider": {},
            "EntityDestroyedEventListener": {}, "FixedJumpElementComponentProvider": {"height": 1}}}]})")
                          ->Find("Vent");
    std::vector<Entity> gone;
    vent->GetComponent<EntityDestroyedEventListener>()->OnDestroyed.Add([&](Entity entity) { gone.push_back(entity); });

    const Entity first = vent->GetComponent<ConvertToEntity>()->Convert(world);
    const Entity second = vent->GetComponent<ConvertToEntity>()->Convert(world);
    world.DelEntity(first);

    EXPECT_THAT(gone, ElementsAre(first));
    EXPECT_EQ(vent->GetComponent<TriggerEntity>()->Entity.Unpack(world), second);
    EXPECT_EQ(world.Get<FixedJumpElementComponent>(second).Height, 9) << "the provider above it holds";
    EXPECT_EQ(world.Get<FixedJumpElementComponent>(second).Z, 42);
}

TEST_F(Flow, ATriggerPushesItsEventOnce) {
    const auto finish = Spawn(R"({"components": {"ConvertToEntity": {}, "TriggerEntity": {},
        "TriggerEntityComponentProvider": {}, "TriggerTrialEndComponentProvider": {}}})");
    const Entity entity = finish->GetComponent<ConvertToEntity>()->Convert(world);
    const auto systems = EcsSystemsBuilderSimple(world, shared).Add<PushEventTriggerSystem>().Build();

    systems->Run();
    EXPECT_EQ(shared.Events.Count<TrialEndEvent>(), 0);
    world.Add<TriggeredComponent>(entity);
    systems->Run();
    systems->Run();
    EXPECT_EQ(shared.Events.Count<TrialEndEvent>(), 1);
}

TEST_F(Flow, ATimeLimitCountsNoPauseAndFiresOncePerVisit) {
    const auto systems = EcsSystemsBuilderSimple(world, shared)
                             .Add<TimeSyncSystem>()
                             .Add<TimeScaleSystem>()
                             .Add<ChangeStateAfterTimeSystem>(TimeSpan::FromSeconds(1), GameState::Terminate)
                             .Build();
    const auto requestsAfter = [&](int frames, bool paused) {
        shared.Time.Paused = paused;
        for (int frame = 0; frame < frames; ++frame) {
            runtime.Step();
            systems->Run();
        }
        return shared.Events.Count<StateChangeEvent>();
    };

    systems->Init();
    EXPECT_EQ(requestsAfter(50, false), 0);
    EXPECT_EQ(requestsAfter(100, true), 0);
    EXPECT_EQ(requestsAfter(100, false), 1);
    systems->Init();
    EXPECT_EQ(requestsAfter(50, false), 1);
    EXPECT_EQ(requestsAfter(20, false), 2);
}

} // namespace
} // namespace kestrel::run
