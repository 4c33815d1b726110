// The debug tools in the whole game: what `--debug` adds, and that nothing of it is there without.
#include "core/features/DebugSettings.h"
#include "debug/systems/overlays/DebugPerformanceSystem.h"
#include "debug/systems/overlays/ScreenDebugStats.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Files.h"
#include "engine/scene/Scene.h"
#include "play/support/ComposedGame.h"
#include "play/support/Play.h"
#include "run/camera/CameraComponents.h"
#include "run/pickups/PickupComponents.h"
#include "run/player/MovementComponents.h"
#include "ui/library/UIView.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using engine::VisibleElement;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

// The flag can be passed as false, which lets a test say openly that it plays without the tools
// while the other options stay the same.
drive::DriverOptions WithDebug(const SaveFolder& saves, bool debug = true) {
    drive::DriverOptions options = Play::Options(saves);
    options.Debug = debug;
    return options;
}

// Counts the key pickups in the world at this moment. Tests compare two counts, because a run may
// already hold keys of its own.
int Keys(const Play& play) {
    int keys = 0;
    for (const Entity entity : play.World().Filter<run::KeyPickupComponent>()) {
        std::ignore = entity;
        ++keys;
    }
    return keys;
}

// Finds a screen by its type among those shown. It needs no Play, so the test that composes its
// game directly can use it.
template <class Screen>
bool Shown() {
    const std::vector<Ref<ui::UIScreen>> screens = ui::UIViews::ShownScreens();
    return std::ranges::any_of(
        screens, [](const Ref<ui::UIScreen>& screen) { return dynamic_cast<const Screen*>(screen.Get()) != nullptr; });
}

/// The text of the shown stats overlay, or nothing.
std::optional<std::string> StatsText() {
    // An empty optional means that the overlay isn't shown; a shown overlay without text would
    // still give a value. Checks such as EXPECT_FALSE(StatsText()) therefore test its presence,
    // not its text.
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
    // The key gets two steps to take effect before the position is noted; otherwise a last bit of
    // movement could count against the standstill.
    play.Step(2);
    const float stopped = play.Held<run::Position>()->Z;
    play.Step(30);
    EXPECT_EQ(play.Held<run::Position>()->Z, stopped);
    // The rider is stopped by the time scale and not by a change of state, which is why the state
    // is still Run at the end.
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
    // Declared before `play` and so destroyed after it: the hook writes to this vector by
    // reference while the game lives.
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
    // The same key hides the monitor again, so F2 is a switch and not just a way to open it.
    play.Key("F2");
    play.Step(2);
    EXPECT_FALSE(play.Shows("PerformanceMonitor"));

    play.StartRun();
    play.Step(60);
    // Counted right before the key press, so that the two steps after it leave little room for the
    // track's own pickups to change the number.
    const int before = Keys(play);
    play.Key("K");
    play.Step(2);
    EXPECT_EQ(Keys(play), before + 1);
    // The spawn must also pass without a warning that names the spawn system; a plain count
    // wouldn't show such a complaint.
    EXPECT_THAT(warnings, testing::Not(Contains(HasSubstr("DebugSpawnSystem"))));
    PerGame<EngineLog>().RemoveHook(hook);
    EXPECT_THAT(play.Errors(), IsEmpty());
}

TEST(DebugToolsPlay, TheColliderCameraOfTheRigFollowsItsSwitch) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play play(WithDebug(saves));
    play.StartRun();
    Ref<SceneObject> camera;
    for (const Ref<SceneObject>& root : PerGame<Scene>().Roots()) {
        // The camera is inactive until its switch is on, so the search passes true to take in
        // inactive objects as well.
        if (const auto markers = root->GetComponentsInChildren<run::DebugColliderCamera>(true); !markers.empty()) {
            camera = Ref<SceneObject>(markers.front()->Object());
        }
    }
    ASSERT_TRUE(camera);
    EXPECT_FALSE(camera->ActiveSelf());
    // The switch is changed in the shared settings while the run goes on, and the camera must
    // follow in both directions within two steps.
    play.Shared().Debug->ShowColliders = true;
    play.Step(2);
    EXPECT_TRUE(camera->ActiveSelf());
    play.Shared().Debug->ShowColliders = false;
    play.Step(2);
    EXPECT_FALSE(camera->ActiveSelf());
    EXPECT_THAT(play.Errors(), IsEmpty());
}

TEST(DebugToolsPlay, WithoutDebugNoKeyOrSettingOfTheDebugToolsDoesAnything) {
    SaveFolder saves;
    saves.WriteVeteran();
    // The settings are written to the save folder before the game starts, with the stats and
    // metrics switched on. This makes the test stricter: a stored wish for the overlays must not
    // bring them up when the debug flag is off.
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
    // Both keys are pressed before the steps. With the tools on, the first would set the time
    // scale to 0 and the second would add a key pickup, so a scale of 1 and an unchanged count
    // show that neither was heard.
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
        // Lives in its own block so that the first game is gone before the second one starts on
        // the same save folder.
        Play play(WithDebug(saves));
        play.ReachHome();
        EXPECT_FALSE(StatsText());
        play.Shared().Debug->ShowStats = true;
        play.Shared().Debug->StatsEnabled = core::DebugStatId::Time;
        play.Step(2);
        ASSERT_TRUE(StatsText());
        // Losing and regaining the focus must not switch the overlay off within the same game.
        play.Focus(false);
        play.Focus(true);
        play.Step(2);
        EXPECT_TRUE(StatsText());
    }
    // This game's settings are not touched by the test, so the stats it shows can come only from
    // what the first one left in the save folder.
    Play again(WithDebug(saves));
    again.StartRun();
    again.Step(30);
    const std::optional<std::string> text = StatsText();
    ASSERT_TRUE(text);
    EXPECT_THAT(*text, HasSubstr("time: <color=white>"));
    EXPECT_THAT(again.Errors(), IsEmpty());
}

TEST(DebugToolsPlay, EveryRunStatTogetherStaysBelowThePauseButton) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play play(WithDebug(saves));
    play.StartRun();
    play.Shared().Debug->ShowStats = true;
    // The value is a set of bits: 1023 is 1024 - 1, which sets the lowest ten.
    play.Shared().Debug->StatsEnabled = core::DebugStatId(1023); // all ten
    play.Step(30);
    const std::optional<VisibleElement> pause = play.Find("pause");
    ASSERT_TRUE(pause);
    const std::vector<VisibleElement> elements = play.Elements();
    // The overlay is found by how its text begins, as it is drawn with the time first. The assert
    // below must come before the iterator is used, since a failed search gives end().
    const auto stats = std::ranges::find_if(
        elements, [](const VisibleElement& element) { return element.Text.starts_with("time: "); });
    ASSERT_NE(stats, elements.end());
    // On this screen y grows downwards: the top edge of the stats has to lie past the bottom edge
    // of the pause button, so touching edges fail too.
    EXPECT_GT(stats->Bounds.Min.y, pause->Bounds.Max.y);
    EXPECT_THAT(stats->Text, HasSubstr("scheduler: ")) << "all ten are drawn, smaller";
}

TEST(DebugToolsPlay, ABrokenDebugSettingsFileGivesTheDefaultsAndAWarning) {
    // Two kinds of damage: JSON that breaks off in the middle of a value, and bytes that are no
    // JSON at all. The first starts to switch ShowStats on, so the check for false also shows that
    // nothing half-read is kept.
    for (const std::string_view broken : {R"({"ShowStats": {"v": tr)", "\x01garbage\xff"}) {
        SaveFolder saves;
        saves.WriteVeteran();
        WriteFile(saves.Path() / "settings/debug_settings.json", std::string(broken));
        std::vector<std::string> warnings;
        // The hook is added in the setup callback because the settings are read while the game
        // starts; one added after the constructor could miss the warning.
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

TEST(DebugToolsPlay, TheFrameCounterAloneShowsFromTheFirstFrameOfHome) {
    SaveFolder saves;
    saves.WriteVeteran();
    ComposedGame game;
    // The debug flag stays off and the counter is enabled on the builder instead, which is why
    // this test composes its game itself.
    game.Start(Play::Options(saves), [](startup::GameSystemsBuilder& builder) { builder.EnableFpsCounter = true; });
    run::SharedData& shared = *game.Runner->Systems->Shared;
    // Stops as soon as the state is Home, or after 1200 tries at most. No step follows before the
    // next check, so the counter has to be there already at that point.
    ASSERT_TRUE(game.Drive->Until([&] { return shared.State.Current == run::GameState::Home; }, 1200));
    EXPECT_TRUE(Shown<debug::FPSCounter>());
    game.Drive->Key("F2");
    game.Drive->Step(2);
    EXPECT_TRUE(Shown<debug::PerformanceMonitor>()) << "the monitor comes with the counter";
    // In a game with all the tools this key sets the scale to 0, so a scale of 1 shows that the
    // speed keys were not added along with the counter.
    game.Drive->Key("1");
    game.Drive->Step(2);
    EXPECT_EQ(shared.Time.Scale, 1) << "but not the rest of the debug tools";
}

} // namespace
} // namespace kestrel
