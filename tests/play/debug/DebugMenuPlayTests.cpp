/*
 * Drives the whole game by keys, buttons and events, and checks when the debug menu opens, which
 * tabs it offers and how it affects the pause. The tests write a veteran save, start a Play on it
 * and bring it to home or into a run. A request is followed by steps before its result is looked
 * up. The menu is then searched for among the shown screens, where a null result means that it is
 * closed.
 */
#include "debug/menu/DebugMenu.h"
#include "debug/menu/ScreenDebugMenu.h"
#include "engine/canvas/controls/Controls.h"
#include "play/support/Play.h"
#include "run/player/MovementComponents.h"
#include "ui/library/UIRoot.h"
#include "ui/library/UIView.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using debug::ScreenDebugMenu;
using testing::ElementsAre;
using testing::IsEmpty;

// Takes the usual options of a Play and changes the debug flag alone, so what these tests see
// comes from that flag.
drive::DriverOptions Debugging(const SaveFolder& saves) {
    drive::DriverOptions options = Play::Options(saves);
    options.Debug = true;
    return options;
}

/// The menu while it is shown.
ScreenDebugMenu* ShownMenu() {
    // Other screens can be shown together with the menu, so it is picked by its type. The result
    // is a plain pointer that holds no Ref; ask again after steps that may have closed the menu.
    for (const Ref<ui::UIScreen>& screen : ui::UIViews::ShownScreens()) {
        if (auto* menu = dynamic_cast<ScreenDebugMenu*>(screen.Get())) {
            return menu;
        }
    }
    return nullptr;
}

// Keeps the order of the tabs, so comparing with ElementsAre checks their order as well as their
// names.
std::vector<std::string> TabLabels(const ScreenDebugMenu& menu) {
    std::vector<std::string> labels;
    for (const ScreenDebugMenu::Tab& tab : menu.Tabs()) {
        labels.push_back(tab.Label);
    }
    return labels;
}

// Z is the coordinate that grows as the rider moves on, so an unchanged value means that the run
// stands still.
float RiderZ(const Play& play) {
    return play.Held<run::Position>()->Z;
}

TEST(DebugMenu, F1AtHomeOpensTheSixHomeTabsAndPausesUntilF1ClosesIt) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play play(Debugging(saves));
    play.ReachHome();
    EXPECT_TRUE(play.Shows("ScreenDebugPause"));
    EXPECT_FALSE(play.Shows("ScreenDebugMenu"));

    play.Key("F1");
    play.Step();
    const ScreenDebugMenu* menu = ShownMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_THAT(TabLabels(*menu), ElementsAre("GAME", "META", "PLAYER", "PERF", "OVER", "INFO"));
    EXPECT_EQ(menu->SelectedTab(), 0);
    EXPECT_TRUE(play.ShowsText("GAME CONFIG"));
    EXPECT_TRUE(play.Shared().Time.Paused);

    // A second request while it is open builds nothing anew.
    const ScreenDebugMenu::Panels* panels = menu->CurrentPanels();
    play.Shared().Events.Push(debug::ShowDebugMenuEvent{.Kind = debug::DebugMenu::Kind::Home});
    play.Step();
    EXPECT_EQ(ShownMenu()->CurrentPanels(), panels);

    play.Key("F1");
    play.Step();
    EXPECT_EQ(ShownMenu(), nullptr);
    EXPECT_FALSE(play.Shared().Time.Paused);

    // Opens and closes once more by events alone, without the key, and expects the same release of
    // the pause.
    play.Shared().Events.Push(debug::ShowDebugMenuEvent{.Kind = debug::DebugMenu::Kind::Home});
    play.Step();
    ASSERT_NE(ShownMenu(), nullptr);
    play.Shared().Events.Push(debug::HideDebugMenuEvent{});
    play.Step();
    EXPECT_EQ(ShownMenu(), nullptr);
    EXPECT_FALSE(play.Shared().Time.Paused);
    EXPECT_THAT(play.Errors(), IsEmpty());
}

TEST(DebugMenu, InARunItHasFourTabsAndTheRiderStandsStillUntilItCloses) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play play(Debugging(saves));
    play.StartRun();
    play.Step(60);

    play.Key("F1");
    play.Step();
    const ScreenDebugMenu* menu = ShownMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_THAT(TabLabels(*menu), ElementsAre("GAME", "PERF", "OVER", "INFO"));
    const float standing = RiderZ(play);
    play.Step(120);
    // Exact equality is meant: after 120 steps not even a small drift is allowed. The state stays
    // Run, so the menu stops time without leaving the run.
    EXPECT_EQ(RiderZ(play), standing);
    EXPECT_EQ(play.State(), run::GameState::Run);

    // The close button does what F1 does.
    ShownMenu()->CloseButton()->Click();
    play.Step(30);
    EXPECT_EQ(ShownMenu(), nullptr);
    EXPECT_GT(RiderZ(play), standing + 1);
    EXPECT_THAT(play.Errors(), IsEmpty());
}

// Opens the menu by its on-screen button instead of F1. Four tabs mean the menu of the run, as the
// one at home has six.
TEST(DebugMenu, ThePauseTabOpensTheMenuOfTheState) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play play(Debugging(saves));
    play.StartRun();
    play.Step(30);
    play.Press("trigger");
    play.Step();
    const ScreenDebugMenu* menu = ShownMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Tabs().size(), 4u);
}

// Two screens hold the pause here. Closing the menu may release its own hold only, or the run
// would go on beneath the pause screen.
TEST(DebugMenu, OverThePauseScreenClosingLeavesTheRunPausedAndAStateChangeClosesIt) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play play(Debugging(saves));
    play.StartRun();
    play.Step(60);
    play.Press("pause");
    play.Step(10);
    ASSERT_TRUE(play.Shared().Time.Paused);

    play.Key("F1");
    play.Step();
    ASSERT_NE(ShownMenu(), nullptr);
    play.Key("F1");
    play.Step(5);
    EXPECT_EQ(ShownMenu(), nullptr);
    EXPECT_TRUE(play.Shared().Time.Paused) << "the pause screen still holds the run";

    play.Key("F1");
    play.Step();
    ASSERT_NE(ShownMenu(), nullptr);
    // Giving up from beneath the menu ends the run; the change of state closes the menu.
    ui::UIRoot::Canvas().Find("Card/Finish")->GetComponent<Button>()->Click();
    play.Reach("RunOver");
    play.Step();
    EXPECT_EQ(ShownMenu(), nullptr);
    EXPECT_FALSE(play.Shows("ScreenDebugPause")) << "no menu is offered after a run";

    // F1 must do nothing in this state, so a few more steps are given for a menu to appear before
    // its absence is checked.
    play.Key("F1");
    play.Step(5);
    EXPECT_EQ(ShownMenu(), nullptr);
    EXPECT_EQ(play.State(), run::GameState::RunOver);
    EXPECT_THAT(play.Errors(), IsEmpty());
}

// The same key press as above, but on a Play made without the debug flag. The last check looks for
// the trigger object on the canvas itself, so a button left behind outside the debug screens would
// be found too.
TEST(DebugMenu, WithoutDebuggingNothingOfItIsThere) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play play(saves);
    play.ReachHome();
    play.Key("F1");
    play.Step(5);
    EXPECT_FALSE(play.Shows("ScreenDebugMenu"));
    EXPECT_FALSE(play.Shows("ScreenDebugPause"));
    EXPECT_FALSE(play.Shared().Time.Paused);
    EXPECT_EQ(ui::UIRoot::Canvas().Find("Trigger"), nullptr);
}

} // namespace
} // namespace kestrel
