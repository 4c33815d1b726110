#include "core/container/DiContainer.h"
#include "engine/assets/Assets.h"
#include "gamedata/DataTags.h"
#include "play/support/Play.h"
#include "run/flow/IGameModeService.h"
#include "run/track/scheduling/SchedulerConfigs.h"
#include "trials/ITrialsService.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using testing::IsEmpty;

/// A player who has run once, at the level below `level` (the game shows one more).
void WriteLevel(const SaveFolder& saves, int level) {
    saves.WriteVeteran([level](profile::Profile& veteran) { veteran.Level = level; });
}

trials::ITrialsService& Trials(Play& game) {
    return game.Game().Entry().Container().Get<trials::ITrialsService>();
}

TEST(TrialsScreenInGame, FromLevelFiveOnlineTheTrialsTabListsTheIntroductionWithItsCountdown) {
    const SaveFolder saves;
    WriteLevel(saves, 4);
    Play game(Play::Online(saves));
    game.ReachHome();
    game.Step(60);
    ASSERT_TRUE(game.Offers("btnTrial"));
    game.Press("btnTrial");
    game.Reach("ScreenTrials");
    game.Step(30);
    EXPECT_FALSE(game.Shows("ScreenMain"));
    EXPECT_TRUE(game.ShowsText("First Trial"));
    EXPECT_TRUE(game.ShowsText("Ends in"));
    // The introduction is a week long and has just begun.
    EXPECT_TRUE(game.ShowsText(" 6d 23h"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(TrialsScreenInGame, BelowLevelFiveTheTrialsScreenHasNoIntroduction) {
    const SaveFolder saves;
    WriteLevel(saves, 3);
    Play game(Play::Online(saves));
    game.ReachHome();
    game.Press("btnTrial");
    game.Reach("ScreenTrials");
    game.Step(30);
    EXPECT_FALSE(game.ShowsText("First Trial"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(TrialsScreenInGame, HomeOpensTheTrialsAfterATrialRunAndNotAfterAnEndlessOne) {
    const SaveFolder saves;
    WriteLevel(saves, 4);
    Play game(Play::Online(saves));
    game.ReachHome();
    const std::vector<trials::Trial> held = Trials(game).GetTrials();
    const auto found = std::ranges::find(held, DataTags::Trials::BR_Trial_Intro, &trials::Trial::TypeTag);
    ASSERT_NE(found, held.end());
    const trials::Trial& intro = *found;
    Assets& assets = PerGame<Assets>();
    game.Game().Entry().Container().Get<run::IGameModeService>().EnterFiniteGameMode(
        {profile::ProfileDefaults::Rider, assets.Load<economy::ThemeStackConfig>(intro.Theme.Address),
         assets.Load<run::SchedulerChunksetSequentialConfig>(intro.Chunkset.Address), intro.Id, intro.NameIdentifier});
    game.Reach("Run");
    // Left alone, the rider soon crashes; then the player leaves the run's end as its continue button does.
    ASSERT_TRUE(game.Until([&] { return game.State() == run::GameState::RunOver; }, 60 * 90));
    game.Step(10);
    game.Shared().Events.Push(run::StateChangeEvent{run::GameState::Transition});
    game.Reach("Home", 1200);
    game.Reach("ScreenTrials");
    game.Step(30);
    EXPECT_TRUE(game.ShowsText("First Trial"));

    game.Press("btnHome");
    game.StartRun();
    game.Reach("ScreenRevive", 3600);
    game.Press("tapToContinue");
    game.Reach("RunOver");
    game.Step(10);
    game.Shared().Events.Push(run::StateChangeEvent{run::GameState::Transition});
    game.Reach("Home", 1200);
    game.Step(120);
    EXPECT_FALSE(game.Shows("ScreenTrials"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel
