/*
 * Tests how log channels get their level and how their names stay unique. A level from the table
 * can be narrowed by a settings file, and the lines captured by the runtime show what got through.
 */
#include "core/logging/LogChannels.h"
#include "core/logging/Logs.h"
#include "engine/base/Application.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

#include <fstream>

namespace kestrel {
namespace {

using testing::ElementsAre;

TEST(Logs, SettingsCanLowerTheTablesLevelsButNotRaiseThem) {
    TestRuntime runtime;
    const std::filesystem::path folder = PerGame<Application>().DataFolder / "settings";
    std::filesystem::create_directories(folder);
    // Level 0 silences even errors of `game`, while -1 widens nothing for `ui`: its info stays
    // masked and its warning passes.
    std::ofstream(folder / "vorn.logging.channels.json") << R"({"Levels": {"game": 0, "ui": -1}})";

    Logs::Game().Error("silenced");
    Logs::UI().Info("masked");
    Logs::UI().WarningFormat("{0} of {1}", 1, 2);
    Logs::Analytics().Info("masked");
    Log(LogChannels::Engine("late", Logs::DefaultLevel)).Info("not masked");
    // The name is already taken, so the wider level asked for here has no effect.
    Log(LogChannels::Engine("game", LogLevel::All)).Error("still silenced");

    EXPECT_THAT(runtime.Lines(), ElementsAre("1 of 2", "not masked"));
}

TEST(Logs, AChannelWhoseNameIsTakenStaysUnregistered) {
    TestRuntime runtime;
    const ILogChannel* first = &Logs::UI().Channel();
    const size_t count = LogChannels::GetChannels().size();
    const auto second = std::make_shared<LogChannelEngine>("ui", LogLevel::All);

    // Registering hands back the channel it was given although the lookup by name still finds the
    // first.
    EXPECT_EQ(LogChannels::Register(second), second);
    EXPECT_EQ(LogChannels::Engine("ui", LogLevel::None).get(), first);
    EXPECT_EQ(LogChannels::GetChannels().size(), count);
}

} // namespace
} // namespace kestrel
