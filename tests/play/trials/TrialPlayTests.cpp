/*
 * Plays whole games on a prepared save folder and follows trials from being handed out, through a
 * ticket and a run, to the end screen and the stored profile. The level is written into the save
 * before a Play starts on it, because that level decides whether trials are given at all. Tests
 * that need a run build a TrialRun, which brings the game home, sets the introduction trial's
 * progress to 1000, spends a ticket and enters the run. Results are compared on two sides, the
 * live services and the profile read back from the folder, so a change that reaches just one of
 * them fails.
 */
#include "engine/assets/Assets.h"
#include "engine/base/Application.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Files.h"
#include "engine/json/Json.h"
#include "gamedata/DataTags.h"
#include "play/support/BrokenScreen.h"
#include "play/support/Play.h"
#include "profile/level/PlayerLevelService.h"
#include "run/flow/IGameModeService.h"
#include "run/flow/RunEvents.h"
#include "run/track/scheduling/SchedulerConfigs.h"
#include "standins/server/StandInServices.h"
#include "startup/Game.h"
#include "trials/ITrialsService.h"
#include "trials/TrialScheduler.h"
#include "ui/library/UIView.h"
#include "ui/screens/run/ScreenTrialOver.h"

#include <gmock/gmock.h>

#include <csignal>
#include <mutex>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrel {
namespace {

using testing::IsEmpty;
// A trial's own Id carries its start time, so the tests find the introduction by this type tag
// instead.
constexpr DataTag Introduction = DataTags::Trials::BR_Trial_Intro;

// Must run before a Play starts on the same folder. A stored 3 keeps the trials locked, a stored 4
// opens them.
void WriteLevel(const SaveFolder& saves, int level) {
    saves.WriteVeteran([level](profile::Profile& veteran) { veteran.Level = level; });
}

trials::ITrialsService& Trials(Play& game) {
    return game.Game().Entry().Container().Get<trials::ITrialsService>();
}

// Returns copies, which stay as they were when the service later changes a trial. A type that is
// not held gives an empty list, so a caller can check for absence or let at(0) throw.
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
    // Two starts on one save: the first is given the trial, the second has to find it stored and
    // must not be given another.
    for (int start = 0; start < 2; ++start) {
        Play game(Play::Online(saves));
        game.ReachHome();
        // Runs on past home, so that a duplicate handed out in these frames would be counted too.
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
    // The date in the Id puts the day first: 01/12/2026 is 1 December, the DateTime(2026, 12, 1)
    // below. The range allows a minute for the frames that pass between the start and the handing
    // out of the trial.
    const DateTime start = saves.ReadProfile().IntroductionTrialStartDate;
    EXPECT_GE(start, DateTime(2026, 12, 1, 12, 0, 0));
    EXPECT_LT(start, DateTime(2026, 12, 1, 12, 1, 0));
}

TEST(TrialsInGame, TheShippedSchedulesNeverRunOutAndEveryTrialCanBeBuilt) {
    const SaveFolder saves;
    WriteLevel(saves, 4);
    Play game(Play::Online(saves));
    game.ReachHome();
    // Fetched once, then searched for about nine thousand sample days, one in three from 2026 to
    // 2100.
    const std::vector<trials::TrialScheduleRunTime> schedules =
        game.Game().Entry().Container().Get<trials::ITrialScheduler>().Schedules();
    // Two trials run in every week from the first one until far beyond the years of play.
    for (DateTime day(2026, 1, 5, 12, 0, 0); day < DateTime(2100, 1, 1, 0, 0, 0); day += TimeSpan::FromDays(3)) {
        // A schedule stops counting two days before its end. One that ends on 12 January at noon
        // counts for the sample of the 8th, but not for that of the 11th, as its limit is the 10th
        // at noon.
        const auto running = std::ranges::count_if(schedules, [&](const trials::TrialScheduleRunTime& schedule) {
            return schedule.StartDate <= day && day < schedule.EndDate - TimeSpan::FromDays(2);
        });
        // An assertion rather than an expectation, so the first gap ends the test instead of
        // printing a line for thousands of days.
        ASSERT_GE(running, 2) << day.ToString();
    }
    // Every trial of the document has its set-up and a ticket default for each rider.
    const std::vector<trials::Trial> held = Trials(game).GetTrials();
    EXPECT_GE(held.size(), 2U);
    for (const trials::Trial& trial : held) {
        EXPECT_EQ(trial.GetRiderIds().size(), 3U) << trial.Id;
        // Tickets are stored by the rider's position in this list. With the default rider in
        // front, a ticket spent on them shows as the 2 in {2, 3, 3}.
        EXPECT_EQ(trial.GetRiderIds().front(), profile::ProfileDefaults::Rider) << trial.Id;
        EXPECT_GE(trial.LadderSteps.size(), 8U) << trial.Id;
        EXPECT_LE(trial.LadderSteps.size(), 12U) << trial.Id;
        for (const trials::TrialLadderStep& step : trial.LadderSteps) {
            EXPECT_FALSE(step.Rewards.empty()) << step.LadderStepId;
        }
    }
    EXPECT_THAT(game.Errors(), IsEmpty());
}

// Reads the profile handed in, not the live wallet. A missing wallet and a wallet without coins
// both count as 0, so sums work on a fresh save as well.
int StoredCoins(const profile::Profile& stored) {
    for (const profile::CurrencyPair& pair : stored.Wallet.value_or(std::vector<profile::CurrencyPair>())) {
        if (pair.DataTag == DataTags::Currencies::Coin) {
            return pair.Count;
        }
    }
    return 0;
}

// The reference points into the profile passed in. Keep that profile in a variable for as long as
// the reference is used, or read the field within the same expression when passing a temporary. A
// missing trial throws, which ends the test before a null pointer is followed.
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
    // Failures throw here because the ASSERT macros return from their function and cannot be used
    // in a constructor. The rider is asked for before the ticket is taken, since the ticket
    // belongs to one rider.
    explicit TrialRun(const SaveFolder& saves, const std::function<void(startup::Game&)>& prepare = {})
        : Game(Play::Online(saves), prepare) {
        Game.ReachHome();
        trials::ITrialsService& trials = Trials(Game);
        Intro = OfType(Game, Introduction).at(0);
        // A start above zero tells adding from overwriting: a score of 250 must lead to 1250, not
        // to 250.
        trials.SetProgress(Intro.Id, 1000);
        Rider = trials.GetSelectedRider(Intro.Id);
        if (!trials.TryUseTicket(Intro.Id, Rider)) {
            throw Exception("no ticket");
        }
        Assets& assets = PerGame<Assets>();
        // The trial's Id travels with the intent and comes back as the run's TrialId, which ties
        // the score to this trial at the end.
        Game.Game().Entry().Container().Get<run::IGameModeService>().EnterFiniteGameMode(
            {Rider, assets.Load<economy::ThemeStackConfig>(Intro.Theme.Address),
             assets.Load<run::SchedulerChunksetSequentialConfig>(Intro.Chunkset.Address), Intro.Id,
             Intro.NameIdentifier});
        Game.Reach("Run");
    }

