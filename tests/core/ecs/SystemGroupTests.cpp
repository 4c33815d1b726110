/*
 * Runs small systems through the builder, the state machine and the relationship store, and
 * compares the order of their hooks with an expected trace. Recorder writes each hook call to a
 * trace shared through the builder, while Follower only demands to run after a Recorder. Loading
 * can be held open with a completion source, which lets the tests look at the machine in the
 * middle of a switch. Churn puts a whole frame's work under an allocation count.
 */
#include "core/ecs/EcsRelationship.h"
#include "core/ecs/Sorting.h"
#include "core/ecs/SystemStateMachine.h"
#include "core/events/Events.h"
#include "core/logging/Logs.h"
#include "support/TestRuntime.h"
#include "support/allocations/AllocationCounter.h"

namespace kestrel::core {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;
using Trace = std::vector<std::string>;

class Recorder : public IEcsLoadSystem,
                 public IEcsInitSystem,
                 public IEcsRunSystem,
                 public IEcsDestroySystem,
                 public IEcsRefocusSystem {
public:
    explicit Recorder(std::string name) : _name(std::move(name)) {}

    // Returns the task set by the test: a default one is already complete, while one from a
    // TaskCompletionSource holds the load open.
    Task<> Load(EcsSystems&) override { return Loading; }
    void Init(EcsSystems&) override { _trace->push_back("init " + _name); }
    void Run(EcsSystems&) override { _trace->push_back("run " + _name); }
    void Destroy(EcsSystems&) override { _trace->push_back("destroy " + _name); }
    void Refocus(bool) override { _trace->push_back("focus " + _name); }

    Task<> Loading;

private:
    // Bound to the trace that the fixture passes to its builder, so all recorders write to one
    // list and their order can be compared.
    EcsShared<Trace> _trace{this};
    std::string _name;
};

struct Follower : IEcsRunSystem {
    void Run(EcsSystems&) override {}
    // Declaring the member is enough to state the order; Run does nothing with it.
    EcsRunAfter<Recorder> After{this};
};

struct SystemGroups : testing::Test {
    EcsSystemsBuilder Builder() { return EcsSystemsBuilder(Logs::Game(), worlds, trace); }

