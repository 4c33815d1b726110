/*
 * Checks how scene objects become entities, how triggers and the time limit push events, and which
 * content is blamed when a system throws. `Flow` holds a runtime, a world and shared data, and its
 * tests convert a spawned object or run a short list of systems, then count the events left in the
 * shared data. The runner's test builds a fresh runtime for each case instead, makes a system fail
 * on every frame, and listens for the fault that is reported.
 */
#include "core/ecs/EcsSystemsBuilder.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFaults.h"
#include "run/flow/FlowSystems.h"
#include "run/flow/GameSystems.h"
#include "run/player/PlayerTypes.h"
#include "run/triggers/TriggerComponents.h"
#include "run/triggers/TriggerSystems.h"
#include "support/TestRuntime.h"

#include <sstream>

namespace kestrel::run {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Flow : testing::Test {
    // The player types are registered before the template is loaded, because its text refers to
    // components by name.
    Ref<SceneObject> Spawn(std::string templateText) {
        RegisterPlayerTypes(PerGame<TypeRegistry>());
        PerGame<Assets>().Files.Add("Thing.template.json", std::move(templateText));
        return Instantiate(LoadTemplate("Thing"));
    }

    // Members are destroyed in reverse order, so being declared first lets the runtime outlive the
    // world and the shared data.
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
    // The first entity goes after the second was made, so the listener has to tell them apart: it
    // reports only the first, and the trigger keeps pointing at the second.
    world.DelEntity(first);

    EXPECT_THAT(gone, ElementsAre(first));
    EXPECT_EQ(vent->GetComponent<TriggerEntity>()->Entity.Unpack(world), second);
    EXPECT_EQ(world.Get<FixedJumpElementComponent>(second).Height, 9) << "the provider above it holds";
    // The depth is in world space: 40 from the parent plus 2 from the vent.
    EXPECT_EQ(world.Get<FixedJumpElementComponent>(second).Z, 42);
}

TEST_F(Flow, ATriggerPushesItsEventOnce) {
    const auto finish = Spawn(R"({"components": {"ConvertToEntity": {}, "TriggerEntity": {},
        "TriggerEntityComponentProvider": {}, "TriggerTrialEndComponentProvider": {}}})");
    const Entity entity = finish->GetComponent<ConvertToEntity>()->Convert(world);
    const auto systems = EcsSystemsBuilderSimple(world, shared).Add<PushEventTriggerSystem>().Build();

    systems->Run();
    // An entity that can be triggered but has not been pushes nothing.
    EXPECT_EQ(shared.Events.Count<TrialEndEvent>(), 0);
    world.Add<TriggeredComponent>(entity);
    systems->Run();
    // Nothing clears the events between the two runs, so a count of 1 means that the second run
    // pushed no further event.
    systems->Run();
    EXPECT_EQ(shared.Events.Count<TrialEndEvent>(), 1);
}

TEST_F(Flow, ATimeLimitCountsNoPauseAndFiresOncePerVisit) {
    const auto systems = EcsSystemsBuilderSimple(world, shared)
                             .Add<TimeSyncSystem>()
                             .Add<TimeScaleSystem>()
                             .Add<ChangeStateAfterTimeSystem>(TimeSpan::FromSeconds(1), GameState::Terminate)
                             .Build();
    // The count returned is the total since the test began and not the number for this call.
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
    // 150 unpaused frames are well past the limit, yet there is one request. The 100 paused frames
    // before had added nothing to the time.
    EXPECT_EQ(requestsAfter(100, false), 1);
    // Another Init stands for a new visit and restarts the time. The limit is not reached after 50
    // frames but is after 70, which brings the total to 2.
    systems->Init();
    EXPECT_EQ(requestsAfter(50, false), 1);
    EXPECT_EQ(requestsAfter(20, false), 2);
}

