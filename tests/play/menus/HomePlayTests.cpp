/*
 * Plays home, its top bar and the level-up screen, and checks which texts, buttons and pieces they
 * show and how the back action moves between them. Each test writes a save, starts a game on it
 * and steps frames until a screen is reached. It then reads the visible elements or, where layout
 * or visibility matters, the scene objects in the "ui" world. Broken templates are laid over the
 * packaged ones in the function given to Play, so that they are in place before home's screens
 * load. The two run helpers leave the game as it stands after a run, and the top bar test uses
 * them as starting points.
 */
#include "economy/districts/DistrictConfigs.h"
#include "engine/assets/Assets.h"
#include "engine/base/Files.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/canvas/layout/UIRect.h"
#include "gamedata/DataTags.h"
#include "play/support/Play.h"
#include "run/flow/IGameModeService.h"
#include "run/track/scheduling/SchedulerConfigs.h"
#include "trials/ITrialsService.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/home/ScreenMainTop.h"
#include "ui/screens/shop/ScreenShop.h"

#include <gmock/gmock.h>

#include <regex>

namespace kestrel {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

// Goes through all the elements that home shows, so a button newly added to home fails here until
// its name joins the list.
TEST(Home, ShowsOnlyRealTextsAndNoButtonThatLeadsNowhere) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play game(saves);
    game.ReachHome();

    // Confirms that home's content is there before the loop, which would have little to check on
    // an empty screen.
    EXPECT_TRUE(game.Find("highscore"));
    for (const VisibleElement& element : game.Elements()) {
        if (element.Kind == "button") {
            EXPECT_THAT(element.Name,
                        testing::AnyOf("btnRider", "btnHome", "btnShop", "btnMiss", "btnTrial", "btnPlayerScoreLadder",
                                       "btnScoreLadder", "btnDailyAdRewards", "btnSettingsMenu"))
                << "only the buttons of screens the game has";
        }
        EXPECT_THAT(element.Text, Not(testing::AnyOf("null", HasSubstr("Missing key")))) << element.Name;
    }
    EXPECT_THAT(game.Errors(), testing::IsEmpty());
}

TEST(Home, TheBackActionLeadsFromATabHomeAndStaysThere) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play game(saves);
    game.ReachHome();
    const struct {
        // Null stands for home itself, where nothing is pressed first and the back action must
        // change nothing. Every case ends at home, and the next one starts from there.
        const char* tab;
        const char* screen;
    } cases[] = {{"btnShop", "ScreenShop"}, {"btnRider", "ScreenRiderSelection"}, {nullptr, "ScreenMain"}};
    for (const auto& [tab, screen] : cases) {
        if (tab) {
            game.Press(tab);
        }
        game.Reach(screen);
        game.Step(60);
        game.Key("Escape");
        game.Step(60);
        EXPECT_TRUE(game.Shows("ScreenMain")) << screen;
        EXPECT_TRUE(game.Shows("ScreenMainNavigation")) << screen;
        // For the null case the screen is ScreenMain, which has to stay, so its absence is checked
        // for the tabs alone.
        if (tab) {
            EXPECT_FALSE(game.Shows(screen));
        }
    }
    EXPECT_THAT(game.Errors(), testing::IsEmpty());
}

TEST(Home, AScreenThatFailsToLoadIsLoggedAndTheGameCanStillBePlayed) {
    SaveFolder saves;
    saves.WriteVeteran();
    // A lone opening brace is not valid JSON, so this template cannot be parsed. The run is
    // started all the same, to show that the loss of one screen does not block play.
    Play game(saves, [](startup::Game&) { PerGame<Assets>().Files.Add("ui/screens/MainTop.template.json", "{"); });
    game.StartRun();
    EXPECT_THAT(game.Errors(), Contains(testing::StartsWith("failed load: ui/screens/MainTop -> View(main_top)")));
}

// The template stays valid JSON and lacks one bound field, unlike the unreadable one above. The
// error must name both the screen and the field.
TEST(Home, AScreenWhoseTemplateLeavesOutAFieldThatItBindsIsOneErrorAndStaysClosed) {
    const struct {
        std::string screen, field, shown;
    } cases[] = {
        {"Main", "highscore", "ScreenMain"},
        {"MainNavigation", "btnShop", "ScreenMainNavigation"},
    };
    for (const auto& [screen, field, shown] : cases) {
        SaveFolder saves;
        saves.WriteVeteran();
        const std::string name = "ui/screens/" + screen + ".template.json";
        // Cuts the key, its string value and a following comma out of the packaged template:
        // {"highscore":"a","x":"b"} becomes {"x":"b"}. The pattern allows no space around the
        // colon. If it matched nothing, the template would stay whole and the expected error would
        // not come.
        const std::string cooked = std::regex_replace(ReadFile(BinFolder() / "package/content" / name),
                                                      std::regex("\"" + field + "\":\"[^\"]*\",?"), "");
        Play game(saves, [&](startup::Game&) { PerGame<Assets>().Files.Add(name, cooked); });
        // Frames are counted here instead of waiting for home, because in the first case
        // ScreenMain is the very screen that must not open. The key press in between shows that
        // going on adds no second error.
        game.Step(240);
        game.Key("Space");
        game.Step(240);
        // ElementsAre asks for exactly one error, so a follow-up error from the half-built screen
        // would fail the test as well.
        EXPECT_THAT(game.Errors(), testing::ElementsAre(testing::AllOf(HasSubstr("ui/screens/" + screen),
                                                                       HasSubstr(field + ": missing"))));
        EXPECT_FALSE(game.Shows(shown)) << screen;
    }
}

