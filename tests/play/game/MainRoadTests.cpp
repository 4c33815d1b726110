/*
 * Drives the game through Play and compares what is left on disk, on screen or in the error list
 * with what the run itself reported. The first test plays two runs, lets that game go and reads
 * the totals back through a second Play on the same SaveFolder. The other two feed in damaged
 * input: spoilt save files must still allow a run, while a spoilt config must leave the start in
 * its Error state without a screen.
 */
#include "core/container/DiContainer.h"
#include "engine/assets/Assets.h"
#include "engine/base/Files.h"
#include "play/support/Play.h"
#include "profile/level/PlayerLevelService.h"

#include <gmock/gmock.h>

namespace kestrel {

using startup::EntryPointState;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

TEST(MainRoad, TwoRunsWithLevelUpsAreInTheFileAfterARestart) {
    const SaveFolder saves;
    saves.WriteVeteran();
    int coins = 0;
    int best = 0;
    {
        // The inner scope ends the first game before the second opens the folder, so the totals
        // checked at the end have come through the files.
        Play play(saves);
        for (int run = 0; run < 2; ++run) {
            play.ReachHome();
            // One point short of the next level, so that even the shortest run ends in a level-up.
            auto& levels = play.Game().Entry().Container().Get<profile::IPlayerLevelService>();
            levels.SetXp(levels.GetXpRequirementForNextLevel() - 1);
            play.StartRun();
            play.Reach("ScreenRevive", 3600);
            play.Press("tapToContinue");
            play.Reach("RunOver");
            coins += play.Shared().Run.Coins;
            best = std::max<int>(best, play.Shared().Run.Score);
            play.Press("continueButton");
            play.Reach("ScreenLevelUp");
            play.Step(300);
            // The label counts from one: it reads 2 and then 3, while the stored level ends at 2.
            EXPECT_EQ(play.Text("levelLabel"), std::to_string(run + 2));
            play.Press("button");
            play.Reach("Home");
        }
        EXPECT_THAT(play.Errors(), IsEmpty());
    }
    Play again(saves);
    again.ReachHome();
    profile::PlayerProfile& player = *again.Shared().Profile;
    // The veteran's file brings one run along, and two are played here.
    EXPECT_EQ(player.ProgressionProfile().Runs(), 3);
    EXPECT_EQ(player.ProgressionProfile().Level(), 2);
    EXPECT_EQ(player.CurrencyProfile().Coins(), coins);
    EXPECT_GT(best, 0);
    EXPECT_EQ(player.ProgressionProfile().CurrentCharacterHighscore(), best);
}

TEST(MainRoad, DamagedFilesNeverStopTheStart) {
    for (const char* damaged : {R"({"runs":3,"wal)", "null", R"({"music":3,"runs":[]})",
                                R"({"dailyMissionLastReset":"yesterday","qualityRecommendation":"Ultra"})"}) {
        const SaveFolder saves;
        saves.WriteConsent();
        WriteFile(saves.Path() / "profile", damaged);
        WriteFile(saves.Path() / "playerSettings", damaged);
        // The temporary Play is gone at the end of this statement, before the set-aside copy is
        // read.
        Play(saves).StartRun();
        EXPECT_EQ(ReadFile(saves.Path() / "profile.corrupt"), damaged);
    }
}

TEST(MainRoad, ABrokenStartEndsAtOnceAndSaysWhatBrokeIt) {
    const struct {
        std::string file, content, message;
    } cases[] = {
        {"config/StatsConfig.json", R"({"type": "StatsConfig", "speling": 1})", "config/StatsConfig.json: speling"},
    };
    for (const auto& [file, content, message] : cases) {
        const SaveFolder saves;
        Play play(saves, [&](startup::Game&) { PerGame<Assets>().Files.Add(file, content); });
        play.Step(2);
        EXPECT_EQ(play.Status().Entry, EntryPointState::Error) << file;
        EXPECT_THAT(play.Errors(), Contains(HasSubstr(message))) << file;
        EXPECT_THAT(play.Status().Screens, IsEmpty()) << file;
    }
}

} // namespace kestrel
