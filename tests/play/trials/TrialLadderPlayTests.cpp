/*
 * Plays the trial ladder inside the full game: how the score of a trial run becomes a climb at
 * home, how a reached rung is claimed, and where the pointer stands at the top. LadderGame brings
 * the game home, finds the introduction trial and sets its progress; the tests then open the
 * ladder through a real run or directly with Show. A trial's progress and previous progress decide
 * whether there is a climb to show.
 */
#include "economy/districts/DistrictConfigs.h"
#include "engine/assets/Assets.h"
#include "engine/base/Application.h"
#include "gamedata/DataTags.h"
#include "play/support/Play.h"
#include "run/flow/IGameModeService.h"
#include "run/flow/RunEvents.h"
#include "run/track/scheduling/SchedulerConfigs.h"
#include "startup/Game.h"
#include "trials/ITrialsService.h"
#include "ui/library/UILayouts.h"
#include "ui/screens/ladders/trials/ScreenTrialLadder.h"
#include "ui/screens/ladders/trials/ScreenTrialLadderPresenter.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using testing::IsEmpty;
using ui::RewardState;
using ui::ScreenTrialLadder;

/// At home with the introduction trial, which a try has just raised to `progress`.
struct LadderGame {
    LadderGame(const SaveFolder& saves, int progress) : Game(Play::Online(saves)) {
        Game.ReachHome();
        Game.Step(60);
        for (const trials::Trial& trial : Trials().GetTrials()) {
            if (trial.TypeTag == DataTags::Trials::BR_Trial_Intro) {
                Id = trial.Id;
            }
        }
        // Id stays empty if the search found nothing. Throwing stops the test here rather than at
        // a later lookup with an empty id.
        if (Id.empty()) {
            throw Exception("no introduction trial");
        }
        Trials().SetProgress(Id, progress);
    }

    trials::ITrialsService& Trials() { return Game.Game().Entry().Container().Get<trials::ITrialsService>(); }

    Ref<ScreenTrialLadder> Show() {
        const trials::Trial trial = *Trials().TryGetTrial(Id);
        // The climb goes from the previous score to the present one, so equal values open a ladder
        // that stands still.
        ui::ShowTrialLadder(
            {.TrialId = Id, .Name = "Introduction", .Score = trial.Progress, .PreviousScore = trial.PreviousProgress});
        // Waits at most 120 frames. If the screen doesn't come up the result is empty, which is
        // why callers assert it first.
        Game.Until([&] { return static_cast<bool>(Shown()); }, 120);
        Game.Step(2);
        return Shown();
    }

    void Hide() {
        ui::UILayouts::Get(DataTags::Layouts::MainMenu).Hide(ScreenTrialLadder::Tag);
        Game.Step(30);
    }

    [[nodiscard]] Ref<ScreenTrialLadder> Shown() const {
        EcsWorld& ui = Game.Systems().Worlds.ByName("ui");
        const Entity screen = ui.Filter<ui::UIScreenInstance<ScreenTrialLadder>>().First();
        if (screen == NoEntity) {
            return {};
        }
        const Ref<ScreenTrialLadder> found = ui.Get<ui::UIScreenInstance<ScreenTrialLadder>>(screen).Screen;
        // A screen that was hidden can still have its instance, so it counts as shown only while
        // its object is active.
        return found && found->Object().ActiveInHierarchy() ? found : Ref<ScreenTrialLadder>();
    }

    void TapOn(const UIRect& rect) {
        const Vec2 centre = rect.ScreenBounds().Center();
        // Screen bounds and taps measure y from opposite edges: on a screen 960 high, a centre at
        // 200 is tapped at 760.
        Game.Tap({centre.x, static_cast<float>(PerGame<Application>().ScreenSize.y) - centre.y});
    }

    int Coins() { return Game.Shared().Profile->ShopProfile().GetOrAddCurrency(DataTags::Currencies::Coin).Count; }

    Play Game;
    std::string Id;
};

void WriteLevel(const SaveFolder& saves, int level) {
    saves.WriteVeteran([level](profile::Profile& veteran) { veteran.Level = level; });
}