/// Throws in the systems' loop, on every frame.
class FailingSystem final : public IEcsRunSystem {
public:
    explicit FailingSystem(std::function<void()> fail) : _fail(std::move(fail)) {}
    // Whatever the callback throws leaves Run unhandled, so catching it is up to the runner.
    void Run(EcsSystems&) override { _fail(); }

private:
    std::function<void()> _fail;
};

// Blame follows the content in use and not the text of the error. Only Lanes carries a bundle's
// origin, so a failure is blamed when that file has been loaded, even before the systems ran. An
// error that merely names Lanes while Track is in use blames nobody.
TEST(GameSystemsRunner, AnErrorIsTheFaultOfTheBundleWhoseContentTheSystemsWereUsingWhateverItsMessageSays) {
    // The text itself is dropped, since loading the file is what counts as using it.
    const auto readLanes = [] { (void)PerGame<Assets>().Load<TextAsset>("config/Lanes"); };
    const auto readTrack = [] { (void)PerGame<Assets>().Load<TextAsset>("config/Track"); };
    const struct {
        std::string_view kind;
        std::function<void()> before; ///< What the game has loaded before the systems run.
        std::function<void()> fail;
        bool blamed;
    } cases[] = {
        {"an error that names no file, while reading the bundle's file", [] {},
         [&] {
             readLanes();
             throw Exception("the entity 7 is gone");
         },
         true},
        {"a standard error, while reading it", [] {},
         [&] {
             readLanes();
             throw std::out_of_range("vector");
         },
         true},
        {"an error that names no file, with the bundle's file held since before", readLanes,
         [] { throw Exception("the entity 7 is gone"); }, true},
        {"an error that names the bundle's file, while only the package's content is in use", readTrack,
         [&] {
             readTrack();
             throw ContentException("config/Lanes.json: the lane 4 is no lane of the track");
         },
         false},
        {"an error while nothing of a bundle is in use", [] {}, [] { throw Exception("the entity 7 is gone"); }, false},
    };
    for (const auto& [kind, before, fail, blamed] : cases) {
        SCOPED_TRACE(kind);
        // Each case gets its own runtime, so files loaded in one case cannot be blamed in the
        // next.
        TestRuntime runtime;
        const std::string lanes = "lanes";
        PerGame<Assets>().Files.Add("config/Track.txt", "track");
        // The size passed has to match the stream's content. The last argument is the origin that
        // the fault must report.
        PerGame<Assets>().Files.Add("config/Lanes.txt", std::make_shared<std::istringstream>(lanes), 0, lanes.size(),
                                    "b1b1");
        std::vector<ContentFault> faults;
        const Subscription listening =
            PerGame<ContentFaults>().Faulted.Subscribe([&](const ContentFault& fault) { faults.push_back(fault); });
        // This comes after the subscription and before the systems exist, so a load here is in use
        // from before the first run.
        before();
        EcsWorlds worlds(std::make_shared<EcsWorld>());
        const auto shared = std::make_shared<SharedData>();
        const auto systems = std::make_shared<GameSystems>(
            worlds, EcsSystemsBuilder(Log::Null, worlds, shared).Add<FailingSystem>(fail).Build(),
            EcsSystemsBuilder(Log::Null, worlds, shared).Build(), SystemStateMachine<GameState>(Log::Null, {}), shared);
        const Ref<GameSystemsRunner> runner = GameSystemsRunner::Run(systems, Log::Null);

        // The system throws on each of the three frames, but the same fault may be reported only
        // once.
        runtime.Step(3);
        if (blamed) {
            // This has to be an ASSERT, because front() on an empty list is undefined.
            ASSERT_EQ(faults.size(), 1u) << "once, though it fails on every frame";
            EXPECT_EQ(faults.front().File, "config/Lanes.txt");
            EXPECT_EQ(faults.front().Origin, "b1b1");
            EXPECT_THAT(faults.front().Why, testing::StartsWith("Unhandled error while running systems: "));
        } else {
            EXPECT_THAT(faults, IsEmpty());
        }
    }
}

} // namespace
} // namespace kestrel::run
