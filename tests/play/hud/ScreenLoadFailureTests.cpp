#include "engine/assets/Assets.h"
#include "engine/base/Files.h"
#include "play/support/FixtureRun.h"
#include "ui/library/UIPlainNotice.h"

#include <regex>

namespace kestrel::run {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

const FixtureTrack Wall{{TrackPiece::Train(150)}};

/// A cooked screen whose bound field names an object that lacks the kind that the field binds, as a package edited
/// after cooking can hold.
struct Broken {
    std::string Screen;
    std::string Field;
    std::string Wrong; ///< The object that the field is made to name.

    void Install() const {
        const std::string name = "ui/screens/" + Screen + ".template.json";
        const std::string cooked = ReadFile(BinFolder() / "package/content" / name);
        const std::string edited = std::regex_replace(cooked, std::regex("\"" + Field + "\":\"[^\"]*\""),
                                                      "\"" + Field + "\":\"" + Wrong + "\"");
        ASSERT_NE(edited, cooked) << name;
        PerGame<Assets>().Files.Add(name, edited);
    }
};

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
        EXPECT_THAT(play.Errors(), ElementsAre(AllOf(HasSubstr("failed load: ui/screens/" + broken.Screen + " -> "),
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

} // namespace
} // namespace kestrel::run
