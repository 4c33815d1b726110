/*
 * Checks the screen at the end of a trial run: it counts up the numbers it is given and its button
 * leaves the run once. The fixture lays out the in-run screens and sets the shared state to
 * RunOver. Tests show the screen with or without a context, let it count for 300 frames, tap
 * continue and count the state change events.
 */
#include "engine/assets/Assets.h"
#include "run/flow/RunEvents.h"
#include "run/trials/TrialOverContext.h"
#include "ui/library/UIScreenTable.h"
#include "ui/support/MenuFixture.h"

namespace kestrel::ui {
namespace {

using testing::Contains;
using testing::IsSupersetOf;
using testing::Not;

class TrialOver : public Menus {
protected:
    TrialOver() {
        const auto screens = PerGame<Assets>().Load<UIScreenTable>("ui/Layouts");
        // The layouts must be configured before the next line asks for the in-run one.
        UILayouts::Configure(*_ui, screens->Configuration(DataTags::Layouts::InRun));
        _run = UILayouts::Get(DataTags::Layouts::InRun);
        _systems.Init();
        // The trial's end shows the screen once the run is over.
        _shared->State.Current = run::GameState::RunOver;
    }

    int Transitions() const { return _shared->Events.All<run::StateChangeEvent>().Count(); }

    UILayoutCommands _run;
};

TEST_F(TrialOver, CountsTheTryItIsGivenAndLeavesTheRunOnce) {
    Levels().SetXp(40);
    _run.Show(DataTags::Screens::TrialOver, std::make_shared<run::TrialOverContext>(19, 1234, 35));
    Frames(300);
    EXPECT_THAT(Texts(), IsSupersetOf({"Trial complete!", "1,234", "19", "35"}));
    EXPECT_EQ(Levels().XP(), 40) << "the screen counts; it credits nothing";

    Tap("continueButton");
    ASSERT_EQ(Transitions(), 1);
    EXPECT_EQ(_shared->Events.Last<run::StateChangeEvent>()->NextState, run::GameState::Transition);
    Tap("continueButton");
    EXPECT_EQ(Transitions(), 1) << "a second press does nothing";
}

TEST_F(TrialOver, WithoutATryToCountItCountsNothingAndStillLeavesTheRun) {
    _run.Show(DataTags::Screens::TrialOver, std::make_shared<run::TrialOverContext>(19, 1234, 35));
    Frames(300);
    _run.Hide(DataTags::Screens::TrialOver);
    Frames(2);
    // Shown again without a context, so numbers left over from the first showing would be seen
    // here.
    _run.Show(DataTags::Screens::TrialOver);
    Frames(300);
    EXPECT_THAT(Texts(), Contains("Trial complete!"));
    EXPECT_THAT(Texts(), Not(Contains("1,234"))) << "the try shown before is not counted again";
    Tap("continueButton");
    EXPECT_EQ(Transitions(), 1);
}

TEST_F(TrialOver, ContinueWaitsUntilTheRunIsOver) {
    // Overrides the RunOver set by the fixture, so the tap comes while the run is still going and
    // must raise no event.
    _shared->State.Current = run::GameState::Run;
    _run.Show(DataTags::Screens::TrialOver, std::make_shared<run::TrialOverContext>(0, 10, 0));
    Frames(300);
    Tap("continueButton");
    EXPECT_EQ(Transitions(), 0) << "the run is credited as the run-over state begins";
}

} // namespace
} // namespace kestrel::ui