    Play Game;
    // A copy taken before the progress was set and the ticket spent. Ask the service by its Id for
    // current values.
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
    // Gives the end of the run a few frames to be credited and stored before the numbers are read.
    run.Game.Step(10);
    const int score = run.Game.Shared().Run.Score;
    // With a score of 0 the sums below would hold even if nothing had been credited.
    ASSERT_GT(score, 0);
    trials::ITrialsService& trials = Trials(run.Game);
    EXPECT_EQ(trials.GetProgress(run.Intro.Id), 1000 + score);
    // The progress from before the run is kept beside the new one, so the two differ by exactly
    // this run's score.
    EXPECT_EQ(trials.TryGetTrial(run.Intro.Id)->PreviousProgress, 1000);
    EXPECT_EQ(trials.GetTickets(run.Intro.Id, run.Rider), 2);
    const profile::Profile saved = saves.ReadProfile();
    const profile::TrialData& stored = Stored(saved, run.Intro.Id);
    EXPECT_EQ(stored.Progress, 1000 + score);
    EXPECT_EQ(stored.Tickets, (std::vector<Count>{2, 3, 3}));
    EXPECT_THAT(run.Game.Errors(), IsEmpty());
}

/// The numbers that the trial over card counts, in its order: score, coins, experience.
std::vector<int> CountedOnTheCard(const Play& game) {
    std::vector<int> counted;
    bool onCard = false;
    // Relies on the title being listed before the numbers: texts that come earlier belong to other
    // parts of the screen and are skipped.
    for (const VisibleElement& element : game.Elements()) {
        onCard = onCard || element.Text == "Trial complete!";
        std::string digits = element.Text;
        // Thousands separators go first, as stoi would stop at the comma and read "1,234" as 1.
        std::erase_if(digits, [](char c) { return c == ','; });
        // The title switches onCard on within its own pass, so it must not itself be named "text":
        // stoi throws on words.
        if (onCard && element.Name == "text" && !digits.empty()) {
            counted.push_back(std::stoi(digits));
        }
    }
    return counted;
}

