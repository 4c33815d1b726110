/*
 * Builds four debug panels into a fake menu and works their controls as a user would, then checks
 * what lands in the shared state. Each test constructs a panel over the fixture's `Shared`, calls
 * `BuildPanel(Menu)`, and then fetches controls from `Menu` by label or type. Control handlers
 * write to `Shared.Debug` or `Shared.Time`, which the expectations read back. A panel must be
 * built before its controls can be looked up.
 */
#include "core/features/DebugSettings.h"
#include "debug/panels/OverlayPanels.h"
#include "debug/support/FakeDebugMenu.h"
#include "engine/base/Application.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel::debug {
namespace {

using core::DebugStatId;
using testing::ElementsAre;

struct OverlayPanels : testing::Test {
    TestRuntime Runtime;
    run::SharedData Shared;
    FakeBuilder Menu;
};

TEST_F(OverlayPanels, StatisticTogglesAddAndRemoveTheirFlagsAndToggleAllSwitchesEveryOne) {
    DebugPanelStats panel(Shared);
    panel.BuildPanel(Menu);
    EXPECT_THAT(Menu.Outline(),
                ElementsAre("Group:", "  Header:RUN STATS", "  Toggle:SHOW STATS", "  Group:", "    Toggle:ENABLE TIME",
                            "    Toggle:ENABLE SPEED", "    Toggle:ENABLE POSITION", "    Toggle:ENABLE MOVEMENT",
                            "    Toggle:ENABLE CHUNK", "    Toggle:ENABLE TUTORIALSTEP",
                            "    Toggle:ENABLE PICKUPSTATS", "    Toggle:ENABLE SCORE", "    Toggle:ENABLE GAMEINTENT",
                            "    Toggle:ENABLE SCHEDULER", "    Button:TOGGLE ALL"));
    std::ignore = Menu.Get<FakeToggle>("SHOW STATS").Switch(true);
    EXPECT_TRUE(Shared.Debug->ShowStats);
    for (const std::string_view label : {"ENABLE TIME", "ENABLE SCORE", "ENABLE SCHEDULER"}) {
        std::ignore = Menu.Get<FakeToggle>(label).Switch(true);
    }
    // The flags are single bits in the order of the toggles above: TIME is the 1st and so 1, SCORE
    // the 8th and so 128, SCHEDULER the 10th and so 512. The sum is 641.
    EXPECT_EQ(static_cast<int>(Shared.Debug->StatsEnabled.v), 1 | 128 | 512);
    std::ignore = Menu.Get<FakeToggle>("ENABLE SCORE").Switch(false);
    EXPECT_EQ(static_cast<int>(Shared.Debug->StatsEnabled.v), 1 | 512);

    auto& all = Menu.Get<FakeButton>("TOGGLE ALL");
    std::ignore = all.Click();
    // With only two of ten flags on, the button fills the set instead of inverting it: 1023 is
    // 2^10 - 1, ten bits set. The next click, from a full set, clears it.
    EXPECT_EQ(static_cast<int>(Shared.Debug->StatsEnabled.v), 1023);
    for (const FakeToggle* toggle : Menu.All<FakeToggle>()) {
        EXPECT_TRUE(toggle->On) << toggle->Label;
    }
    std::ignore = all.Click();
    EXPECT_EQ(static_cast<int>(Shared.Debug->StatsEnabled.v), 0);
    EXPECT_FALSE(Menu.Get<FakeToggle>("ENABLE TIME").On);
    EXPECT_TRUE(Menu.Get<FakeToggle>("SHOW STATS").On) << "the overlay's own switch is not a statistic";
}

TEST_F(OverlayPanels, TheFrameDelayTargetRoundsUpWithinTheGamesFrameRate) {
    PerGame<Application>().TargetFrameRate = 60;
    DebugPanelFrameDelay panel(Shared);
    panel.BuildPanel(Menu);
    // The label carries the current target and changes with each move, so the test keeps this
    // reference; after the move a lookup by the old label would no longer fit.
    auto& slider = Menu.Get<FakeSlider>("TARGET (60 fps)");
    EXPECT_EQ(slider.Range(), Vec2(10, 60));
    slider.Move(45.2f);
    // 45.2 becomes 46, not the nearest whole number 45.
    EXPECT_EQ(Shared.Debug->FrameDelayTargetFPS, 46);
    EXPECT_EQ(slider.Label, "TARGET (46 fps)");
    std::ignore = Menu.Get<FakeToggle>("ENABLE").Switch(true);
    EXPECT_TRUE(Shared.Debug->FrameDelayEnabled);
}

TEST_F(OverlayPanels, TheTimeScaleRadiosSetTheScaleWithoutPausing) {
    DebugPanelTimescale panel(Shared);
    panel.BuildPanel(Menu);
    auto& radios = Menu.First<FakeRadios>();
    EXPECT_THAT(radios.Labels(), ElementsAre("Pause (0.0)", "Slow (0.5)", "Normal (1.0)", "Fast (1.5)",
                                             "Very Fast (2.0)", "Ludicrous Speed (4.0)"));
    EXPECT_EQ(radios.SelectedId(), "normal");
    radios.Choose("pause");
    EXPECT_EQ(Shared.Time.Scale, 0);
    // "Pause" only sets the scale to 0; the separate `Paused` flag must stay untouched.
    EXPECT_FALSE(Shared.Time.Paused);
    radios.Choose("warp");
    // The id "warp" leaves the scale at the 0 that "pause" set.
    EXPECT_EQ(Shared.Time.Scale, 0);
    FakeBuilder reopened;
    DebugPanelTimescale(Shared).BuildPanel(reopened);
    // A second panel over the same `Shared` finds its selection from the stored scale, not from
    // anything the first panel remembered.
    EXPECT_EQ(reopened.First<FakeRadios>().SelectedId(), "pause");
}

TEST_F(OverlayPanels, TheSpawnRadiosChooseAnEntryAndNoneChoosesNothing) {
    DebugSpawnPanel panel({{"MAGNET", "M"}, {"KEY", "K"}, {"KEY", "L"}}, Shared);
    panel.BuildPanel(Menu);
    auto& radios = Menu.First<FakeRadios>();
    EXPECT_THAT(radios.Labels(), ElementsAre("NONE", "MAGNET", "KEY", "KEY"));
    EXPECT_EQ(radios.SelectedId(), "NONE");
    radios.Choose("MAGNET");
    EXPECT_EQ(Shared.Debug->SpawnIndex, 0);
    radios.Choose("KEY");
    // Indices count the entries without NONE: MAGNET is 0, the KEY entries are 1 and 2. NONE is
    // stored as -1.
    EXPECT_EQ(Shared.Debug->SpawnIndex, 2) << "of two entries of one name, the later wins";
    radios.Choose("NONE");
    EXPECT_EQ(Shared.Debug->SpawnIndex, -1);

    auto& distance = Menu.Get<FakeInputField>("DISTANCE");
    EXPECT_EQ(distance.Text, "10");
    // The typed field reads the text that was typed into it.
    const auto type = [&](const std::string& text) {
        distance.Text = text;
        distance.Edit(text);
    };
    type("25");
    EXPECT_EQ(Shared.Debug->SpawnDistance, 25);
    type("far");
    EXPECT_EQ(Shared.Debug->SpawnDistance, 25) << "text that is no number is refused";
}

} // namespace
} // namespace kestrel::debug
