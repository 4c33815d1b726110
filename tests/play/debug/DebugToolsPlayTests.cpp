// The debug tools in the whole game: what `--debug` adds, and that nothing of it is there without.
#include "core/features/DebugSettings.h"
#include "debug/systems/ScreenDebugStats.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Files.h"
#include "play/support/Play.h"
#include "run/pickups/PickupComponents.h"
#include "run/player/MovementComponents.h"
#include "ui/library/UIView.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

drive::DriverOptions WithDebug(const SaveFolder& saves, bool debug = true) {
    drive::DriverOptions options = Play::Options(saves);
    options.Debug = debug;
    return options;
}

int Keys(const Play& play) {
    int keys = 0;
    for (const Entity entity : play.World().Filter<run::KeyPickupComponent>()) {
        std::ignore = entity;
        ++keys;
    }
    return keys;
}

/// The text of the shown stats overlay, or nothing.
std::optional<std::string> StatsText() {
    for (const Ref<ui::UIScreen>& screen : ui::UIViews::ShownScreens()) {
        if (const auto* stats = dynamic_cast<const debug::ScreenDebugStats*>(screen.Get())) {
            return stats->Text();
        }
    }
    return std::nullopt;
}

TEST(DebugToolsPlay, DigitsSetTheSpeedOfTheRunAndOneStopsTheRider) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play play(WithDebug(saves));
    play.StartRun();
    play.Step(60);
    play.Key("1");
    play.Step(2);
    const float stopped = play.Held<run::Position>()->Z;
    play.Step(30);
    EXPECT_EQ(play.Held<run::Position>()->Z, stopped);
    EXPECT_EQ(play.Shared().Time.Scale, 0);
    play.Key("4");
    play.Step(30);
    EXPECT_GT(play.Held<run::Position>()->Z, stopped + 1);
    EXPECT_EQ(play.State(), run::GameState::Run);
    EXPECT_THAT(play.Errors(), IsEmpty());
}

TEST(DebugToolsPlay, F2ShowsTheMonitorAndASpawnKeyDropsItsObjectAheadOfTheRider) {
    SaveFolder saves;
    saves.WriteVeteran();
    std::vector<std::string> warnings;
    Play play(WithDebug(saves));
    const auto hook = PerGame<EngineLog>().AddHook([&](LogType type, std::string_view, std::string_view text) {
        if (type == LogType::Warning) {
            warnings.emplace_back(text);
        }
    });
    play.ReachHome();
    play.Key("F2");
    play.Step(2);
    EXPECT_TRUE(play.Shows("PerformanceMonitor"));
    play.Key("F2");
    play.Step(2);
    EXPECT_FALSE(play.Shows("PerformanceMonitor"));

    play.StartRun();
    play.Step(60);
    const int before = Keys(play);
    play.Key("K");
    play.Step(2);
    EXPECT_EQ(Keys(play), before + 1);
    EXPECT_THAT(warnings, testing::Not(Contains(HasSubstr("DebugSpawnSystem"))));
    PerGame<EngineLog>().RemoveHook(hook);
    EXPECT_THAT(play.Errors(), IsEmpty());
}

TEST(DebugToolsPlay, WithoutDebugNoKeyOrSettingOfTheDebugToolsDoesAnything) {
    SaveFolder saves;
    saves.WriteVeteran();
    core::DebugSettings debug;
    debug.ShowStats = true;
    debug.StatsEnabled = core::DebugStatId::Time;
    debug.ShowMetrics = true;
    WriteFile(saves.Path() / "settings/debug_settings.json", ToJson(debug).Text());
    Play play(WithDebug(saves, false));
    play.ReachHome();
    play.Key("F2");
    play.Step(2);
    EXPECT_FALSE(play.Shows("PerformanceMonitor"));
    EXPECT_FALSE(StatsText());
    play.StartRun();
    play.Step(30);
    const int before = Keys(play);
    play.Key("1");
    play.Key("K");
    play.Step(2);
    EXPECT_EQ(play.Shared().Time.Scale, 1);
    EXPECT_EQ(Keys(play), before);
    EXPECT_FALSE(StatsText());
}

TEST(DebugToolsPlay, TheRunStatsSwitchedOnHoldAfterTheFocusGoesAndTheGameStartsAgain) {
    SaveFolder saves;
    saves.WriteVeteran();
    {
        Play play(WithDebug(saves));
        play.ReachHome();
        EXPECT_FALSE(StatsText());
        play.Shared().Debug->ShowStats = true;
        play.Shared().Debug->StatsEnabled = core::DebugStatId::Time;
        play.Step(2);
        ASSERT_TRUE(StatsText());
        play.Focus(false);
        play.Focus(true);
        play.Step(2);
        EXPECT_TRUE(StatsText());
    }
    Play again(WithDebug(saves));
    again.StartRun();
    again.Step(30);
    const std::optional<std::string> text = StatsText();
    ASSERT_TRUE(text);
    EXPECT_THAT(*text, HasSubstr("time: <color=white>"));
    EXPECT_THAT(again.Errors(), IsEmpty());
}

TEST(DebugToolsPlay, ABrokenDebugSettingsFileGivesTheDefaultsAndAWarning) {
    for (const std::string_view broken : {R"({"ShowStats": {"v": tr)", "\x01garbage\xff"}) {
        SaveFolder saves;
        saves.WriteVeteran();
        WriteFile(saves.Path() / "settings/debug_settings.json", std::string(broken));
        std::vector<std::string> warnings;
        Play play(WithDebug(saves), [&](startup::Game&) {
            PerGame<EngineLog>().AddHook([&](LogType type, std::string_view, std::string_view text) {
                if (type == LogType::Warning) {
                    warnings.emplace_back(text);
                }
            });
        });
        play.ReachHome();
        EXPECT_FALSE(play.Shared().Debug->ShowStats) << broken;
        EXPECT_EQ(play.Shared().Debug->SpawnDistance, 10) << broken;
        EXPECT_THAT(warnings, Contains(HasSubstr("debug_settings"))) << broken;
        EXPECT_THAT(play.Errors(), IsEmpty()) << broken;
    }
}

} // namespace
} // namespace kestrel
