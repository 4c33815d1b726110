/*
 * Builds debug panels into a recording menu, acts on the recorded items as a user would, and
 * checks both the stored value and what the item then shows. A test builds the panel first and
 * looks items up afterwards, since a lookup with no match throws. The values land in objects that
 * the test and the panel share: the settings in Shared.Debug, a movement config or the game's
 * quality settings. A fake item calls its handler within the action itself, so the expectations
 * can follow at once.
 */
#include "core/features/DebugSettings.h"
#include "debug/menu/DebugMenu.h"
#include "debug/panels/RunTuningPanels.h"
#include "debug/panels/ServicePanels.h"
#include "debug/panels/UnlockPanels.h"
#include "debug/support/FakeDebugMenu.h"
#include "engine/render/QualitySettings.h"
#include "run/player/PlayerMovementConfig.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

#include <climits>
#include <cmath>

namespace kestrel::debug {
namespace {

using core::DebugSettings;
using testing::ElementsAre;

struct RunTuningPanels : testing::Test {
    TestRuntime Runtime;
    run::SharedData Shared;
    FakeBuilder Menu;
};

TEST_F(RunTuningPanels, TheSpeedRadiosShowAndSetThePresetOfTheOverrides) {
    const auto movement = std::make_shared<run::PlayerMovementConfig>();
    DebugPanelGameSpeed panel(movement);
    panel.BuildPanel(Menu);
    auto& radios = Menu.First<FakeRadios>();
    EXPECT_THAT(radios.Labels(), ElementsAre("Easy", "Normal", "Hard", "Expert", "Default"));
    EXPECT_EQ(radios.SelectedId(), "Default");

    radios.Choose("Hard");
    EXPECT_EQ(movement->StartSpeedOverride, 33);
    EXPECT_EQ(movement->EndSpeedOverride, 33);
    // A second builder is needed because Menu still holds the first panel's radios, and First
    // would return those.
    FakeBuilder reopened;
    DebugPanelGameSpeed(movement).BuildPanel(reopened); // Looked at only.
    EXPECT_EQ(reopened.First<FakeRadios>().SelectedId(), "Hard");

    radios.Choose("Turbo");
    EXPECT_EQ(movement->StartSpeedOverride, 33) << "an unknown option changes nothing";
    // A start and end of 33 are the preset of Hard, but a start of 30 with an end of 33 fits none,
    // so no radio is selected.
    movement->SetSpeedOverrides(30, 33);
    FakeBuilder unmatched;
    DebugPanelGameSpeed(movement).BuildPanel(unmatched);
    EXPECT_EQ(unmatched.First<FakeRadios>().Selected, -1);
}

TEST_F(RunTuningPanels, SwitchesStoreInTheSettingsInForceWhenTheyChange) {
    DebugPanelGameRevive revive(Shared);
    DebugPanelInput input(Shared, nullptr);
    revive.BuildPanel(Menu);
    input.BuildPanel(Menu);
    // Two spaces stand for one level of depth. Both panels build into the same root, so their
    // groups follow the order of the BuildPanel calls.
    EXPECT_THAT(Menu.Outline(), ElementsAre("Group:", "  Header:REVIVE", "  Toggle:INFINITE", "Group:",
                                            "  Header:INPUT", "  Toggle:SHOW GESTURE", "  Header:SWIPE DISTANCE",
                                            "  Toggle:ENABLE OVERRIDE", "  InputField:THRESHOLD"));
    auto& infinite = Menu.Get<FakeToggle>("INFINITE");
    EXPECT_FALSE(infinite.On);
    std::ignore = infinite.Switch(true);
    EXPECT_TRUE(Shared.Debug->InfiniteReviveEnabled);

    // A reset replaces the settings; a switch built before writes to the new ones.
    Shared.Debug = std::make_shared<DebugSettings>();
    // This toggle was built while the former settings were in force, so its handler has to look up
    // Shared.Debug at the time of the change, not keep the pointer it saw when built.
    std::ignore = Menu.Get<FakeToggle>("SHOW GESTURE").Switch(true);
    EXPECT_TRUE(Shared.Debug->ShowGestures);
}

TEST_F(RunTuningPanels, TheSwipeThresholdIsReadTheSameWayOnEveryMachine) {
    DebugPanelInput panel(Shared, nullptr);
    panel.BuildPanel(Menu);
    auto& threshold = Menu.Get<FakeInputField>("THRESHOLD");
    EXPECT_EQ(threshold.Text, "83");
    EXPECT_EQ(threshold.Content, FieldContentType::Decimal);
    // The rows run in order on one field, so a rejected text must leave what the row before it
    // stored: "abc" keeps the 90, and "1e400", too large for a float, keeps the 70.
    const struct {
        std::string typed;
        float stored;
        std::string shown;
    } cases[] = {{"90", 90, "90"},    {"abc", 90, "90"},  {"82.5", 82.5f, "82.5"}, {"82,5", 82.5f, "82.5"},
                 {"", 82.5f, "82.5"}, {" 70 ", 70, "70"}, {"1e400", 70, "70"}};
    for (const auto& [typed, stored, shown] : cases) {
        threshold.Edit(typed);
        EXPECT_EQ(Shared.Debug->SwipeThresholdOverride, stored) << typed;
        EXPECT_EQ(threshold.Text, shown) << typed;
    }
}

TEST_F(RunTuningPanels, TheFrameBudgetIsStoredInWholeMilliseconds) {
    DebugPanelLevelGeneration panel(Shared);
    panel.BuildPanel(Menu);
    // The slider's label is its value, so it is found under the starting one. The reference stays
    // good after the label turns to "12 ms", as the builder owns the item.
    auto& budget = Menu.Get<FakeSlider>("3 ms");
    EXPECT_EQ(budget.Bounds, Vec2(0, 30));
    EXPECT_EQ(budget.Position, 3);
    budget.Move(12.7f);
    EXPECT_EQ(Shared.Debug->LevelGenerationFrameBudget, 12);
    EXPECT_EQ(budget.Label, "12 ms");
    // NaN and infinity have no whole number, and casting them to int is undefined, so they map to
    // INT_MIN. A finite value is cut towards zero: -0.9 gives 0, not -1.
    EXPECT_EQ(DebugPanelLevelGeneration::BudgetOf(NAN), INT_MIN);
    EXPECT_EQ(DebugPanelLevelGeneration::BudgetOf(INFINITY), INT_MIN);
    EXPECT_EQ(DebugPanelLevelGeneration::BudgetOf(-0.9f), 0);
    EXPECT_NE(Menu.Find<FakeToggle>("<size=80%>DISABLE CHUNK UNLOADS</size> <size=60%>(requires restart)</size>"),
              nullptr);
}

TEST_F(RunTuningPanels, TheQualityRadiosShowTheLevelInForce) {
    auto& quality = PerGame<engine::QualitySettings>();
    quality.SetLevel(1);
    DebugPanelQuality panel;
    panel.BuildPanel(Menu);
    auto& radios = Menu.First<FakeRadios>();
    EXPECT_THAT(radios.Labels(), ElementsAre("PERFORMANCE", "HIGH"));
    // Labels and IDs differ: HIGH is shown for the ID High, and Choose takes the ID.
    EXPECT_EQ(radios.SelectedId(), "High");

    radios.Choose("Performance");
    EXPECT_EQ(quality.Level(), 0);
    EXPECT_EQ(radios.SelectedId(), "Performance");
    radios.Choose("Ultra");
    EXPECT_EQ(radios.SelectedId(), "Performance") << "an unknown level changes nothing";

    // Choosing the level in force does not set it again, which would drop a pipeline set over it.
    const auto custom = std::make_shared<engine::RenderPipeline>();
    quality.SetPipeline(custom);
    radios.Choose("Performance");
    EXPECT_EQ(quality.Pipeline(), custom);
}

TEST_F(RunTuningPanels, AResetGivesEverySwitchItsDefaultAndClosesTheMenu) {
    std::shared_ptr<DebugSettings> published;
    Shared.Debug->Invincibility = true;
    Shared.Debug->SwipeThresholdOverride = 12;
    // Holding the former settings keeps their address taken, so the new object cannot have the
    // same one and the pointer comparison below is meaningful.
    const auto former = Shared.Debug;
    DebugPanelReset panel(Shared, [&](const auto& settings) { published = settings; });
    panel.BuildPanel(Menu);
    std::ignore = Menu.Get<FakeButton>("RESET ALL DEBUG SETTINGS").Click();
    EXPECT_NE(Shared.Debug, former);
    EXPECT_EQ(published, Shared.Debug);
    EXPECT_FALSE(Shared.Debug->Invincibility);
    EXPECT_EQ(Shared.Debug->SwipeThresholdOverride, 83);
    EXPECT_EQ(Shared.Events.Count<HideDebugMenuEvent>(), 1);
}

TEST_F(RunTuningPanels, TheCollisionAndBuildPanelsShowWhatTheyAreGiven) {
    DebugPanelCollision collision(Log::Null, Shared);
    collision.BuildPanel(Menu);
    auto& height = Menu.Get<FakeSlider>("BOTTOM HEIGHT");
    EXPECT_EQ(height.Position, 0.35f);
    EXPECT_EQ(height.Bounds, Vec2(0, 1.5f));
    height.Move(1.2f);
    EXPECT_EQ(Shared.Debug->EdgeForgivenessBottomHeight, 1.2f);

    FakeBuilder build;
    DebugPanelBuild({.Version = "1.4", .Number = "77", .Identifier = "k-77"}).BuildPanel(build);
    EXPECT_EQ(build.Get<FakeField>("VERSION").Shown, "1.4");
    EXPECT_EQ(build.Get<FakeField>("IDENTIFIER").Shown, "k-77");
    // A value left out still gets its field, shown empty.
    EXPECT_EQ(build.Get<FakeField>("BRANCH").Shown, "");
    EXPECT_EQ(build.All<FakeField>().size(), 6U);
}

} // namespace
} // namespace kestrel::debug
