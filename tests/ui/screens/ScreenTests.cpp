/*
 * Runs the menu's screens end to end: a test prepares profile, levels or events, opens a screen or
 * starts the systems, steps frames, taps controls by name and reads back the visible texts. Some
 * tests start the whole menu through _systems.Init and others open a single screen from its
 * template with Open. Prompts and wipes return tasks, and a test checks both whether a task has
 * ended and how. State set before Init is what the systems start from, so the order of setup, Init
 * and Frames matters.
 */
#include "economy/unlocks/UnlockService.h"
#include "run/flow/GameIntent.h"
#include "run/flow/RunEvents.h"
#include "run/player/MovementComponents.h"
#include "ui/library/UIInteractionStrategies.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/DownloadContentStrings.h"
#include "ui/screens/ScreenDialogue.h"
#include "ui/screens/WaitingScreens.h"
#include "ui/screens/home/HomeSystems.h"
#include "ui/screens/home/ScreenLevelUp.h"
#include "ui/screens/startup/ConsentScreens.h"
#include "ui/support/MenuFixture.h"

#include "engine/base/Application.h"

namespace kestrel::ui {
namespace {

using testing::Contains;
using testing::IsSupersetOf;
using testing::Not;
using Type = ScreenDialogue::DialogueType;
namespace Screens = DataTags::Screens;

// Frames granted to a screen to finish opening before its texts are read or its controls tapped.
constexpr int Settled = 60;

TEST_F(Menus, ATapStartsOneRunAndOnlyOnceTheRunIsReady) {
    _world->Add<run::Player>(_world->NewEntity());
    run::GameIntent& intent = _world->Add<run::GameIntent>(_world->NewEntity());
    _systems.Init();
    Frames(Settled);
    EXPECT_TRUE(_menu.IsHidden(Screens::MainTop)) << "a new player sees the home screen alone";
    EXPECT_TRUE(Control("btnSettingsMenu")) << "it leads to the settings";

    Tap("tapToStartTouchable");
    // The tap above came before these flags were set and is not remembered: the next frame raises
    // no event although the flags are now true.
    intent.State = {true, true, true};
    Frames();
    EXPECT_EQ(_shared->Events.All<run::StateChangeEvent>().Count(), 0);

    Tap("tapToStartTouchable");
    // A second tap right after the first adds no event, so a double tap cannot start two runs.
    Tap("tapToStartTouchable");
    EXPECT_EQ(_shared->Events.All<run::StateChangeEvent>().Count(), 1);
}

TEST_F(Menus, EveryPendingLevelIsTakenOnOneShowingOfTheLevelUpScreen) {
    Profile().ProgressionProfile().SetRuns(1);
    Profile().ProgressionProfile().SetCurrentCharacterHighscore(1234567);
    // The first three levels cost 100, 200 and 300, which uses 600 of these 650 points. That
    // leaves 50 towards the fourth level's 400, hence index 3, the shown level "4" and "50 / 400"
    // below.
    Levels().SetXp(100 + 200 + 300 + 50);
    _systems.Init();
    Frames(5);
    ASSERT_TRUE(_menu.IsShowing(Screens::LevelUp));
    // The screen is already up while no level has been taken yet; the levels follow during the
    // frames below.
    EXPECT_EQ(Levels().LevelIndex(), 0);

    Frames(300);
    EXPECT_EQ(Levels().LevelIndex(), 3);
    Tap("button");
    Frames(5);
    EXPECT_TRUE(_menu.IsHidden(Screens::LevelUp));
    EXPECT_THAT(Texts(), IsSupersetOf({"4", "50 / 400", "1,234,567"}));
    // An absent control becomes an empty element here, so the comparison fails with a readable
    // message instead of an access to an empty optional.
    EXPECT_EQ(Control("progressionLabel").value_or(VisibleElement{}).Text, "50 / 400");
    EXPECT_FALSE(Control("progressLabel")) << "the top bar leaves the level to the home screen";
}

TEST_F(Menus, AScreenHasItsServicesBeforeItWakesAndItsTemplatesPatternHasNone) {
    // Enough for one level of 100 with 50 left over, so one callback raises the index from 0 to 1.
    Levels().SetXp(150);
    const Ref<ScreenLevelUp> screen = Open<ScreenLevelUp>("ui/screens/LevelUp");
    // The screen is still inactive, so the callback's success shows that the services arrived
    // before activation.
    ASSERT_FALSE(screen->Active());
    screen->AnimationCallbackOnLevelUp();
    EXPECT_EQ(Levels().LevelIndex(), 1);

    auto& pattern = *LoadTemplate("ui/screens/LevelUp")->GetComponent<ScreenLevelUp>();
    EXPECT_THAT([&] { pattern.AnimationCallbackOnLevelUp(); },
                testing::ThrowsMessage<MissingServicesException>(testing::HasSubstr("IPlayerLevelService")));
    // The failed call on the template's own component left the level as it was.
    EXPECT_EQ(Levels().LevelIndex(), 1);
}

TEST_F(Menus, TheScoreLadderOpensOnlyForAStepThatWasPassedForTheFirstTime) {
    // The game has no ladder screen, so another takes its place in the layout.
    const Entity ladder = *_menu.Load(Screens::Spinner)->Unpack();
    auto& screens = _ui->FirstComponentOrThrow<UILayout>().Screens;
    screens.emplace_back(Screens::ScoreLadder, _ui->Pack(ladder));
    RiderLadder steps;
    for (const int score : {500, 2000, 8000}) {
        steps.RiderLadderSteps.push_back({.Score = score});
    }
    // Held by shared pointer so that the loop can change the unlocks after the system has been
    // built with them.
    const auto unlocks = std::make_shared<economy::UnlocksCollectionConfig>();
    EcsSystems home(*_world, _shared);
    home.Add(std::make_shared<UIShowLadderOnNewHighscoreSystem>(std::vector{steps}, unlocks)).Inject();

    using enum run::GameMode;
    // The steps are 500, 2000 and 8000. Going from 1000 to 2000 meets the middle step exactly and
    // opens the ladder. From 2000 to 7999 that step was met before and the next is one point away.
    // The last two runs do pass 2000, but one lacks the unlock and the other is in another mode.
    const struct {
        run::GameMode mode;
        int best, score;
        bool unlocked, opens;
    } runs[] = {{InfiniteRun, 1000, 2000, true, true},
                {InfiniteRun, 2000, 7999, true, false},
                {InfiniteRun, 1000, 5000, false, false},
                {TrialRun, 1000, 5000, true, false}};
    for (const auto& [mode, best, score, unlocked, opens] : runs) {
        unlocks->UnlockEntries = {{unlocked ? DataTags::UnlockEntries::CharacterLadder : DataTag::None, {}}};
        _shared->Run = {.GameMode = mode, .LastMaxScore = best, .Score = score};
        home.Init();
        Frames(2);
        EXPECT_EQ(_menu.IsShowing(Screens::ScoreLadder), opens) << best << " to " << score;
        // Hidden again so that a ladder opened by one run cannot be mistaken for the result of the
        // next.
        _menu.Hide(Screens::ScoreLadder);
        Frames();
    }
}

TEST_F(Menus, AScenarioCanShowAndDropTheSameScreenAgainAndAgain) {
    const auto showHome = UIInteractionStrategyHelper::GetInteractWithUIStrategy(StepType::ShowMainMenu);
    // The second round shows that a terminated strategy can be initialized and executed again.
    for (int round = 0; round < 2; ++round) {
        showHome->InitializeStrategy();
        showHome->Execute();
        Frames(2);
        EXPECT_TRUE(_menu.IsShowing(Screens::Main));
        showHome->TerminateStrategy();
        Frames(2);
        // No screen instance may remain at all, which is stricter than the screen being hidden.
        EXPECT_TRUE(_ui->Filter<UIScreenInstance<>>().Empty());
    }
}

TEST_F(Menus, ADialogueOfALayoutClosesThroughIt) {
    const auto context = std::make_shared<ScreenDialogue::Context>();
    context->TitleLocalizedKey = "ui.screen_popup_offline.server_offline_title";
    // A key without a text is shown as a visible message rather than as a blank.
    context->BodyLocalizedKey = "no.such.key";
    _menu.Show(Screens::OfflinePopup, context);
    Frames(Settled);
    EXPECT_THAT(Texts(), IsSupersetOf({"You're offline", "Missing key: no.such.key", "Continue"}));
    EXPECT_FALSE(Control("buttonCancel"));

    Tap("buttonContinue");
    EXPECT_TRUE(_menu.IsHidden(Screens::OfflinePopup));
}

TEST_F(Menus, ASecondPromptCancelsTheFirstAndTheAnswerUnloadsTheDialogue) {
    const auto dialogue = Open<ScreenDialogue>("ui/screens/Dialogue");
    const Task<bool> first = dialogue->PromptWithPreLocalizedText(Type::OkCancel, "Sure?", "Title", "Yes");
    const Task<bool> second = dialogue->PromptWithPreLocalizedText(Type::OkCancel, "");
    Frames(Settled);
    // The replaced prompt ends as canceled, which its caller can tell from the false that a
    // refusal gives.
    EXPECT_TRUE(first.IsCanceled());
    EXPECT_THAT(Texts(), IsSupersetOf({"Sure?", "Title", "Yes"}));

    Tap("buttonCancel");
    EXPECT_FALSE(second.Result());
    // The reference turns false once the answer has unloaded the dialogue.
    EXPECT_FALSE(dialogue);
}

TEST_F(Menus, DataIsDeletedOnlyWithTheBoxTicked) {
    const Task<bool> answer = Open<ScreenDeleteData>("ui/screens/DeleteData")->Prompt(Type::OkCancel, "");
    Frames(Settled);
    Tap("buttonContinue");
    // Without the tick the button leaves the prompt pending; it does not answer false.
    EXPECT_FALSE(answer.IsDone());
    Tap("toggle");
    Tap("buttonContinue");
    EXPECT_TRUE(answer.Result());
}

TEST_F(Menus, TheWipeEndsThroughItsClipsAndANewOneCutsTheOldShort) {
    const auto wipe = Open<ScreenTransition>("ui/screens/Transition", Views::Transition);
    const Vec2 middle = Vec2(PerGame<Application>().ScreenSize) / 2.0f;
    const Task<bool> cutShort = wipe->BeginWipeOut();
    const Task<bool> in = wipe->BeginWipeIn();
    // Starting the wipe in completes the wipe out at once, with false and before another frame is
    // stepped.
    EXPECT_FALSE(cutShort.Result());
    Frames(Settled);
    EXPECT_TRUE(in.Result());
    EXPECT_TRUE(PerGame<CanvasSystem>().HitTest(middle)) << "it swallows touches";

    const Task<bool> out = wipe->BeginWipeOut();
    EXPECT_TRUE(wipe->IsShown());
    Frames(Settled);
    EXPECT_TRUE(out.Result());
    EXPECT_FALSE(wipe->IsShown());
    EXPECT_FALSE(PerGame<CanvasSystem>().HitTest(middle));
}

TEST_F(Menus, TheAgeCannotBeConfirmedUntilItIsSet) {
    const auto screen = Open<ScreenConsentAge>("ui/screens/ConsentAge");
    const Task<int> age = screen->PromptForAge();
    Frames(Settled);
    Tap("buttonConfirm");
    EXPECT_THAT(Texts(), Contains("--"));
    EXPECT_FALSE(age.IsDone());

    // An age above the top is held at 65: 70 reads as "65+" and the task yields 65.
    screen->UpdateAge(70);
    EXPECT_THAT(Texts(), Contains("65+"));
    Tap("buttonConfirm");
    EXPECT_EQ(age.Result(), 65);
}

TEST_F(Menus, TheNoticesLinksOpenTheEnvironmentsPages) {
    // A set, because many of the clicks below may land on the same link.
    std::set<std::string> opened;
    PerGame<Application>().OpenUrl = [&](const std::string& url) { opened.insert(url); };
    const net::MetaEnvironment environment;
    const auto screen = Open<ScreenConsentData>("ui/screens/ConsentData");
    screen->PromptForConfirm(environment).Forget();
    Frames(Settled);

    const auto text = screen->Object().GetComponentInChildren<UILabelLink>();
    const Box2 bounds = UIRect::Of(text->Object()).ScreenBounds();
    // Clicks a grid of 20 by 20 points over the text, so the test need not know where the links
    // lie. Step 45, for example, is column 5 of row 2, at 0.25 across and 0.1 along the other
    // axis.
    for (int step = 0; step < 400; ++step) {
        text->OnPointerClick({.Position = bounds.At(Vec2(step % 20, step / 20) / 20.0f)});
    }
    EXPECT_THAT(opened, testing::UnorderedElementsAre(environment.TermsOfServiceURL.ToString(),
                                                      environment.PrivacyPolicyURL.ToString()));
}

TEST_F(Menus, EnglishHasATextForEveryKeyThatAScreenNamesBesideItself) {
    for (const std::string_view key : DownloadContentStrings::All) {
        EXPECT_THAT(Localization::GetString(key), Not(testing::StartsWith("Missing key"))) << key;
    }
}

} // namespace
} // namespace kestrel::ui