TEST(TrialsInGame, ATrialRunEndsAtTheFinishAndItsOwnScreenCountsTheTryUntilContinueLeadsHome) {
    const SaveFolder saves;
    WriteLevel(saves, 4);
    TrialRun run(saves);
    Play& game = run.Game;
    auto& levels = game.Game().Entry().Container().Get<profile::IPlayerLevelService>();
    // Experience and coins are compared as growth over these two values, so what the veteran
    // already owns does not matter.
    const int xpBefore = levels.XP();
    const int coinsBefore = StoredCoins(saves.ReadProfile());
    // A pause on the way stores a snapshot of the run, which the credit at the end must take away.
    game.SetAutopilot(true);
    game.Step(90);
    game.Focus(false);
    game.Step(2);
    // A Time above 0 marks a stored snapshot. Without this check, the 0 expected after the credit
    // would prove nothing.
    ASSERT_GT(saves.ReadProfile().IncompleteRun.Time, 0);
    game.Focus(true);
    game.Press("resumeGame");
    ASSERT_TRUE(game.Until([&] { return game.State() == run::GameState::RunOver; }, 60 * 150));
    // Ended by the line, not by a crash: the rider stands at the finish among the crew.
    EXPECT_FALSE(game.Rider()->Dying);
    EXPECT_THAT(game.Rider()->Chunk, testing::HasSubstr("Finish"));
    // A copy, so that the totals can still be compared after the end screen and home have taken
    // over.
    const run::RunData ended = game.Shared().Run;
    ASSERT_GT(ended.Score, 0);

    game.Reach("ScreenTrialOver", 30);
    // The card is compared with the final totals, so its counting has to be over by now.
    game.Step(5 * 60);
    EXPECT_FALSE(game.Shows("ScreenRunOver"));
    EXPECT_THAT(CountedOnTheCard(game), testing::ElementsAre(ended.Score, ended.Coins, ended.XP));
    // What the screen counted is what the run was credited with.
    EXPECT_EQ(Trials(game).GetProgress(run.Intro.Id), 1000 + ended.Score);
    EXPECT_EQ(levels.XP(), xpBefore + ended.XP);
    EXPECT_EQ(StoredCoins(saves.ReadProfile()), coinsBefore + ended.Coins);
    EXPECT_EQ(saves.ReadProfile().IncompleteRun.Time, 0);
    EXPECT_EQ(Trials(game).GetTickets(run.Intro.Id, run.Rider), 2);

    // Holding a reference keeps the screen alive after Continue starts to close it, so its button
    // can still be raised a second time.
    Ref<run::ScreenTrialOver> screen;
    for (const Ref<ui::UIScreen>& shown : ui::UIViews::ShownScreens()) {
        screen = screen ? screen : shown.As<run::ScreenTrialOver>();
    }
    ASSERT_TRUE(screen);
    game.Press("continueButton");
    // Raises the click directly, past the pointer input, so the handler is reached even if the
    // button no longer takes presses.
    screen->ContinueButton()->Clicked.Raise();
    EXPECT_EQ(game.Shared().Events.Count<run::StateChangeEvent>(), 0) << "a second press does nothing";
    game.Reach("Home", 600);
    EXPECT_FALSE(game.Shows("ScreenTrialOver"));
    // A second credit would show here as 1000 plus twice the score.
    EXPECT_EQ(Trials(game).GetProgress(run.Intro.Id), 1000 + ended.Score) << "credited once";
    EXPECT_EQ(Stored(saves.ReadProfile(), run.Intro.Id).Progress, 1000 + ended.Score);
    EXPECT_THAT(game.Errors(), IsEmpty());
    // Home goes on to the trials, on the trial just played.
    game.Reach("ScreenTrials", 120);
}

