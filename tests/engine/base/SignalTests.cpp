/*
 * Checks that a Signal can be changed, or even destroyed, by a listener while it is being raised.
 */
#include "engine/base/Signal.h"

#include <gtest/gtest.h>

namespace kestrel {

TEST(Signal, SurvivesBeingEditedWhileItIsRaised) {
    Signal<int> signal;
    std::string calls;
    Subscription first, second, late;
    // The first raise gives "13": the second listener is gone before its turn, and the late one
    // waits for the next raise, which gives "3L".
    first = signal.Subscribe([&](int) {
        first.Reset();
        second.Reset();
        late = signal.Subscribe([&](int) { calls += "L"; });
        calls += "1";
    });
    second = signal.Subscribe([&](int) { calls += "2"; });
    signal.Add([&](int) { calls += "3"; });

    signal.Raise(0);
    signal.Raise(0);
    EXPECT_EQ(calls, "133L");
}

TEST(Signal, MayBeDestroyedByItsListener) {
    auto signal = std::make_unique<Signal<>>();
    const Subscription killer = signal->Subscribe([&] { signal.reset(); });
    signal->Add([] { FAIL() << "called for a signal that is gone"; });
    signal->Raise();
    EXPECT_FALSE(killer);
}

} // namespace kestrel
