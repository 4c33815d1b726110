#include <gtest/gtest.h>

#include "engine/base/Exception.h"
#include "engine/base/Runtime.h"

#include <thread>

namespace kestrel::engine {
namespace {

struct Counter {
    int Value = 0;
};

TEST(Runtime, AGameOfOneThreadKeepsItsObjectsApartFromTheProcesssGame) {
    const Runtime game;
    PerGame<Counter>().Value = 1;
    int seenThere = -1;
    std::thread([&] {
        {
            const Runtime own(Runtime::ThisThreadOnly{});
            seenThere = PerGame<Counter>().Value;
            PerGame<Counter>().Value = 2;
            EXPECT_THROW(Runtime(Runtime::ThisThreadOnly{}), InvalidOperationException);
        }
        EXPECT_EQ(PerGame<Counter>().Value, 1) << "once it ends, the thread sees the process's game again";
    }).join();
    EXPECT_EQ(seenThere, 0);
    EXPECT_EQ(PerGame<Counter>().Value, 1);
    EXPECT_THROW(Runtime(), InvalidOperationException);
}

} // namespace
} // namespace kestrel::engine