TEST(TrialsInGame, ATrialsEndThatCannotBeShownIsOneLineCreditsTheTryAndGoesHome) {
    const SaveFolder saves;
    WriteLevel(saves, 4);
    // Installed while the game is being prepared, well before the end screen is first asked for.
    TrialRun run(saves, [](startup::Game&) { BrokenScreen{"TrialOver", "continueButton", "#Score"}.Install(); });
    Play& game = run.Game;
    game.SetAutopilot(true);
    ASSERT_TRUE(game.Until([&] { return game.State() == run::GameState::RunOver; }, 60 * 150));
    const run::RunData ended = game.Shared().Run;
    // Nobody presses Continue here: without its screen the game has to find the way home by
    // itself.
    game.Reach("Home", 600);
    EXPECT_EQ(Stored(saves.ReadProfile(), run.Intro.Id).Progress, 1000 + ended.Score);
    EXPECT_EQ(saves.ReadProfile().IncompleteRun.Time, 0);
    // ElementsAre with one matcher demands exactly one error, so a repeated report fails too.
    EXPECT_THAT(game.Errors(), testing::ElementsAre(testing::StartsWith("failed load: ui/screens/TrialOver -> ")));
    game.Reach("ScreenTrials", 120);
}

TEST(TrialsInGame, AKillDuringATrialRunKeepsTheTicketSpentTheProgressAsItWasAndTheCoinsCountedOnce) {
    const SaveFolder saves;
    WriteLevel(saves, 4);
    // The optional lets run.reset() shut this game down before the next one opens the same save
    // folder.
    std::optional<TrialRun> run(std::in_place, saves);
    run->Game.SetAutopilot(true);
    const std::string id = run->Intro.Id;
    // A pause once there are coins stores a snapshot of the run, which the next start credits.
    ASSERT_TRUE(run->Game.Until([&] { return run->Game.Shared().Run.Coins > 0; }, 60 * 30));
    run->Game.Focus(false);
    run->Game.Step(2);
    run->Game.Focus(true);
    run->Game.Press("resumeGame");
    // The copy plays on until it is killed, as the player's game would.
    const pid_t copy = fork();
    // fork returns 0 in the copy, which therefore stays in this loop and does not reach the checks
    // below. The parent gets the copy's process id and passes by.
    while (copy == 0) {
        run->Game.Systems().Run();
    }
    // Real time, not game frames: the parent's game stands still while the copy plays on and
    // writes to the shared save folder.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // SIGKILL cannot be caught, so the copy gets no chance to store anything on its way out.
    // waitpid then makes sure that it is gone before the save is read.
    kill(copy, SIGKILL);
    waitpid(copy, nullptr, 0);
    // Read before run.reset(), so that it holds what the kill left and nothing that closing the
    // parent's game may write.
    const profile::Profile killed = saves.ReadProfile();
    EXPECT_EQ(Stored(killed, id).Tickets, (std::vector<Count>{2, 3, 3}));
    EXPECT_EQ(Stored(killed, id).Progress, 1000);
    ASSERT_GT(killed.IncompleteRun.Coins, 0);
    run.reset();

    // The first start credits the snapshot and clears it, the second must add nothing. With 100
    // coins stored and 7 in the snapshot, both starts have to end at 107.
    for (int start = 0; start < 2; ++start) {
        Play next(Play::Online(saves));
        next.ReachHome();
        next.Step(60);
        EXPECT_EQ(Trials(next).GetTickets(id, profile::ProfileDefaults::Rider), 2) << start;
        EXPECT_EQ(Trials(next).GetProgress(id), 1000) << start;
        EXPECT_EQ(StoredCoins(saves.ReadProfile()), StoredCoins(killed) + killed.IncompleteRun.Coins) << start;
        EXPECT_EQ(saves.ReadProfile().IncompleteRun.Time, 0) << start;
        EXPECT_THAT(next.Errors(), IsEmpty());
    }
}

