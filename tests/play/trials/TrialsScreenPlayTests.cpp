#include "core/container/DiContainer.h"
#include "engine/assets/Assets.h"
#include "gamedata/DataTags.h"
#include "play/support/Play.h"
#include "run/flow/IGameModeService.h"
#include "run/track/scheduling/SchedulerConfigs.h"
#include "trials/ITrialsService.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/trials/ScreenTrials.h"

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

/// Whether the tab of home's bar carries the marker of news.
bool TabHasBreadcrumb(const Play& game, std::string_view tab) {
    const std::optional<VisibleElement> button = game.Find(tab);
    if (!button) {
        return false;
    }
    const auto area = button->Bounds.Grown(4);
    return std::ranges::any_of(game.Elements(), [&](const VisibleElement& element) {
        return element.Name == "Crumb" && area.Contains(element.Bounds.Center());
    });
}

TEST(TrialsScreenInGame, FromLevelFiveOnlineTheTrialsTabListsTheIntroductionWithItsCountdown) {
    const SaveFolder saves;
    WriteLevel(saves, 4);
    Play game(Play::Online(saves));
    game.ReachHome();
    game.Step(60);
    ASSERT_TRUE(game.Offers("btnTrial"));
    EXPECT_TRUE(TabHasBreadcrumb(game, "btnTrial")) << "the introduction is new";
    game.Press("btnTrial");
    game.Reach("ScreenTrials");
    game.Step(30);
    EXPECT_FALSE(game.Shows("ScreenMain"));
    EXPECT_FALSE(TabHasBreadcrumb(game, "btnTrial")) << "not while the trials are shown";
    EXPECT_TRUE(game.ShowsText("First Trial"));
    EXPECT_TRUE(game.ShowsText("Ends in"));
    // The introduction is a week long and has just begun.
    EXPECT_TRUE(game.ShowsText(" 6d 23h"));

    // A harbour trial stands locked for a player who has not opened the harbour, and a tap on it leads nowhere.
    EXPECT_TRUE(game.ShowsText("Reach level 7 and claim the Harbor in the level rewards to run this trial."));
    const auto elements = game.Elements();
    const auto card = [&](std::string_view name) {
        const auto found = std::ranges::find_if(
            elements, [&](const VisibleElement& element) { return element.Kind == "button" && element.Text == name; });
        return found == elements.end() ? std::optional<Vec2>() : std::optional(found->Bounds.Center());
    };
    ASSERT_TRUE(card("Midair"));
    game.Tap(*card("Midair"));
    game.Step(60);
    EXPECT_FALSE(game.Shows("ScreenTrialRiderSelection"));
    // The same tap on the introduction opens its riders.
    game.Tap(*card("First Trial"));
    game.Reach("ScreenTrialRiderSelection", 120);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(TrialsScreenInGame, BelowLevelFiveTheTrialsScreenHasNoTrialAndNoNews) {
    const SaveFolder saves;
    WriteLevel(saves, 3);
    Play game(Play::Online(saves));
    game.ReachHome();
    EXPECT_FALSE(TabHasBreadcrumb(game, "btnTrial"));
    game.Press("btnTrial");
    game.Reach("ScreenTrials");
    game.Step(30);
    EXPECT_FALSE(game.ShowsText("First Trial"));
    EXPECT_TRUE(game.Find("Empty")) << "the list says why it is empty";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(TrialsScreenInGame, OfflineAPlayerPastLevelFiveWithoutTrialsIsToldThatTheyComeOnline) {
    const SaveFolder saves;
    WriteLevel(saves, 5);
    Play game(saves);
    game.ReachHome();
    game.Press("btnTrial");
    game.Reach("ScreenTrials");
    game.Step(30);
    EXPECT_EQ(game.Text("Empty"), "You're offline.\nConnect to get this week's trials.");
    EXPECT_THAT(game.Errors(), IsEmpty());
}

// A trial whose district the player has not won says how to win it: the level of its reward, or, once that level is
// reached, that it waits in the level rewards. Won, it shows the trial's own description.
TEST(TrialsScreenInGame, ALockedTrialSaysHowItsDistrictIsWon) {
    const struct {
        int level;
        bool won;
        std::string_view text;
    } cases[] = {
        {4, false, "Reach level 11 and claim the Park in the level rewards to run this trial."},
        {10, false, "The Park waits for you in the level rewards: claim it there to run this trial."},
        {10, true, "A long green run through the park. Pace yourself to the finish line."},
    };
    for (const auto& [level, won, text] : cases) {
        const SaveFolder saves;
        saves.WriteVeteran([&](profile::Profile& veteran) {
            veteran.Level = level;
            if (won) {
                veteran.DistrictProfiles->push_back(profile::DistrictProfile{DataTags::Districts::Park, true});
            }
        });
        Play game(Play::Online(saves));
        game.ReachHome();
        game.Press("btnTrial");
        game.Reach("ScreenTrials");
        game.Step(30);
        EcsWorld& ui = game.Systems().Worlds.ByName("ui");
        ui::ScreenTrials& screen = *ui.FirstComponentOrThrow<ui::UIScreenInstance<ui::ScreenTrials>>().Screen;
        trials::Trial park;
        park.TypeTag = DataTags::Trials::Default;
        park.District = DataTags::Districts::Park;
        park.LocalizationKey = "park";
        EXPECT_EQ(screen.Presenter().BuildContext(park).Description, text) << level;
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
}

TEST(TrialsScreenInGame, HomeOpensTheTrialAndItsLadderAfterATrialRunAndNothingAfterAnEndlessOne) {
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
    // Left alone, the rider soon crashes; a trial run has no revive.
    ASSERT_TRUE(game.Until([&] { return game.State() == run::GameState::RunOver; }, 60 * 90));
    game.Press("continueButton");
    game.Reach("Home", 1200);
    game.Reach("ScreenTrials");
    game.Reach("ScreenTrialLadder");
    game.Step(30);
    EXPECT_TRUE(game.Shows("ScreenTrials")) << "beneath the ladder";
    EXPECT_TRUE(game.ShowsText("First Trial"));
    // The trial's ladder stands over the list; its Continue lies where home's tab is.
    ASSERT_TRUE(game.Shows("ScreenTrialLadder"));
    game.Press("closeButton");
    game.Step(30);
    EXPECT_FALSE(game.Shows("ScreenTrialLadder"));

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
