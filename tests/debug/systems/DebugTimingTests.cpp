/*
 * Checks the debug systems that bend or measure time, along with the console and the performance
 * monitor switches. Key-driven tests script key presses, step the game and run the systems, then
 * read the shared state the system wrote. The frame delay test replaces both the clock and the
 * sleep, so its milliseconds are exact and no real time passes. The arithmetic helpers are called
 * directly, without a fixture.
 */
#include "core/features/DebugSettings.h"
#include "debug/systems/DebugConsoleSystem.h"
#include "debug/systems/DebugTimeSystems.h"
#include "debug/systems/overlays/DebugPerformanceSystem.h"
#include "engine/input/Input.h"
#include "run/SystemsFixture.h"

namespace kestrel::debug {
namespace {

using testing::ElementsAre;
using testing::Pair;

class DebugTiming : public run::SystemsFixture {
protected:
    /// A frame in which these keys went down.
    void FrameWithKeys(std::initializer_list<std::string_view> keys) {
        // The keys have to be scripted before the step for the systems to find them pressed in the
        // frame they run in.
        for (const std::string_view key : keys) {
            PerGame<Input>().ScriptKey(key);
        }
        _game.Step(1);
        _systems.Run();
    }
};

TEST_F(DebugTiming, DigitKeysSetTheTimeScaleAndTheHighestOfAFrameWins) {
    Start(std::make_shared<DebugTimeScaleSystem>());
    // The last two rows press two digits in opposite orders, 9 then 1 and 1 then 3; the higher
    // digit wins both times, so press order plays no part.
    const struct {
        std::initializer_list<std::string_view> keys;
        float scale;
    } cases[] = {
        {{"1"}, 0},
        {{"2"}, 0.1f},
        {{"3"}, 0.5f},
        {{"4"}, 1},
        {{"5"}, 1.3f},
        {{"Keypad 6"}, 1.6f},
        {{"7"}, 2},
        {{"8"}, 3},
        {{"9"}, 4},
        {{"9", "1"}, 4},
        {{"1", "Keypad 3"}, 0.5f},
    };
    for (const auto& [keys, scale] : cases) {
        // No row expects 1.7, so a key that is ignored can't pass on the scale left by the row
        // before.
        _shared.Time.Scale = 1.7f;
        FrameWithKeys(keys);
        EXPECT_EQ(_shared.Time.Scale, scale) << *keys.begin();
    }
}

TEST_F(DebugTiming, DigitKeysDoNothingWhileTheGameIsPaused) {
    Start(std::make_shared<DebugTimeScaleSystem>());
    _shared.Time.Paused = true;
    FrameWithKeys({"1"});
    EXPECT_EQ(_shared.Time.Scale, 1);
}

TEST_F(DebugTiming, TheFrameDelayHoldsFramesToTheTargetWithinTheGamesFrameRate) {
    Clock& clock = Clock::Current();
    clock.FollowFrames(DateTime(2026, 1, 1));
    int slept = 0;
    // Sleeping moves the simulated clock, so the system finds the time gone when it next looks.
    const auto sleep = [&](int ms) {
        slept += ms;
        clock.Advance(TimeSpan::FromMilliseconds(ms));
    };
    // The game aims at 30 frames a second, so a target of 60 gives frames of 33.3 ms.
    const auto delay = std::make_shared<DebugFrameDelaySystem>(sleep, 30);
    Start(delay);
    _shared.Debug->FrameDelayEnabled = true;
    _shared.Debug->FrameDelayTargetFPS = 60;
    _systems.Run(); // only starts the stopwatch
    EXPECT_EQ(slept, 0);

    clock.Advance(TimeSpan::FromMilliseconds(10));
    _systems.Run();
    // The budget is 1000 / 30 = 33.3 ms. After 10 ms of work, 23 ms of sleep would end at 33,
    // still short, so 24 are needed, ending at 34.
    EXPECT_EQ(slept, 24) << "to the first whole millisecond past the budget";

    // Work alone of 50 ms: no sleep, and an overshoot of 16.7 ms that later frames aim earlier by.
    slept = 0;
    clock.Advance(TimeSpan::FromMilliseconds(50));
    _systems.Run();
    EXPECT_EQ(slept, 0);
    // The first frame ran over by 34 - 33.3 = 0.7 ms and the second by 50 - 33.3 = 16.7 ms, about
    // 17.3 in total.
    EXPECT_NEAR(delay->Overhead().Sum(), (34 - 1000.0f / 30) + (50 - 1000.0f / 30), 0.01f);

    _shared.Debug->FrameDelayEnabled = false;
    // 5 ms of work is well under the budget, so it is the switch that prevents a sleep here.
    clock.Advance(TimeSpan::FromMilliseconds(5));
    _systems.Run();
    EXPECT_EQ(slept, 0);
}

TEST(DebugFrameDelay, TargetsStayWithinTenAndTheGamesOwnFrameRate) {
    EXPECT_EQ(DebugFrameDelaySystem::RangeFor(30).Max, 30);
    // A negative frame rate gives no usable upper limit; the range then shrinks to the single
    // value 10 instead of having its maximum below its minimum.
    EXPECT_EQ(DebugFrameDelaySystem::RangeFor(-1).Max, 10);
    EXPECT_EQ(DebugFrameDelaySystem::RangeFor(-1).Min, 10);
}

TEST(DebugMovingAverage, CountsTheMissingValuesAsZero) {
    MovingAverage average(4);
    // The divisor is the window size from the start: 4 / 4 = 1, then (4 + 4) / 4 = 2. The four
    // pushes of 8 then displace both old values, leaving 32 / 4 = 8.
    EXPECT_EQ(average.Push(4), 1);
    EXPECT_EQ(average.Push(4), 2);
    for (int i = 0; i < 4; ++i) {
        average.Push(8);
    }
    EXPECT_EQ(average.Average(), 8);
    EXPECT_EQ(average.Sum(), 32);
}

TEST_F(DebugTiming, F2ShowsBothMonitorModulesWhenEitherIsOffAndHidesBothWhenEitherIsOn) {
    DebugConfig config;
    Start(std::make_shared<DebugPerformanceSystem>(config));
    // A mixed start matters: flipping each flag by itself would only swap them, whereas one press
    // has to switch both off.
    _shared.Debug->ShowFPS = true;
    _shared.Debug->ShowMemory = false;
    FrameWithKeys({"F2"});
    EXPECT_FALSE(_shared.Debug->ShowFPS);
    EXPECT_FALSE(_shared.Debug->ShowMemory);
    FrameWithKeys({"F2"});
    EXPECT_TRUE(_shared.Debug->ShowFPS);
    EXPECT_TRUE(_shared.Debug->ShowMemory);
}

TEST(DebugFpsCounter, RoundsFramesOverSecondsHalvesToEven) {
    // 16 / 0.26 is about 61.5 and rounds up plainly. The two exact halves go to the even
    // neighbour: 62.5 to 62 and 63.5 to 64.
    EXPECT_EQ(FPSCounter::Rate(16, 0.26f), 62);
    EXPECT_EQ(FPSCounter::Rate(125, 2), 62);
    EXPECT_EQ(FPSCounter::Rate(127, 2), 64);
}

TEST_F(DebugTiming, TheConsoleIsNeverVisibleAndIsGivenTheBuildEveryCall) {
    core::BuildDetails build{.Version = "1.2",
                             .Number = "77",
                             .Branch = "main",
                             .Identifier = "local",
                             .BuildEnvironment = "dev",
                             .ClientEnvironment = "qa"};
    Start(std::make_shared<DebugConsoleSystem>(build));
    _shared.Console.IsVisible = true;
    Frames(2);
    EXPECT_FALSE(_shared.Console.IsVisible);
    const TouchConsoleBridge::InfoProvider& provider = TouchConsoleBridge::Instance().GameInfoProvider;
    ASSERT_TRUE(provider);
    // `auto` makes a copy, so clearing it touches only this result; the second call must still
    // deliver all the pairs, in the listed order.
    auto first = provider();
    first.clear();
    EXPECT_THAT(provider(),
                ElementsAre(Pair("build.version", "1.2"), Pair("build.branch", "main"), Pair("build.number", "77"),
                            Pair("build.identifer", "local"), Pair("build.build_environment", "dev"),
                            Pair("build.client_environment", "qa")));
}

} // namespace
} // namespace kestrel::debug
