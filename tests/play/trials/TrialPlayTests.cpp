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
        Play game(Play::Online(saves));
        game.ReachHome();
        EXPECT_THAT(Trials(game).GetTrials(), IsEmpty()) << "locked below level 5";
    }
    WriteLevel(saves, 4);
    for (int start = 0; start < 2; ++start) {
        Play game(Play::Online(saves));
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

TEST(TrialsInGame, TheShippedSchedulesNeverRunOutAndEveryTrialCanBeBuilt) {
    const SaveFolder saves;
    WriteLevel(saves, 4);
    Play game(Play::Online(saves));
    game.ReachHome();
    const std::vector<trials::TrialScheduleRunTime> schedules =
        game.Game().Entry().Container().Get<trials::ITrialScheduler>().Schedules();
    // Two trials run in every week from the first one until far beyond the years of play.
    for (DateTime day(2026, 1, 5, 12, 0, 0); day < DateTime(2100, 1, 1, 0, 0, 0); day += TimeSpan::FromDays(3)) {
        const auto running = std::ranges::count_if(schedules, [&](const trials::TrialScheduleRunTime& schedule) {
            return schedule.StartDate <= day && day < schedule.EndDate - TimeSpan::FromDays(2);
        });
        ASSERT_GE(running, 2) << day.ToString();
    }
    // Every trial of the document has its set-up and a ticket default for each rider.
    const std::vector<trials::Trial> held = Trials(game).GetTrials();
    EXPECT_GE(held.size(), 2U);
    for (const trials::Trial& trial : held) {
        EXPECT_EQ(trial.GetRiderIds().size(), 3U) << trial.Id;
        EXPECT_EQ(trial.GetRiderIds().front(), profile::ProfileDefaults::Rider) << trial.Id;
        EXPECT_GE(trial.LadderSteps.size(), 8U) << trial.Id;
        EXPECT_LE(trial.LadderSteps.size(), 12U) << trial.Id;
        for (const trials::TrialLadderStep& step : trial.LadderSteps) {
            EXPECT_FALSE(step.Rewards.empty()) << step.LadderStepId;
        }
    }
    EXPECT_THAT(game.Errors(), IsEmpty());
}

int StoredCoins(const profile::Profile& stored) {
    for (const profile::CurrencyPair& pair : stored.Wallet.value_or(std::vector<profile::CurrencyPair>())) {
        if (pair.DataTag == DataTags::Currencies::Coin) {
            return pair.Count;
        }
    }
    return 0;
}

const profile::TrialData& Stored(const profile::Profile& stored, const std::string& id) {
    const profile::TrialData* data = stored.Trials ? stored.Trials->Find(id) : nullptr;
    if (!data) {
        throw Exception("no stored trial " + id);
    }
    return *data;
}

/// At home with the introduction trial, whose progress stands at 1000: takes a ticket as Play does, and asks for the
/// trial's run.
struct TrialRun {
    explicit TrialRun(const SaveFolder& saves) : Game(Play::Online(saves)) {
        Game.ReachHome();
        trials::ITrialsService& trials = Trials(Game);
        Intro = OfType(Game, Introduction).at(0);
        trials.SetProgress(Intro.Id, 1000);
        Rider = trials.GetSelectedRider(Intro.Id);
        if (!trials.TryUseTicket(Intro.Id, Rider)) {
            throw Exception("no ticket");
        }
        Assets& assets = PerGame<Assets>();
        Game.Game().Entry().Container().Get<run::IGameModeService>().EnterFiniteGameMode(
            {Rider, assets.Load<economy::ThemeStackConfig>(Intro.Theme.Address),
             assets.Load<run::SchedulerChunksetSequentialConfig>(Intro.Chunkset.Address), Intro.Id,
             Intro.NameIdentifier});
        Game.Reach("Run");
    }

    Play Game;
    trials::Trial Intro;
    DataTag Rider;
};

TEST(TrialsInGame, ATrialRunTakesOneTicketAndAddsItsScoreToTheTrialsProgress) {
    const SaveFolder saves;
    WriteLevel(saves, 4);
    TrialRun run(saves);
    EXPECT_EQ(run.Game.Shared().Run.TrialId, run.Intro.Id);
    EXPECT_EQ(run.Rider, profile::ProfileDefaults::Rider);
    // Left alone, the rider soon crashes; a trial run has no revive.
    ASSERT_TRUE(run.Game.Until([&] { return run.Game.State() == run::GameState::RunOver; }, 60 * 90));
    run.Game.Step(10);
    const int score = run.Game.Shared().Run.Score;
    ASSERT_GT(score, 0);
    trials::ITrialsService& trials = Trials(run.Game);
    EXPECT_EQ(trials.GetProgress(run.Intro.Id), 1000 + score);
    EXPECT_EQ(trials.TryGetTrial(run.Intro.Id)->PreviousProgress, 1000);
    EXPECT_EQ(trials.GetTickets(run.Intro.Id, run.Rider), 2);
    const profile::Profile saved = saves.ReadProfile();
    const profile::TrialData& stored = Stored(saved, run.Intro.Id);
    EXPECT_EQ(stored.Progress, 1000 + score);
    EXPECT_EQ(stored.Tickets, (std::vector{2, 3, 3}));
    EXPECT_THAT(run.Game.Errors(), IsEmpty());
}

TEST(TrialsInGame, AKillDuringATrialRunKeepsTheTicketSpentTheProgressAsItWasAndTheCoinsCountedOnce) {
    const SaveFolder saves;
    WriteLevel(saves, 4);
    std::optional<TrialRun> run(std::in_place, saves);
    run->Game.SetAutopilot(true);
    const std::string id = run->Intro.Id;
    // The copy plays on until it is killed, as the player's game would.
    const pid_t copy = fork();
    while (copy == 0) {
        run->Game.Systems().Run();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(copy, SIGKILL);
    waitpid(copy, nullptr, 0);
    const profile::Profile killed = saves.ReadProfile();
    EXPECT_EQ(Stored(killed, id).Tickets, (std::vector{2, 3, 3}));
    EXPECT_EQ(Stored(killed, id).Progress, 1000);
    run.reset();

    for (int start = 0; start < 2; ++start) {
        Play next(Play::Online(saves));
        next.ReachHome();
        next.Step(60);
        EXPECT_EQ(Trials(next).GetTickets(id, profile::ProfileDefaults::Rider), 2) << start;
        EXPECT_EQ(Trials(next).GetProgress(id), 1000) << start;
        EXPECT_EQ(StoredCoins(saves.ReadProfile()), StoredCoins(killed)) << start;
        EXPECT_THAT(next.Errors(), IsEmpty());
    }
}

} // namespace
} // namespace kestrel