TEST(TrialsInGame, ATrialWhoseRidersTheServerExtendedPastTheTicketDefaultsIsLeftOutAndTheRestPlay) {
    const SaveFolder saves;
    WriteLevel(saves, 4);
    // Shared pointers, because the log hook keeps its own copies of them. The mutex is there for
    // lines logged from other threads.
    const auto warnings = std::make_shared<std::vector<std::string>>();
    const auto mutex = std::make_shared<std::mutex>();
    // Declared before the game, since the preparation writes to it by reference.
    EngineLog::HookId hook = 0;
    Play game(Play::Online(saves), [warnings, mutex, &hook](startup::Game& started) {
        hook = PerGame<EngineLog>().AddHook([=](LogType type, std::string_view, std::string_view text) {
            if (type == LogType::Warning && text.find("Missing ticket defaults") != std::string_view::npos) {
                const std::lock_guard lock(*mutex);
                warnings->emplace_back(text);
            }
        });
        // Starts from the shipped document and changes one thing: the introduction gets a fourth
        // rider, for whom there is no ticket default.
        Json trials = Json::Parse(ReadFile(PerGame<Application>().PackageFolder / "pylon/gamedata/trials.json"));
        for (Json& type : trials["trials"].AsArray()) {
            if (type["typeTag"].AsInt64() == Introduction.Id()) {
                type["riders"].AsArray().emplace_back(DataTags::Character::Quessa.Id());
            }
        }
        started.BuiltinServices()->Content.OfferGamedata("update", {{"trials", trials.Text()}});
    });
    game.ReachHome();
    game.Step(120);
    EXPECT_THAT(OfType(game, Introduction), IsEmpty());
    const std::vector<trials::Trial> held = Trials(game).GetTrials();
    ASSERT_FALSE(held.empty()) << "the other trials of the week stay";
    {
        const std::lock_guard lock(*mutex);
        // The warning has to name the trial type that was dropped, by its number.
        EXPECT_THAT(*warnings, testing::Contains(testing::HasSubstr(std::to_string(Introduction.Id()))));
    }
    PerGame<EngineLog>().RemoveHook(hook);

    // Refers into the local copy of the list, so it stays valid while the service takes the
    // ticket.
    const trials::Trial& other = held.front();
    const DataTag rider = Trials(game).GetSelectedRider(other.Id);
    ASSERT_TRUE(Trials(game).TryUseTicket(other.Id, rider));
    Assets& assets = PerGame<Assets>();
    game.Game().Entry().Container().Get<run::IGameModeService>().EnterFiniteGameMode(
        {rider, assets.Load<economy::ThemeStackConfig>(other.Theme.Address),
         assets.Load<run::SchedulerChunksetSequentialConfig>(other.Chunkset.Address), other.Id, other.NameIdentifier});
    game.Reach("Run");
    EXPECT_EQ(game.Shared().Run.TrialId, other.Id);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel
