/*
 * Tests two object pools: one that serves several templates and reuses the instance that came back
 * first, and one for a single template that reuses the latest and hands out tickets. An instance
 * returns by an explicit call, by a disposed ticket or when the entity that tracks it is deleted.
 * Destruction takes effect in the runtime's next step, so the tests step before they check that
 * references have become empty.
 */
#include "core/logging/Logs.h"
#include "core/pools/Pool.h"
#include "core/pools/TemplatePool.h"
#include "support/TestRuntime.h"

namespace kestrel::core {
namespace {

using testing::Contains;
using testing::HasSubstr;

struct Pools : testing::Test {
    TestRuntime runtime;
    Ref<SceneObject> coin = SceneObject::Create("Coin");
};

TEST_F(Pools, APoolReusesTheInstanceThatCameBackFirst) {
    const auto pool = std::make_shared<Pool>(Logs::Pooling(), "Test");
    const auto first = pool->Spawn(coin);
    const auto second = pool->Spawn(coin);
    EcsWorld world;
    const Entity entity = world.NewEntity();
    world.Add(entity, PoolComponent{first, pool});

    // Deleting the entity returns `first` through its pool component, which puts it ahead of
    // `second` in the queue.
    world.DelEntity(entity);
    EXPECT_EQ(first->Path(), "POOLS:Test/Coin_Pool/" + first->Name());
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_TRUE(pool->Despawn(second));
    // If this queued `first` again, the third spawn below would hand out an instance that is
    // already in use.
    EXPECT_TRUE(pool->Despawn(first)) << "a second time changes nothing";
    // The template itself did not come out of the pool, so it is refused.
    EXPECT_FALSE(pool->Despawn(coin));
    EXPECT_EQ(pool->Spawn(coin).Get(), first.Get());
    EXPECT_EQ(pool->Spawn(coin).Get(), second.Get());
    EXPECT_NE(pool->Spawn(coin).Get(), first.Get());
}

TEST_F(Pools, TearingDownDestroysEveryInstanceAndEndsTheLeak) {
    Pool pool(Logs::Pooling(), "Test");
    const auto active = pool.Spawn(coin);
    const auto idle = pool.Spawn(coin);
    pool.Despawn(idle);
    pool.DebugCheckLeaks({&coin, 1});
    EXPECT_THAT(runtime.Errors(), Contains(HasSubstr(" - Coin: has leaked 2 instances (active=1 available=1)")));

    EXPECT_TRUE(pool.TearDown(coin));
    EXPECT_FALSE(pool.TearDown(coin));
    // An instance returned after the teardown must not be queued, or the next spawn would hand out
    // an object that is about to be destroyed.
    pool.Despawn(active);
    const auto fresh = pool.Spawn(coin);
    runtime.Step();
    EXPECT_FALSE(active);
    EXPECT_FALSE(idle);
    EXPECT_TRUE(fresh);
}

TEST_F(Pools, ATemplatePoolReusesTheLatestAndItsTicketsMayOutliveIt) {
    auto pool = std::make_unique<TemplatePool>(SceneObject::Create("Root"), coin);
    EcsWorld world;
    Ref<SceneObject> first;
    Ref<SceneObject> second;
    Ref<SceneObject> reused;
    auto ticket = pool->Get(first);
    const Entity entity = world.NewEntity();
    PoolingHelper(world).Track(entity, pool->Get(second));

    ticket.Dispose();
    world.DelEntity(entity);
    // `second` was returned after `first`, so it is on top.
    ticket = pool->Get(reused);
    EXPECT_EQ(reused.Get(), second.Get());
    EXPECT_TRUE(reused->ActiveSelf());

    pool->Dispose();
    pool.reset();
    // The ticket still stands for a taken instance, but its pool is gone, so disposing it must not
    // reach into the pool.
    ticket.Dispose();
    runtime.Step();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
}

TEST_F(Pools, ATrimKeepsOnlyWhatWasTakenSinceTheLastOne) {
    TemplatePool pool(SceneObject::Create("Root"), coin);
    // Runs one round per entry of `takes`, trims, and returns how many idle instances are left
    // under the root.
    const auto idleAfter = [&](const std::vector<int>& takes, std::size_t keep) {
        for (const int count : takes) {
            std::vector<Ref<SceneObject>> instances(count);
            std::vector<TemplatePool::Ticket> tickets;
            // The whole round is taken before anything is given back, so `count` instances are in
            // use at the same moment.
            for (Ref<SceneObject>& instance : instances) {
                tickets.push_back(pool.Get(instance));
            }
            for (TemplatePool::Ticket& ticket : tickets) {
                ticket.Dispose();
            }
        }
        pool.Trim(keep);
        runtime.Step();
        return pool.Root()->Children().size();
    };
    EXPECT_EQ(idleAfter({6}, 4), 4u) << "at most as many as asked to keep";
    // The peak since the last trim counts, here 2, and neither the sum of the rounds nor the last
    // one.
    EXPECT_EQ(idleAfter({2, 1}, 4), 2u) << "two of the four were not needed";
    EXPECT_EQ(idleAfter({}, 4), 0u) << "nothing was taken";
    EXPECT_EQ(idleAfter({3}, 4), 3u);
    pool.Clear();
    runtime.Step();
    EXPECT_EQ(pool.Root()->Children().size(), 0u);
}

} // namespace
} // namespace kestrel::core