    TestRuntime runtime;
    EcsWorlds worlds{std::make_shared<EcsWorld>()};
    Trace trace;
};

TEST(Sorting, AReleasedElementQueuesBehindThoseAlreadyFree) {
    EXPECT_THAT(Sorting::Kahn(3, {}), ElementsAre(0, 1, 2));
    // The pair {2, 0} puts 2 before 0. At first 1 and 2 are free, and 0 joins the queue once 2 is
    // taken: 1, 2, 0.
    EXPECT_THAT(Sorting::Kahn(3, {{2, 0}}), ElementsAre(1, 2, 0));
    // 0 and 2 are free at the start, so 1, released by 0, goes behind 2 even though its number is
    // lower.
    EXPECT_THAT(Sorting::Kahn(3, {{0, 1}}), ElementsAre(0, 2, 1));
    // 3 is not on the cycle itself but waits for 2, so it is named with the others. 0 has no ties
    // and is left out.
    EXPECT_THAT([] { return Sorting::Kahn(4, {{1, 2}, {2, 1}, {2, 3}}); },
                ThrowsMessage<Exception>("Circular dependency in chain: 1, 2, 3"));
}

TEST_F(SystemGroups, BuildingNamesWhatIsWrong) {
    const auto follower = std::make_shared<Follower>();
    EXPECT_THAT([&] { return Builder().Add(follower).Build(); },
                ThrowsMessage<Exception>("Follower must update after Recorder, but Recorder was not found"));
    // A Recorder is present here, so the missing one cannot be the error that is reported.
    EXPECT_THAT([&] { return Builder().Add<Recorder>("a").Add(follower, follower).Build(); },
                ThrowsMessage<Exception>("Duplicate element found: $Follower"));
    // Added first, the follower still comes last, because its order outweighs the order of adding.
    EXPECT_EQ(Builder().Add(follower).Add<Recorder>("a").Build().RunSystems->AllSystems().back(), follower);

    // Asking for a hook that the system lacks is logged and not thrown, and the group is built
    // without it.
    const auto groups = Builder().AddPartial(EcsSystemType::Destroy, follower).Build();
    EXPECT_TRUE(groups.DestroySystems->AllSystems().empty());
    EXPECT_THAT(runtime.Errors(), ElementsAre(HasSubstr("Destroy system not found for Follower")));
}

TEST_F(SystemGroups, NoStateIsActiveWhileTheNextOneLoads) {
    const TaskCompletionSource<> loaded;
    const auto slow = std::make_shared<Recorder>("c");
    slow->Loading = loaded.GetTask();
    SystemStateMachine<int> machine(
        Log::Null, {{1, Builder().Add<Recorder>("a").Add<Recorder>("b").Build()}, {2, Builder().Add(slow).Build()}});

    EXPECT_TRUE(machine.SwitchTo(1).Succeeded());
    EXPECT_TRUE(machine.SwitchTo(1).Succeeded());
    // An unknown state fails through the returned task, not at the call, and leaves state 1 as it
    // was.
    EXPECT_THROW(machine.SwitchTo(9).Result(), InvalidStateException<int>);
    machine.Defocus(true);
    const Task<> switching = machine.SwitchTo(2);
    // State 1 has been left and 2 is still loading, so this runs no system and the trace gets no
    // "run" line. A current state of 0 means none.
    machine.Run();
    EXPECT_EQ(machine.Current(), 0);
    // Asking again for the state being loaded succeeds at once, although its load is not finished;
    // asking for a different one is refused.
    EXPECT_TRUE(machine.SwitchTo(2).Succeeded());
    EXPECT_THROW(machine.SwitchTo(1).Result(), NotReadyForStateChangeException);
    loaded.TrySetResult();
    machine.Run();

    EXPECT_TRUE(switching.Succeeded());
    // Init goes through the systems forwards, focus and destroy backwards. The old systems are
    // destroyed before c is initialised.
    EXPECT_THAT(trace,
                ElementsAre("init a", "init b", "focus b", "focus a", "destroy b", "destroy a", "init c", "run c"));
}

TEST_F(SystemGroups, AFailedLoadWaitsForTheOthersAndLeavesNoState) {
    const TaskCompletionSource<> loaded;
    const auto failing = std::make_shared<Recorder>("a");
    const auto slow = std::make_shared<Recorder>("b");
    // The real cause sits inside another exception; the switch is expected to throw the inner
    // IOException.
    failing->Loading = TaskFromException(Exception("outer", std::make_exception_ptr(IOException("inner"))));
    slow->Loading = loaded.GetTask();
    SystemStateMachine<int> machine(Log::Null, {{1, Builder().Add(failing, slow).Build()}, {2, {}}});

    const Task<> switching = machine.SwitchTo(1);
    // One load has failed already, but the switch stays open until the slow one ends too, so no
    // load is still running when the error is reported.
    EXPECT_FALSE(switching.IsDone());
    loaded.TrySetResult();
    EXPECT_THROW(switching.Result(), IOException);
    EXPECT_EQ(machine.Current(), 0);
    EXPECT_TRUE(trace.empty());
    // A failed load does not block the machine: it can still enter another state, even one with no
    // systems.
    EXPECT_TRUE(machine.SwitchTo(2).Succeeded());
}

TEST_F(SystemGroups, AFailedDestroyHookLeavesTheOldStateActive) {
    struct Stubborn : IEcsDestroySystem {
        void Destroy(EcsSystems&) override { throw IOException("stuck"); }
    };
    // Uses the game's log rather than the null one, so the last check can tell that the error went
    // to the caller alone and was not logged as well.
    SystemStateMachine<int> machine(
        Logs::Game(), {{1, Builder().Add<Stubborn>().Build()}, {2, Builder().Add<Recorder>("b").Build()}});
    ASSERT_TRUE(machine.SwitchTo(1).Succeeded());

    EXPECT_THROW(machine.SwitchTo(2).Result(), IOException);
    EXPECT_EQ(machine.Current(), 1);
    // The pending target is cleared and state 1 stays current; the empty trace shows that b was
    // never initialised.
    EXPECT_EQ(machine.Target(), 0);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(runtime.Errors().empty());
}

struct Churn : IEcsRunSystem {
    void Run(EcsSystems&) override {
        const Entity parent = World().NewEntity();
        for (int i = 0; i < 40; ++i) {
            Family.AddChild(parent, World().NewEntity());
            Shared->Push(i);
        }
        int sum = 0;
        for (const int pushed : Shared->All<int>()) {
            sum += pushed;
        }
        for (const Entity child : Family.ChildrenOf(parent)) {
            // The numbers 0 to 39 add up to 780 and the last one is 39, so each child gets 819.
            World().GetOrAdd<EventComponent<int>>(child).Push(*Shared->Last<int>() + sum);
        }
        for (const Entity entity : Lists) {
            for (const int pushed : World().Get<EventComponent<int>>(entity).All()) {
                sum += pushed;
            }
        }
        for (const Entity entity : Lists) {
            // Deletes the entity the filter is standing on, so the filter has to bear changes
            // while it is being walked.
            World().DelEntity(entity);
        }
        World().DelEntity(parent);
        // Empties the shared events, so each run starts from the same state and needs no more room
        // than the one before.
        Shared->ResetAll();
    }

    EcsShared<Events> Shared{this};
    EcsRelationship<Churn> Family{this};
    EcsFilter<EventComponent<int>> Lists{this};
};

TEST_F(SystemGroups, AWarmFrameAllocatesNothing) {
    Events events;
    const auto group = EcsSystemsBuilderSimple(worlds.Default(), events).Add<Churn>().Build();
    // The first two runs let the storage grow to its full size; counting starts after them, so
    // only a steady frame is measured.
    group->Run();
    group->Run();

    const AllocationCounter allocations;
    for (int frame = 0; frame < 100; ++frame) {
        group->Run();
    }
    EXPECT_EQ(allocations.Count(), 0u);
}

TEST(EcsRelationship, LinksFollowTheLivesOfBothEnds) {
    EcsWorld world;
    // Follower serves only as the name of the relationship here; no such system is made.
    const EcsRelationship<Follower> family(world);
    const auto childrenOf = [&](Entity parent) {
        const auto children = family.ChildrenOf(parent);
        return std::vector<Entity>(children.begin(), children.end());
    };
    const Entity parent = world.NewEntity();
    const Entity other = world.NewEntity();
    const Entity a = world.NewEntity();
    const Entity b = world.NewEntity();
    const Entity c = world.NewEntity();
    // A component of its own keeps c alive once its link is gone, unlike a.
    world.Add<int>(c);
    // Adding a again moves it to the end instead of listing it twice: b, c, a.
    for (const Entity child : {a, b, c, a}) {
        family.AddChild(parent, child);
    }
    EXPECT_THAT(childrenOf(parent), ElementsAre(b, c, a));
    EXPECT_FALSE(family.RemoveChild(other, a));

    // A child has one parent at a time, so b leaves the first parent, whose first child is now c.
    family.AddChild(other, b);
    EXPECT_EQ(family.FirstChildOf(parent), c);
    world.DelEntity(b);
    EXPECT_EQ(family.ChildCountOf(other), 0);

    // Deleting a parent removes the links of its children but not the children themselves; those
    // left without a component die.
    world.DelEntity(parent);
    EXPECT_FALSE(world.IsAlive(a)) << "the link was its only component";
    EXPECT_TRUE(world.IsAlive(c));
    // c is the fifth entity made and numbering starts at 0, hence Entity 4.
    EXPECT_THAT([&] { return family.ParentOfOrThrow(c); },
                ThrowsMessage<Exception>("Entity 4 has no parent in relationship: Follower"));
}

} // namespace
} // namespace kestrel::core
