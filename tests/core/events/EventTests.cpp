/*
 * Tests two ways of passing events: a store that keeps pushed values by type until it is reset,
 * and a bus that calls subscribed member functions during the raise. The listener records the
 * levels it gets and can run a callback in the middle of a raise, which is how a test changes the
 * subscriptions while the bus is walking them.
 */
#include "core/events/Events.h"
#include "core/events/MetaEventBus.h"
#include "support/TestRuntime.h"

namespace kestrel::core {
namespace {

using testing::ElementsAre;

TEST(Events, AWalkSeesOnlyWhatWasThereEvenWhenPushesGrowThePool) {
    Events events;
    EXPECT_FALSE(events.Last<std::string>());
    events.Push<std::string>("a");
    events.Push<std::string>("b");

    std::vector<std::string> seen;
    for (const std::string& event : events.All<std::string>()) {
        // Two visited events make 1,200 pushes, so the storage grows while the loop still holds a
        // reference into it; the reference is read only after that growth.
        for (int i = 0; i < 600; ++i) {
            events.Push<std::string>("late");
        }
        seen.push_back(event);
    }
    EXPECT_THAT(seen, ElementsAre("a", "b"));
    EXPECT_EQ(events.Last<std::string>(), "late");

    events.ResetAll();
    EXPECT_TRUE(events.All<std::string>().Empty());
}

struct Listener {
    void OnLevel(const LevelReachedEvent& event) {
        Levels.push_back(event.LevelReached);
        if (Then) {
            Then();
        }
    }
    void OnMail(ReadAllMailEvent) {}

    std::vector<unsigned> Levels;
    std::function<void()> Then;
};

TEST(MetaEventBus, BusesShareListenersAndHoldEachHandlerOnce) {
    const TestRuntime runtime;
    const MetaEventBus bus;
    Listener listener;
    bus.Subscribe(&listener, &Listener::OnLevel);
    bus.Subscribe(&listener, &Listener::OnLevel);
    MetaEventBus::Empty()->Raise(LevelReachedEvent{.LevelReached = 2});
    // One removal is enough after two subscriptions, so level 3 is not recorded.
    bus.Unsubscribe(&listener, &Listener::OnLevel);
    bus.Raise(LevelReachedEvent{.LevelReached = 3});
    EXPECT_THAT(listener.Levels, ElementsAre(2));
}

TEST(MetaEventBus, ChangingTheListenersOfTheRaisedEventEndsThePublish) {
    const TestRuntime runtime;
    const MetaEventBus bus;
    Listener first;
    Listener second;
    bus.Subscribe(&first, &Listener::OnLevel);
    bus.Subscribe(&second, &Listener::OnLevel);

    first.Then = [&] { bus.Subscribe(&first, &Listener::OnMail); };
    bus.Raise(LevelReachedEvent{.LevelReached = 1});
    first.Then = [&] { bus.Unsubscribe(&first, &Listener::OnLevel); };
    // The first handler removes itself from the list being walked, so the raise throws before it
    // reaches the second listener.
    EXPECT_THROW(bus.Raise(LevelReachedEvent{.LevelReached = 2}), InvalidOperationException);
    EXPECT_THAT(second.Levels, ElementsAre(1));
}

} // namespace
} // namespace kestrel::core