/// The top bar's level badge and wallet, as shown now.
std::pair<bool, bool> TopBarPieces(Play& game) {
    // Throws when there is no top bar, so a missing bar does not pass for one with both pieces
    // hidden.
    EcsWorld& menus = game.Systems().Worlds.ByName("ui");
    const SceneObject& bar = menus.FirstComponentOrThrow<ui::UIScreenInstance<ui::ScreenMainTop>>().Screen->Object();
    // The level badge comes first and the wallet second. The expected pairs in the tests below
    // rely on that order.
    return {bar.Find("Experience")->ActiveInHierarchy(), bar.Find("Coins")->ActiveInHierarchy()};
}

// Enters the trial through the game mode service, not through the menus, and then walks back over
// the three screens that lead to it. It returns void because ASSERT macros need that, and a failed
// one ends this helper but not its caller.
void PlayATrialRun(Play& game) {
    trials::ITrialsService& service = game.Game().Entry().Container().Get<trials::ITrialsService>();
    // Kept in a local because the iterator found next points into it and is used until the mode is
    // entered.
    const std::vector<trials::Trial> held = service.GetTrials();
    const auto intro = std::ranges::find(held, DataTags::Trials::BR_Trial_Intro, &trials::Trial::TypeTag);
    ASSERT_NE(intro, held.end());
    Assets& assets = PerGame<Assets>();
    game.Game().Entry().Container().Get<run::IGameModeService>().EnterFiniteGameMode(
        {profile::ProfileDefaults::Rider, assets.Load<economy::ThemeStackConfig>(intro->Theme.Address),
         assets.Load<run::SchedulerChunksetSequentialConfig>(intro->Chunkset.Address), intro->Id,
         intro->NameIdentifier});
    game.Reach("Run");
    // 60 * 90 is 5,400 frames, or 90 seconds at 60 frames a second, for the trial to finish
    // without any input from here.
    ASSERT_TRUE(game.Until([&] { return game.State() == run::GameState::RunOver; }, 60 * 90));
    game.Press("continueButton");
    game.Reach("Home", 1200);
    // Home opens the trial's ladder over its list, over home itself.
    game.Reach("ScreenTrialLadder");
    game.Step(30);
    EXPECT_EQ(TopBarPieces(game), std::pair(true, true)) << "on the trial's ladder";
    // Closing the ladder uncovers the list of trials, and from there the next press opens the
    // choice of rider. The bar is checked on each, as each one could hide a piece and not bring it
    // back.
    game.Press("closeButton");
    game.Step(30);
    EXPECT_EQ(TopBarPieces(game), std::pair(true, true)) << "on the trials";
    game.Press("button");
    game.Reach("ScreenTrialRiderSelection");
    game.Step(30);
    EXPECT_EQ(TopBarPieces(game), std::pair(true, true)) << "on the trial's riders";
    game.Press("cancelButton");
    game.Step(30);
}

void PlayARun(Play& game) {
    game.StartRun();
    // Nobody steers, so the run ends by itself and the revive screen comes up within 3,600 frames.
    // The press after it goes on without a revive.
    game.Reach("ScreenRevive", 3600);
    game.Press("tapToContinue");
    game.Reach("RunOver");
    game.Step(10);
    // Leaves the results by pushing the state change itself instead of pressing a button, so this
    // does not depend on what the results screen offers.
    game.Shared().Events.Push(run::StateChangeEvent{run::GameState::Transition});
    game.Reach("Home", 1200);
    game.Step(60);
}