TEST(TrialLadderInGame, AfterATrialRunHomeShowsTheLadderClimbingOnceAndAReachedRungPaysOnce) {
    const SaveFolder saves;
    WriteLevel(saves, 4);
    LadderGame game(saves, 8500);
    game.Trials().SetProgress(game.Id, 8500); // no climb is owed from before the run
    const trials::Trial trial = *game.Trials().TryGetTrial(game.Id);
    Assets& assets = PerGame<Assets>();
    game.Game.Game().Entry().Container().Get<run::IGameModeService>().EnterFiniteGameMode(
        {profile::ProfileDefaults::Rider, assets.Load<economy::ThemeStackConfig>(trial.Theme.Address),
         assets.Load<run::SchedulerChunksetSequentialConfig>(trial.Chunkset.Address), trial.Id, trial.NameIdentifier});
    game.Game.Reach("Run");
    // Nobody steers, so the run ends by itself, within 5400 frames.
    ASSERT_TRUE(game.Game.Until([&] { return game.Game.State() == run::GameState::RunOver; }, 60 * 90));
    game.Game.Step(10);
    const int score = game.Game.Shared().Run.Score;
    game.Game.Shared().Events.Push(run::StateChangeEvent{run::GameState::Transition});
    game.Game.Reach("Home", 1200);
    game.Game.Reach("ScreenTrialLadder");
    Ref<ScreenTrialLadder> screen = game.Shown();
    ASSERT_TRUE(screen);
    ui::ScreenTrialLadderPresenter& presenter = screen->Presenter();
    // A run may end without points, and then there is nothing to climb.
    if (score > 0) {
        EXPECT_TRUE(presenter.IsClimbing());
    }
    ASSERT_TRUE(game.Game.Until([&] { return !presenter.IsClimbing(); }, 600));
    // The run's score is added to the earlier progress: 300 points would give 8800.
    EXPECT_EQ(game.Trials().GetProgress(game.Id), 8500 + score);
    EXPECT_EQ(game.Trials().TryGetTrial(game.Id)->PreviousProgress, 8500 + score) << "the climb is shown once";
    EXPECT_TRUE(game.Game.ShowsText(std::to_string(8500 + score)));
    ASSERT_GE(presenter.Rungs().size(), 5U);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(presenter.RungStates()[i], RewardState::Available) << i;
    }

    // The fourth step holds a box and 600 coins: the tap opens the box and pays both.
    const int coins = game.Coins();
    game.TapOn(*presenter.Rungs()[3].Button->Object().GetComponent<UIRect>());
    game.Game.Step(120);
    EXPECT_EQ(presenter.RungStates()[3], RewardState::Claimed);
    // At least 600, because the box may hold coins as well.
    EXPECT_GE(game.Coins() - coins, 600);
    const int paid = game.Coins();
    // Calls the claim directly, so the rung's own guard is tested even if the button no longer
    // takes taps.
    presenter.Rungs()[3].Button->OnClaim();
    game.Game.Step(10);
    EXPECT_EQ(game.Coins(), paid) << "a second press grants nothing";
    // Four rungs could be claimed, but only the tapped one may be recorded.
    EXPECT_THAT(*game.Trials().TryGetTrial(game.Id)->RewardsClaimed, testing::ElementsAre("intro-4"));

    game.Hide();
    // Fetched anew, and the checks below go through this screen instead of the earlier presenter.
    screen = game.Show();
    EXPECT_FALSE(screen->Presenter().IsClimbing()) << "reopened, the ladder stands still";
    EXPECT_EQ(screen->Presenter().RungStates()[3], RewardState::Claimed);
    EXPECT_THAT(game.Game.Errors(), IsEmpty());
}

TEST(TrialLadderInGame, AtTheTopRungThePointerStandsInTheView) {
    const SaveFolder saves;
    WriteLevel(saves, 4);
    LadderGame game(saves, 90000);
    const Ref<ScreenTrialLadder> screen = game.Show();
    ASSERT_TRUE(screen);
    // The view moves with the climb, so the bounds are read only after it has ended.
    ASSERT_TRUE(game.Game.Until([&] { return !screen->Presenter().IsClimbing(); }, 600));
    game.Game.Step(2);
    const Box2 view = screen->ScrollViewport()->ScreenBounds();
    const Box2 pointer = screen->ProgressBar().ProgressPointer()->ScreenBounds();
    // With both corners inside, the whole pointer is inside the view.
    EXPECT_TRUE(view.Contains(pointer.Min) && view.Contains(pointer.Max));
    EXPECT_THAT(game.Game.Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel
