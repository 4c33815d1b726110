/*
 * Checks that a Runtime owns the objects reached through PerGame, either for the process or for
 * one thread, and that the log inside it caps long lines.
 */
#include <gtest/gtest.h>

#include "engine/base/EngineLog.h"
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
    // Starts at a value no Counter would show, so that a thread which never got as far as reading
    // it cannot pass for one that read 0.
    int seenThere = -1;
    std::thread([&] {
        {
            // The inner block ends this runtime before the thread does, so the check after it sees
            // which game the thread falls back to.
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

TEST(EngineLog, NoLineGrowsToTheSizeOfWhatItQuotes) {
    const Runtime game;
    std::vector<std::string> lines;
    PerGame<EngineLog>().AddHook([&](LogType, std::string_view, std::string_view text) { lines.emplace_back(text); });
    EngineLog::Warning("test", "short");
    // The 9 bytes of the prefix and 70,000 letters make the 70009 bytes that the cut line reports.
    EngineLog::Error("test", "refused: " + std::string(70'000, 'x'));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "short");
    EXPECT_LT(lines[1].size(), 17'000u);
    EXPECT_TRUE(lines[1].ends_with("\u2026 (a line of 70009 bytes)")) << lines[1].substr(lines[1].size() - 40);
    EXPECT_EQ(PerGame<EngineLog>().ErrorLines().at(0).size(),
              lines[1].size() + std::string_view("error: [test] ").size());
}

} // namespace
} // namespace kestrel::engine
