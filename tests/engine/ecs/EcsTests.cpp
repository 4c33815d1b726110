/*
 * Checks the entity world: lifetimes, filters, reset hooks, singletons and the filling of system
 * members. An entity lives as long as it has components, and its id is used again after its death,
 * so packed forms must tell the old holder from the new. Filters list entities in order of arrival
 * and stand edits during a walk. The helpers Make and Values put a Number on each entity and read
 * the numbers back in filter order, which makes order visible.
 */
#include "engine/base/Exception.h"
#include "engine/ecs/Ecs.h"

#include <functional>

#include <gmock/gmock.h>

namespace kestrel::engine {
namespace {

using testing::ElementsAre;

struct Number {
    int Value = 0;
};
struct Frozen {};
struct Watched {
    std::function<void()> OnLeave;
    void AutoReset() {
        // The hook is moved out before it is called, so it runs once even if it leads back here,
        // and it stays alive if it destroys the component that held it.
        if (const auto callback = std::exchange(OnLeave, nullptr)) {
            callback();
        }
    }
};

Entity Make(EcsWorld& world, int value) {
    const Entity entity = world.NewEntity();
    world.Add(entity, Number{value});
    return entity;
}

// The terms must select only entities with a Number, as Get throws for one without.
template <class... Terms>
std::vector<int> Values(EcsWorld& world) {
    std::vector<int> values;
    for (const Entity entity : world.Filter<Terms...>()) {
        values.push_back(world.Get<Number>(entity).Value);
    }
    return values;
}

TEST(EcsWorld, AnEntityDiesWithItsLastComponentAndItsPackedFormsKnow) {
    // Held by pointer so that the world can end before the packed form that refers to it.
    auto world = std::make_unique<EcsWorld>();
    const Entity entity = Make(*world, 7);
    const PackedEntity packed = world->Pack(entity);
    EXPECT_EQ(world->Pop<Number>(entity)->Value, 7);
    EXPECT_FALSE(world->IsAlive(entity));
    EXPECT_THROW(world->Add<Number>(entity), Exception);

    // The new entity has the same id, yet the packed form of the old one must not unpack to it,
    // and the old Number must not come back.
    ASSERT_EQ(world->NewEntity(), entity);
    EXPECT_FALSE(packed.Unpack(*world));
    EXPECT_THROW(static_cast<void>(world->Get<Number>(entity)), Exception);
    EXPECT_EQ(world->Add<Number>(entity).Value, 0);
    EXPECT_THROW(world->Add<Number>(entity), Exception);

    const PackedEntityWithWorld withWorld = world->PackWithWorld(entity);
    EXPECT_EQ(withWorld.Unpack(), entity);
    world.reset();
    // Asking after the world's end is allowed and yields nothing.
    EXPECT_FALSE(withWorld.Unpack());
}

TEST(EcsWorld, ReferencesSurviveGrowth) {
    EcsWorld world;
    const Entity first = Make(world, 1);
    const Number* address = &world.Get<Number>(first);
    for (int i = 0; i < 5000; ++i) {
        Make(world, i);
    }
    EXPECT_EQ(&world.Get<Number>(first), address);
    // The first entity and the 5000 of the loop.
    EXPECT_EQ(world.Filter<Number>().Count(), 5001);
}

TEST(EcsFilter, KeepsArrivalOrderAndSurvivesEditsDuringAWalk) {
    EcsWorld world;
    const Entity entities[] = {Make(world, 0), Make(world, 1), Make(world, 2), Make(world, 3)};
    std::vector<int> visited;
    for (const Entity entity : world.Filter<Number, Without<Frozen>>()) {
        visited.push_back(world.Get<Number>(entity).Value);
        // The edits are made on the first visit. Of those still to come, 1 is dead and 2 no longer
        // matches, so both are skipped; 4 and 5 arrive during the walk and wait for the next one.
        // That leaves 0 and 3.
        if (entity == entities[0]) {
            world.DelEntity(entities[0]);
            world.DelEntity(entities[1]);
            world.Add<Frozen>(entities[2]);
            Make(world, 4);
            Make(world, 5);
        }
    }
    EXPECT_THAT(visited, ElementsAre(0, 3));
    EXPECT_THAT((Values<Number, Without<Frozen>>(world)), ElementsAre(3, 4, 5));
    // This filter is first asked for here, after the new entities could take the ids of the two
    // dead ones; sorting by id would put them ahead of 2.
    EXPECT_THAT(Values<Number>(world), ElementsAre(2, 3, 4, 5)) << "a late filter lists by age, not by id";
}

TEST(EcsWorld, ResetHooksMayDestroyEntitiesOrFail) {
    EcsWorld world;
    const Entity a = Make(world, 0);
    const Entity b = Make(world, 1);
    world.Add<Watched>(a).OnLeave = [&] { world.DelEntity(b); };
    world.Add<Watched>(b).OnLeave = [&] { world.DelEntity(a); };
    // The hooks form a circle: removing this component destroys the other entity, whose hook
    // destroys this one while its removal is still under way. Both must end up gone.
    world.Del<Watched>(a);
    EXPECT_EQ(world.EntityCount(), 0);

    const Entity c = world.NewEntity();
    int calls = 0;
    world.Add<Watched>(c).OnLeave = [&] { ++calls; };
    // Replacing runs the hook of the old value, which is the one call counted; the new value's
    // hook throws later.
    world.Replace(c, Watched{[] { throw Exception("hook"); }});
    EXPECT_EQ(calls, 1);
    world.Add<Frozen>(c);
    // The exception reaches the caller only after the entity is wholly removed, its other
    // component included.
    EXPECT_THROW(world.DelEntity(c), Exception);
    EXPECT_EQ(world.EntityCount(), 0);
    EXPECT_TRUE(world.Filter<Frozen>().Empty());
}

TEST(EcsSingleton, AMissIsAFreshDefaultAndSetKeepsOneEntity) {
    EcsWorld world;
    const EcsSingleton<Number> number(world);
    // With nothing stored, Get hands out a fresh default each time, so the 5 is lost and no entity
    // is made.
    number.Get().Value = 5;
    EXPECT_EQ(number.Get().Value, 0);
    EXPECT_THROW(static_cast<void>(world.FirstComponentOrThrow<Number>()), Exception);
    number.Set({1});
    number.Set({2});
    EXPECT_THAT(Values<Number>(world), ElementsAre(2));
    world.Add<Frozen>(number.Entity());
    // Clear destroys the entity itself, even though it carries a second component.
    number.Clear();
    EXPECT_EQ(world.EntityCount(), 0);
}

// Each member registers with the system through this and is filled by Inject, so none may be used
// before that. Run writes the sum of all three sources to the singleton in the world named "ui".
class CopySystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems&) override {
        for (const Entity entity : _numbers) {
            _copy.Set({_numbers.Get<Number>(entity).Value + _shared->Value + *_extra});
        }
    }

private:
    // The system to run after needs only a declaration, as its name is enough.
    EcsRunAfter<class NeverDefinedSystem, CopySystem> _after{this};
    EcsFilter<Number> _numbers{this};
    EcsSingleton<Number> _copy{this, "ui"};
    EcsShared<Number> _shared{this};
    EcsCustom<int> _extra{this};
};

TEST(EcsSystems, FillsMembersFromWorldsAndObjects) {
    EcsWorld world;
    EcsWorld ui;
    Number shared{20};
    const auto system = std::make_shared<CopySystem>();
    Make(world, 1);

    EcsSystems group(world, shared);
    group.Add(system).AddWorld(ui, "ui");
    // No int has been given for the custom member yet. The failed call leaves the group usable, as
    // the next line injects again.
    EXPECT_THROW(group.Inject(), Exception);
    group.Inject({std::make_shared<int>(300)}).Prepare().Run();

    // 1 from the world, 20 shared and 300 custom.
    EXPECT_THAT(Values<Number>(ui), ElementsAre(321));
    EXPECT_EQ(system->RunsAfter[0].System.Name(), "NeverDefinedSystem");
    EXPECT_EQ(system->RunsAfter[1].System, system->SystemType());
}

} // namespace
} // namespace kestrel::engine
