#include "engine/assets/Assets.h"
#include "gamedata/DataTags.h"
#include "play/support/Play.h"
#include "run/flow/IGameModeService.h"
#include "run/track/scheduling/SchedulerConfigs.h"
#include "trials/ITrialsService.h"
#include "trials/TrialScheduler.h"

#include <gmock/gmock.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrel {
namespace {

using testing::IsEmpty;
constexpr DataTag Introduction = DataTags::Trials::BR_Trial_Intro;

/// The shipped features, and trials.
void WithTrials(startup::Game&) {
    PerGame<Assets>().Files.Add("gamedata/featureData.json",
                                R"({"features": [{"feature": "shop", "state": "enabled"},
                                                 {"feature": "ads", "state": "enabled"},
                                                 {"feature": "trials", "state": "enabled"}]})");
}

void WriteLevel(const SaveFolder& saves, int level) {
    saves.WriteVeteran([level](profile::Profile& veteran) { veteran.Level = level; });
}

trials::ITrialsService& Trials(Play& game) {
    return game.Game().Entry().Container().Get<trials::ITrialsService>();
}

std::vector<trials::Trial> OfType(Play& game, DataTag type) {
    std::vector<trials::Trial> found;
    for (const trials::Trial& trial : Trials(game).GetTrials()) {
        if (trial.TypeTag == type) {
            found.push_back(trial);
        }
    }
    return found;
}

TEST(TrialsInGame, OnlineFromLevelFiveTheIntroductionComesOnceAndStaysAcrossRestarts) {
    const SaveFolder saves;
    WriteLevel(saves, 3); // the player sees one level more
    {
        Play game(Play::Online(saves), WithTrials);
        game.ReachHome();
        EXPECT_THAT(Trials(game).GetTrials(), IsEmpty()) << "locked below level 5";
    }
    WriteLevel(saves, 4);
    for (int start = 0; start < 2; ++start) {
        Play game(Play::Online(saves), WithTrials);
        game.ReachHome();
        game.Step(120);
        const std::vector<trials::Trial> introductions = OfType(game, Introduction);
        ASSERT_EQ(introductions.size(), 1U) << "start " << start;
        // The server's time of the first start, in the form that every device writes alike.
        EXPECT_EQ(introductions[0].Id, "1627064688.01/12/2026 12:00 PM");
        EXPECT_EQ(game.Game().Entry().Container().Get<trials::ITrialScheduler>().TryGetTrialTimeSpan(
                      trials::TrialTimerId(introductions[0].Id)) > TimeSpan::FromDays(6),
                  true);
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
    const DateTime start = saves.ReadProfile().IntroductionTrialStartDate;
    EXPECT_GE(start, DateTime(2026, 12, 1, 12, 0, 0));
    EXPECT_LT(start, DateTime(2026, 12, 1, 12, 1, 0));
}

} // namespace
} // namespace kestrel
