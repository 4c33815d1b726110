#include "engine/canvas/controls/Controls.h"
#include "play/support/FixtureRun.h"
#include "run/flow/RunEvents.h"
#include "run/score/ScoreComponents.h"
#include "ui/library/UIRoot.h"

namespace kestrel::run {
namespace {

using testing::IsEmpty;

Button& ButtonNamed(std::string_view path) {
    return *ui::UIRoot::Canvas().Find(path)->GetComponent<Button>();
}

TEST(PauseScreen, HoldsTheRunUntilItsCountdownHasRunOut) {
    SaveFolder saves;
    saves.WriteVeteran();
    FixtureRun play(saves, {});
    play.Press("pause");
    play.Press("resumeGame");
    const float held = play.Rider()->Z;
    play.Step(170);
    EXPECT_EQ(play.Rider()->Z, held);
    EXPECT_FALSE(play.Offers("finishGame"));
    play.Step(20);
    EXPECT_GT(play.Rider()->Z, held);
    EXPECT_FALSE(play.Shows("ScreenPause"));
    EXPECT_THAT(play.Errors(), IsEmpty());
}

TEST(PauseScreen, LosingFocusDuringTheCountdownStopsIt) {
    SaveFolder saves;
    saves.WriteVeteran();
    FixtureRun play(saves, {});
    play.Focus(false);
    play.Focus(true);
    play.Step(30);
    play.Key("Space");
    play.Step(60);
    ASSERT_FALSE(play.Offers("resumeGame"));
    play.Focus(false);
    play.Step(300);
    EXPECT_TRUE(play.Shared().Time.Paused);
    EXPECT_TRUE(play.Offers("resumeGame"));
}

TEST(PauseScreen, TheButtonDoesNothingBeforeTheRunProperOrAfterACrash) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play play(saves);
    play.ReachHome();
    play.Key("Space");
    play.Reach("ScreenRun");
    ASSERT_EQ(play.State(), GameState::HomeToRun);
    ButtonNamed("Display/Pause").Click();
    EXPECT_TRUE(play.Shared().Events.All<GamePausedEvent>().Empty());

    play.Reach("ScreenRevive", 6000);
    ButtonNamed("Display/Pause").Click();
    play.Focus(false);
    play.Step(2);
    EXPECT_FALSE(play.Shows("ScreenPause"));
}

TEST(RunOverScreen, CountsUpWhatIsCreditedAndCannotBeLeftBeforeThat) {
    SaveFolder saves;
    saves.WriteVeteran();
    FixtureRun play(saves, {});
    play.Step(120);
    auto& stats = play.World().FirstComponentOrThrow<RunStatsComponent>();
    stats.Score = 4321;
    stats.Coins = 77;
    play.Press("pause");
    play.Press("finishGame");
    play.Reach("ScreenRunOver");
    ASSERT_EQ(play.State(), GameState::Run);
    ButtonNamed("RunOver/Continue").Clicked.Raise();
    play.Step(200);

    ASSERT_EQ(play.State(), GameState::RunOver);
    const RunData& run = play.Shared().Run;
    EXPECT_EQ(play.Shared().Profile->ProgressionProfile().CurrentCharacterHighscore(), run.Score);
    EXPECT_TRUE(play.ShowsText(fmt::format("4,{:03}", run.Score - 4000)));
    EXPECT_TRUE(play.ShowsText(std::to_string(run.Coins)));
    EXPECT_TRUE(play.ShowsText("New high score!"));
    play.Key("Space");
    play.Reach("Home");
    EXPECT_THAT(play.Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel::run