// Each screen shows the level badge unless it shows the level itself, and the wallet unless the shop shows its own.
TEST(TopBar, EveryScreenShowsItsPiecesWhateverWasOpenBefore) {
    // Three beginnings times five screens give fifteen checks. Each screen is also reached from
    // the one before it in the table, so the wallet hidden in the shop must be back on the
    // missions, and the badge must go again at home.
    const struct {
        std::string_view before;
        std::function<void(Play&)> play;
    } befores[] = {
        {"a run", PlayARun},
        {"a trial run", PlayATrialRun},
        {"the shop", [](Play& game) { game.Press("btnShop"), game.Reach("ScreenShop"), game.Step(30); }},
    };
    const struct {
        // The pieces are in the order of TopBarPieces: badge, then wallet. The shop's {true,
        // false} thus means a badge and no wallet in the bar.
        std::string_view tab, screen;
        std::pair<bool, bool> pieces;
    } screens[] = {
        {"btnTrial", "ScreenTrials", {true, true}}, {"btnRider", "ScreenRiderSelection", {true, true}},
        {"btnShop", "ScreenShop", {true, false}},   {"btnMiss", "ScreenMissions", {true, true}},
        {"btnHome", "ScreenMain", {false, true}},
    };
    for (const auto& [before, play] : befores) {
        SCOPED_TRACE(before);
        const SaveFolder saves;
        saves.WriteVeteran([](profile::Profile& veteran) { veteran.Level = 4; });
        Play game(Play::Online(saves));
        game.ReachHome();
        play(game);
        for (const auto& [tab, screen, pieces] : screens) {
            game.Press(tab);
            game.Reach(screen);
            game.Step(30);
            EXPECT_EQ(TopBarPieces(game), pieces) << screen;
        }
        EXPECT_THAT(game.Errors(), testing::IsEmpty());
    }
}

TEST(Home, ItsLevelBarSpacesItsCountAndTheTopBarElsewhereDoesNot) {
    SaveFolder saves;
    // Seven points are short of the 60 that the first level takes, so no level-up screen comes
    // between the start and home.
    saves.WriteVeteran([](profile::Profile& profile) { profile.XP = 7; });
    Play game(saves);
    game.ReachHome();
    EXPECT_EQ(game.Text("progressionLabel"), "7 / 60");
    game.Press("btnShop");
    game.Step(60);
    // A different label from the one above: progressLabel belongs to the top bar, progressionLabel
    // to home.
    EXPECT_EQ(game.Text("progressLabel"), "7/60");
}

// Runs six games, three screen sizes by two amounts. The short amount has to fit at full size,
// while the long one may shrink as long as coins and keys shrink alike.
TEST(Home, TheWalletShowsCoinsAndKeysAtOneSize) {
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 2400), glm::ivec2(768, 1024)}) {
        for (const int amount : {12'345, 1'234'567}) {
            SaveFolder saves;
            saves.WriteVeteran([amount](profile::Profile& veteran) {
                veteran.Wallet = {{{DataTags::Currencies::Coin, amount}, {DataTags::Currencies::Key, amount}}};
            });
            // The size has to be set in the options before the game is constructed from them.
            drive::DriverOptions options = Play::Options(saves);
            options.Size = size;
            Play game(options);
            game.ReachHome();
            game.Press("btnShop");
            game.Step(60);
            EcsWorld& menus = game.Systems().Worlds.ByName("ui");
            const SceneObject& bar =
                menus.FirstComponentOrThrow<ui::UIScreenInstance<ui::ScreenMainTop>>().Screen->Object();
            const SceneObject& shop =
                menus.FirstComponentOrThrow<ui::UIScreenInstance<ui::shop::ScreenShop>>().Screen->Object();
            // The top bar's pills, and the shop's own beneath them.
            for (const SceneObject* wallet : {&bar, &shop}) {
                const auto amountOf = [&](std::string_view pill) { return wallet->Find(pill)->GetComponent<Label>(); };
                const Ref<Label> coins = amountOf("Coins/Amount");
                const Ref<Label> keys = amountOf("Keys/Amount");
                const std::string where = fmt::format("{} in {} at {}x{}", amount, wallet->Name(), size.x, size.y);
                // Fitted sizes can be compared only for equal texts, so a difference here ends the
                // test before the sizes are looked at.
                ASSERT_EQ(keys->Text(), coins->Text()) << where;
                EXPECT_FLOAT_EQ(keys->FittedSize(), coins->FittedSize()) << where;
                // 12,345 must stand at the label's own size. Without this check, two labels shrunk
                // alike for no reason would pass.
                if (amount < 100'000) {
                    EXPECT_FLOAT_EQ(coins->FittedSize(), coins->Size) << where << ": not shrunk to match";
                }
            }
            const std::string where = fmt::format("{} at {}x{}", amount, size.x, size.y);
            // The pills stay clear of the level bar to their left and of the screen's edge.
            const auto across = [&](std::string_view name) { return UIRect::Of(*bar.Find(name)).ScreenBounds(); };
            // The left edge of the coins must lie to the right of the badge's right edge. Both are
            // screen bounds, the same measure that the screen's width is compared with below.
            EXPECT_GT(across("Coins").Min.x, across("Experience").Max.x) << where;
            EXPECT_LT(across("Keys").Max.x, static_cast<float>(size.x)) << where;
        }
    }
}

