#include "engine/assets/Assets.h"
#include "engine/base/Files.h"
#include "play/support/BrokenScreen.h"
#include "play/support/FixtureRun.h"
#include "ui/library/UIPlainNotice.h"
#include "ui/screens/run/ScreenDelayedDespawnSystem.h"

#include <regex>

namespace kestrel::run {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

const FixtureTrack Wall{{TrackPiece::Train(150)}};

using Broken = BrokenScreen;

/// Declines the revive where there is one, and goes on from the run-over where there is one, until home.
void EndTheRunAndGoHome(Play& play) {
    for (int frame = 0; frame < 2400 && !play.Shows("ScreenMain"); frame += 10) {
        for (const char* control : {"tapToContinue", "continueButton"}) {
            if (play.Offers(control)) {
                play.Press(control);
            }
        }
        play.Step(10);
    }
}

TEST(ScreenLoadFailure, IsOneLineAndTheRunStillEndsIsCreditedAndGoesHome) {
    const Broken cases[] = {
        {"Pause", "resumeGame", "#CountDown"},
        {"Revive", "reviveWithKeysButton", "#Cost"},
        {"RunOver", "continueButton", "#Score"},
        {"Run", "pause", "#ScoreText"},
        // The wipe into the run and home: the states change behind no curtain.
        {"Transition", "animator", "#Curtain"},
        // The screen of the start: the game comes up unseen.
        {"Bootstrap", "progress", "#Logo"},
    };
    for (const Broken& broken : cases) {
        SCOPED_TRACE(broken.Screen);
        SaveFolder saves;
        saves.WriteVeteran();
        FixtureRun play(Play::Options(saves), Wall, [&] { broken.Install(); });
        // A pause that cannot be shown neither holds the run nor leaves it silent.
        play.Focus(false);
        play.Focus(true);
        play.Step(10);
        if (play.Offers("resumeGame")) {
            play.Press("resumeGame");
            play.Step(200);
        }
        EXPECT_TRUE(play.RunsOn());
        EndTheRunAndGoHome(play);
        play.ReachHome();
        EXPECT_EQ(saves.ReadProfile().Runs, 2) << "the run is credited";
        // As the driver reports them, which includes what the game logged while it was being made.
        EXPECT_THAT(play.Status().Errors,
                    ElementsAre(AllOf(HasSubstr("failed load: ui/screens/" + broken.Screen + " -> "),
                                      HasSubstr(broken.Field), HasSubstr(broken.Wrong))));
        // Home goes on to the next run.
        play.StartRun();
    }
}

TEST(ScreenLoadFailure, OfHomeTellsThePlayerThatTheFilesAreDamaged) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play play(Play::Options(saves), [](startup::Game&) { Broken{"Main", "tapToStartTouchable", "#Score"}.Install(); });
    ASSERT_TRUE(play.Until([&] { return play.ShowsText(ui::UIPlainNotice::DamagedFiles); }, 900));
    EXPECT_FALSE(play.Shows("ScreenMain"));
    EXPECT_THAT(play.Errors(), ElementsAre(HasSubstr("failed load: ui/screens/Main -> ")));
}

TEST(ScreenLoadFailure, OfATabsScreenLeavesThePlayerWhereTheyWereWithANoticeThatItCannotOpen) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play play(Play::Options(saves), [](startup::Game&) { Broken{"shop/Shop", "content", "#Sky"}.Install(); });
    play.ReachHome();
    constexpr std::string_view Notice = "The shop cannot open: some of the game's files are damaged.";
    // While the screen loads, and once it is known to fail.
    for (int tap = 0; tap < 2; ++tap) {
        SCOPED_TRACE(tap);
        play.Press("btnShop");
        ASSERT_TRUE(play.Until([&] { return play.ShowsText(Notice); }, 120));
        play.Step(30);
        EXPECT_TRUE(play.Shows("ScreenMain"));
        EXPECT_TRUE(play.Offers("tapToStartTouchable"));
        play.Step(300);
        EXPECT_FALSE(play.ShowsText(Notice)) << "it leaves by itself";
    }
    EXPECT_THAT(play.Errors(), ElementsAre(HasSubstr("failed load: ui/screens/shop/Shop -> ")));
    play.StartRun();
}

TEST(ScreenLoadFailure, OfATutorialPromptIsOneLineAndTheLessonGoesOnWithoutIt) {
    SaveFolder saves;
    saves.WriteConsent();
    Play play(Play::Options(saves), [](startup::Game&) {
        const std::string name = "ui/run/tutorial/Message.template.json";
        const std::string file = ReadFile(BinFolder() / "package/content" / name);
        const std::string edited = std::regex_replace(file, std::regex("\"ScreenTutorialPrompt\""), "\"CanvasGroup\"");
        ASSERT_NE(edited, file);
        PerGame<Assets>().Files.Add(name, edited);
    });
    play.StartRun();
    // The first lesson's trigger is reached and takes its course, only with nothing to read.
    ASSERT_TRUE(play.Until(
        [&] { return play.World().FirstEntityWithComponent<SpawnedTutorialScreenComponent>() != NoEntity; }, 900));
    EXPECT_FALSE(play.ShowsText("Swipe left"));
    play.Swipe(SwipeDirection::Left);
    play.Step(240);
    EXPECT_EQ(play.State(), GameState::Run);
    // One line for each prompt's template that the run has come to.
    EXPECT_THAT(play.Errors(), ElementsAre(StartsWith("failed load: SwipeLeft -> View("),
                                           StartsWith("failed load: SwipeRight -> View(")));
}

} // namespace
} // namespace kestrel::run