TEST(Home, ItsLevelBarsShowTheNewLevelOnlyOnceTheLevelUpScreenTakesIt) {
    SaveFolder saves;
    // One point past the first level's 60: 61 - 60 leaves 1 point of the 100 that the second level
    // takes, which gives the "1 / 100" expected later.
    saves.WriteVeteran([](profile::Profile& profile) { profile.XP = 61; });
    Play game(saves);
    game.Reach("ScreenLevelUp");
    game.Step(2);
    // Before the animation takes the level, every bar stands full at the level before it.
    for (const VisibleElement& element : game.Elements()) {
        if (element.Name == "progressionLabel") {
            // The profile already holds 61 points, yet a bar has to stop at 60 and may show
            // neither 61 nor the next level's 1.
            EXPECT_EQ(element.Text, "60 / 60") << "a bar counted past its end or into the next level";
        } else if (element.Name == "levelLabel") {
            EXPECT_EQ(element.Text, "1") << "the new level showed before the level-up screen told it";
        }
    }
    // The continue button is offered once the animation has taken the level, so its appearance
    // marks the moment when the new values may be read.
    game.Until([&] { return game.Offers("button"); }, 600);
    // Home's bar comes first, the level-up screen's second, which has taken the level.
    std::vector<std::string> bars, levels;
    for (const VisibleElement& element : game.Elements()) {
        if (element.Name == "progressionLabel") {
            bars.push_back(element.Text);
        } else if (element.Name == "levelLabel") {
            levels.push_back(element.Text);
        }
    }
    // Both bars are listed because home stays visible beneath the level-up screen. Index 1 is the
    // upper one, and home's own is read only after it is uncovered.
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[1], "1 / 100");
    EXPECT_EQ(levels[1], "2");
    // Home, uncovered, reads the new level's first point too.
    game.Press("button");
    game.Reach("ScreenPlayerLadder");
    game.Press("close");
    game.Until([&] { return !game.Shows("ScreenPlayerLadder"); }, 300);
    game.Step(30);
    EXPECT_EQ(game.Text("progressionLabel"), "1 / 100");
    EXPECT_EQ(game.Text("levelLabel"), "2");
}

TEST(Home, LeavingTheLevelUpScreenEarlyLosesNoLevel) {
    SaveFolder saves;
    // 500 points go well past the first level's 60, so continue is pressed while further levels
    // may still be waiting.
    saves.WriteVeteran([](profile::Profile& profile) { profile.XP = 500; });
    Play game(saves);
    game.Reach("ScreenLevelUp");
    game.Until([&] { return !game.Shows("ScreenTransition"); }, 600);
    // Each continue opens the player ladder, and the next level-up waits until it is closed.
    for (int presses = 0; presses < 20 && game.Shows("ScreenLevelUp"); ++presses) {
        game.Press("button");
        game.Step(90);
        // The ladder lies over the place where the next level-up appears, so it has to be closed
        // before the loop can see whether there is another.
        if (game.Shows("ScreenPlayerLadder")) {
            game.Press("close");
            game.Step(90);
        }
    }

    EXPECT_FALSE(game.Shows("ScreenLevelUp"));
    EXPECT_GE(saves.ReadProfile().Level, 2);
    EXPECT_THAT(game.Errors(), testing::IsEmpty());
}

TEST(Home, TheBackActionContinuesFromTheLevelUpScreenOnceItsContinueShows) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& profile) { profile.XP = 61; });
    // Read before the game starts, so that the last check counts the levels gained from the save's
    // own value and not from an assumed one.
    const int level = saves.ReadProfile().Level;
    Play game(saves);
    game.Reach("ScreenLevelUp");
    game.Until([&] { return !game.Shows("ScreenTransition"); }, 600);
    // Before the level is taken there is nothing to press, as for a tap.
    game.Key("Escape");
    // Ten frames are enough for a wrongly accepted key press to show. This first press must
    // neither close the screen nor take the level.
    game.Step(10);
    EXPECT_TRUE(game.Shows("ScreenLevelUp"));

    game.Until([&] { return game.Offers("button"); }, 600);
    game.Key("Escape");
    game.Reach("ScreenPlayerLadder", 120);
    EXPECT_FALSE(game.Shows("ScreenLevelUp"));
    // The key was pressed twice, but the save has gone up by one level. The first press therefore
    // counted for nothing, and the second did not take the level again.
    EXPECT_EQ(saves.ReadProfile().Level, level + 1) << "one level, taken once";
    EXPECT_THAT(game.Errors(), testing::IsEmpty());
}

} // namespace
} // namespace kestrel
