/*
 * Plays real runs frame by frame against the pause and run-over screens, and checks that neither
 * loses, invents or delays anything the player is owed. A test writes a veteran's save before it
 * builds the game on it, lays a small track, then steps, presses keys or drops the window's focus.
 * Results are read from the shared run data, the world's components, the labels on screen and, in
 * places, the profile on disk. Where one exact frame matters, the same run is played twice: once
 * to learn the frame's number, then again to act on it, which relies on both runs going alike.
 */
#include "engine/assets/Assets.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Strings.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/controls/Controls.h"
#include "gamedata/DataTags.h"
#include "play/support/FixtureRun.h"
#include "profile/level/PlayerLevelService.h"
#include "run/audio/AudioSystem.h"
#include "run/flow/RunEvents.h"
#include "run/pickups/PowerUpComponents.h"
#include "run/score/ScoreComponents.h"
#include "ui/library/UIRoot.h"

namespace kestrel::run {
namespace {

using testing::IsEmpty;

// Finds the button by its place in the canvas and not by what the player is offered, so a test can
// click it at moments when the screen would not let a player reach it. The path must name an
// object that holds a Button.
Button& ButtonNamed(std::string_view path) {
    return *ui::UIRoot::Canvas().Find(path)->GetComponent<Button>();
}

// Brackets the countdown between two checks: after 170 steps the rider must not have moved at all,
// and within 20 more he must have. The other tests that step 200 frames after a resume count on
// this bound of 190.
TEST(PauseScreen, HoldsTheRunUntilItsCountdownHasRunOut) {
    SaveFolder saves;
    saves.WriteVeteran();
    FixtureRun play(saves, {});
    play.Press("pause");
    play.Press("resumeGame");
    const float held = play.Rider()->Z;
    play.Step(170);
    EXPECT_EQ(play.Rider()->Z, held);
    // The card's buttons are gone while the run is still held, so the countdown cannot be cut
    // short by giving up.
    EXPECT_FALSE(play.Offers("finishGame"));
    play.Step(20);
    EXPECT_GT(play.Rider()->Z, held);
    EXPECT_FALSE(play.Shows("ScreenPause"));
    EXPECT_THAT(play.Errors(), IsEmpty());
}

TEST(PauseScreen, TheBackActionPausesTheRunAndThenResumesIt) {
    SaveFolder saves;
    saves.WriteVeteran();
    FixtureRun play(saves, {});
    play.Key("Escape");
    play.Step(30);
    ASSERT_TRUE(play.Offers("resumeGame"));
    // Taken while paused, so that any gain after the second key can come only from the resumed
    // run.
    const float held = play.Rider()->Z;
    play.Key("Escape");
    play.Step(200);
    EXPECT_GT(play.Rider()->Z, held);
    EXPECT_FALSE(play.Shows("ScreenPause"));
    EXPECT_THAT(play.Errors(), IsEmpty());
}

// Plays the run once to find the frame in which the coin is taken, then again with the back key in
// that frame, and compares the display, the shared data and the save.
TEST(PauseScreen, AskedForInTheFrameOfACoinKeepsForTheNextStartWhatTheDisplayShows) {
    const FixtureTrack track{{{"Pickup", R"("z": 20)"}}};
    const auto counted = [](FixtureRun& play) { return play.World().FirstComponentOrThrow<RunStatsComponent>().Coins; };
    std::int64_t taken = 0; ///< The frame that takes the coin.
    {
        SaveFolder saves;
        saves.WriteVeteran();
        FixtureRun play(saves, track);
        ASSERT_TRUE(play.Until([&] { return counted(play) > 0; }, 600));
        taken = play.Status().Frame;
    }
    // The same run again, with the back action in that very frame.
    SaveFolder saves;
    saves.WriteVeteran();
    FixtureRun play(saves, track);
    // Stops one frame short of the coin. If it was taken at frame 100 and this game stands at
    // frame 10, 89 steps lead to frame 99, and the key falls into the next one. The zero count
    // below proves that the coin is still to come.
    play.Step(static_cast<int>(taken - play.Status().Frame - 1));
    ASSERT_EQ(counted(play), 0);
    play.Key("Escape");
    play.Step(30);
    ASSERT_TRUE(play.Offers("resumeGame"));
    ASSERT_EQ(counted(play), 1) << "the frame took the coin";
    EXPECT_EQ(play.Shared().Run.Coins, 1);
    EXPECT_EQ(play.Text("coinText"), "1");
    // Read from the disk while the game still runs, so it is the pause that must have written the
    // coin, not an orderly exit.
    EXPECT_EQ(saves.ReadProfile().IncompleteRun.Coins, 1) << "a kill now credits what the display shows";
    EXPECT_THAT(play.Errors(), IsEmpty());
}

TEST(PauseScreen, LosingFocusDuringTheCountdownStopsIt) {
    SaveFolder saves;
    saves.WriteVeteran();
    FixtureRun play(saves, {});
    play.Focus(false);
    play.Focus(true);
    play.Step(30);
    play.Key("Space");
    play.Step(60);
    // With the resume button gone, the countdown is known to be running when the focus is lost for
    // the second time.
    ASSERT_FALSE(play.Offers("resumeGame"));
    play.Focus(false);
    // Longer than a whole countdown, so one that had merely gone on would have released the run by
    // now.
    play.Step(300);
    EXPECT_TRUE(play.Shared().Time.Paused);
    EXPECT_TRUE(play.Offers("resumeGame"));
}

TEST(PauseScreen, TheCardKeepsUpWithPointsThatLandWhileTheWindowIsAway) {
    SaveFolder saves;
    saves.WriteVeteran();
    FixtureRun play(saves, {{{"Pickup", R"("tag": "PickupCoinDoubler", "z": 28)"}}});
    // Waits until the doubler's points are on their way but not yet counted, which is the only
    // time at which a pause can overtake them.
    ASSERT_TRUE(play.Until([&] { return !play.World().Filter<ScoreFeedbackComponent>().Empty(); }, 600));
    const int atPause = play.Shared().Run.Score;
    play.Focus(false);
    play.Step(120);
    // Read after the steps, since the score still rises while the window is away. The pause card
    // and the run's own display must both show this later figure.
    const std::string landed = std::to_string(play.Shared().Run.Score);
    ASSERT_GT(play.Shared().Run.Score, atPause);
    EXPECT_EQ(play.Text("currentScoreText"), landed);
    EXPECT_EQ(play.Text("scoreText"), landed);
}

TEST(PauseScreen, ATapOnResumeThatComesBeforeTheFocusNoticeIsKept) {
    SaveFolder saves;
    saves.WriteVeteran();
    FixtureRun play(saves, {});
    play.Step(60);
    play.Focus(false);
    play.Step(60);
    const std::optional<VisibleElement> resume = play.Find("resumeGame");
    ASSERT_TRUE(resume);
    // The tap arrives while the game still believes that its window is away; the notice that
    // follows must not undo it.
    play.Tap(resume->Bounds.Center());
    play.Focus(true);
    const float held = play.Rider()->Z;
    play.Step(200);
    EXPECT_GT(play.Rider()->Z, held);
    EXPECT_FALSE(play.Shows("ScreenPause"));
}

TEST(PauseScreen, TheButtonDoesNothingBeforeTheRunProperOrAfterACrash) {
    SaveFolder saves;
    saves.WriteVeteran();
    // A plain Play, because the test has to catch the passage from home to the run, before the run
    // proper.
    Play play(saves);
    play.ReachHome();
    play.Key("Space");
    play.Reach("ScreenRun");
    ASSERT_EQ(play.State(), GameState::HomeToRun);
    ButtonNamed("Display/Pause").Click();
    // Checked without a step in between, so that it judges the click alone.
    EXPECT_TRUE(play.Shared().Events.All<GamePausedEvent>().Empty());

    // Nobody steers, so the rider runs into something by himself; the limit is wide because the
    // track is not laid by the test.
    play.Reach("ScreenRevive", 6000);
    ButtonNamed("Display/Pause").Click();
    // Losing the focus is the other way to a pause, and it too must leave the revive uncovered.
    play.Focus(false);
    play.Step(2);
    EXPECT_FALSE(play.Shows("ScreenPause"));
}

// A pause asked for just before the crash may come up as the rider falls, or in the frame of the crash; it used to hide
// the revive that followed, or leave the time stopped under it, and the run stood still for good. One that came up in
// time is resumed, and the crash follows. Either way the revive comes, a key takes the run on, and the effects that
// the pause silenced are heard again, with the music at its full level.
TEST(PauseScreen, APauseAskedForAsTheRiderFallsGivesWayToTheRevive) {
    const FixtureTrack track{{TrackPiece::Train(40)}};
    std::int64_t crash = 0;
    {
        SaveFolder saves;
        saves.WriteVeteran();
        FixtureRun play(saves, track);
        ASSERT_TRUE(play.Until([&] { return play.Held<Dying>() != nullptr; }, 600));
        // The first frame in which the rider is seen dying; the passes below count back from it.
        crash = play.Status().Frame;
    }
    const struct {
        std::string_view Name;
        std::function<void(Play&)> Pause;
    } ways[] = {
        {"the back key", [](Play& play) { play.Key("Escape"); }},
        {"the button", [](Play&) { ButtonNamed("Display/Pause").Click(); }},
        {"the focus", [](Play& play) { play.Focus(false); }},
    };
    for (const auto& [name, pause] : ways) {
        // Each way is tried from three frames before the crash up to the crash itself, in a new
        // game each time: with a crash at frame 200, the pause is asked for at 197, 198, 199 and
        // 200.
        for (int early = 0; early <= 3; ++early) {
            SaveFolder saves;
            // Keys to pay for the revive that is pressed below.
            saves.WriteVeteran([](profile::Profile& veteran) { veteran.Wallet = {{{DataTags::Currencies::Key, 3}}}; });
            FixtureRun play(saves, track);
            ASSERT_TRUE(play.Until([&] { return play.Status().Frame >= crash - early; }, 600));
            pause(play);
            play.Step(30);
            play.Focus(true);
            // Only a pause that came up in time offers this; otherwise the revive is already on
            // its way and there is nothing to resume.
            if (play.Offers("resumeGame")) {
                play.Key("Escape");
            }
            const std::string when = fmt::format("{}, {} frames before the crash", name, early);
            // Both halves are needed: a revive that is shown beneath a pause card would still
            // leave the player stuck.
            ASSERT_TRUE(play.Until([&] { return play.Shows("ScreenRevive") && !play.Shows("ScreenPause"); }, 900))
                << when << ": " << ToJson(play.Status()).Text();
            play.Press("reviveWithKeysButton");
            EXPECT_TRUE(play.Until([&] { return !play.Held<Dying>() && !play.Shows("ScreenRevive"); }, 900))
                << when << ": " << ToJson(play.Status()).Text();
            // Long enough for the sound of a resume to end.
            play.Step(120);
            AudioEngine& audio = PerGame<AudioEngine>();
            EXPECT_FALSE(audio.FindBus(AudioGroup::SFX)->Muted) << when;
            EXPECT_EQ(audio.FindBus(AudioGroup::MUSIC)->Volume, 1) << when;
            EXPECT_THAT(play.Errors(), IsEmpty());
        }
    }
}

// The trigger slows the clock, and the run is given up before anything sets it back. The next run
// must start at full speed and not inherit the scale.
TEST(PauseScreen, GivingUpInSlowMotionLeavesTheClockAtFullSpeed) {
    SaveFolder saves;
    saves.WriteVeteran();
    FixtureRun play(saves, {{TrackPiece::Object("Tutorial_TimeScaleTriggerUp", 30)}});
    ASSERT_TRUE(play.Until([&] { return play.Shared().Time.Scale < 1; }, 300));
    play.Focus(false);
    play.Step(2);
    // Raises the button's event directly, two frames after the focus went, without waiting for the
    // card to offer it.
    ButtonNamed("Card/Finish").Clicked.Raise();
    play.Press("continueButton");
    play.StartRun();
    EXPECT_EQ(play.Shared().Time.Scale, 1);
}

// The lesson stops the clock and waits for a swipe up. A swipe made on the pause screen must not
// count as the answer.
TEST(PauseScreen, ASwipeOnItDoesNotEndTheLessonBehindIt) {
    SaveFolder saves;
    saves.WriteVeteran();
    FixtureRun play(saves, {{TrackPiece::Object("Tutorial_TimeScaleTriggerUp", 30)}});
    ASSERT_TRUE(play.Until([&] { return play.Shared().Time.Scale == 0; }, 300));
    play.Press("pause");
    play.Step(5);
    play.Key("Up");
    play.Press("resumeGame");
    // RunsOn waits 420 frames, well past the countdown, so a rider who stays put is held by the
    // lesson and not by the pause. The jump that follows shows that the lesson was still waiting.
    EXPECT_FALSE(play.RunsOn());
    play.Key("Up");
    EXPECT_TRUE(play.Until([&] { return play.Held<Jumping>() != nullptr; }, 10));
}

TEST(PauseScreen, GivingUpAsARewindIsOrderedStillEndsTheRun) {
    SaveFolder saves;
    saves.WriteVeteran();
    FixtureRun play(saves, {{TrackPiece::Object("Tutorial_RewindStart", 10),
                             TrackPiece::Object("Tutorial_Checkpoint", 20), TrackPiece::Train(40)}});
    ASSERT_TRUE(play.Until([&] { return play.Held<ForceRewind>() != nullptr; }, 600));
    play.Focus(false);
    // No step lies between the order to rewind, the loss of focus and giving up, so the end of the
    // run has to win over a rewind that is already ordered.
    ButtonNamed("Card/Finish").Clicked.Raise();
    play.Reach("RunOver");
    EXPECT_THAT(play.Errors(), IsEmpty());
}

TEST(RunOverScreen, ShowsThePointsThatWereStillInFlightAtTheDeath) {
    SaveFolder saves;
    saves.WriteVeteran();
    // The doubler lies at 28 and the train at 30, so the rider dies before the points have landed.
    FixtureRun play(
        Play::Options(saves), {{{"Pickup", R"("tag": "PickupCoinDoubler", "z": 28)"}, TrackPiece::Train(30)}}, [] {
            // Takes over the rest of the revive settings and allows no revives, so the crash leads
            // to the run-over screen without an offer.
            PerGame<Assets>().Files.Add("config/ReviveConfig.json",
                                        R"({"extends": "config/ReviveConfig", "CombinedRevivesAllowed": 0})");
        });
    play.Reach("ScreenRunOver");
    const int atDeath = play.Shared().Run.Score;
    play.Step(240);
    // Exactly the doubler's points arrive after the death: a score of 200 at the crash must end,
    // and be shown, as 250.
    EXPECT_EQ(play.Shared().Run.Score, atDeath + 50);
    EXPECT_TRUE(play.ShowsText(std::to_string(atDeath + 50)));
}

// A sack taken just before a crash bursts into coins, some of which land on the rider once he is down: those are not
// the run's, and the offer, the run-over screen, the high score and the score mission show one figure, which the
// wallet's coins earned.
TEST(RunOverScreen, WhatLandsOnTheRiderWhileHeIsDownNeitherScoresNorPays) {
    SaveFolder saves;
    // The level at which the mainline missions, and with them one for score, open.
    saves.WriteVeteran([](profile::Profile& player) { player.Level = 2; });
    FixtureRun play(saves, {{{"Pickup", R"("tag": "PickupCoinSack", "z": 12)"}, TrackPiece::Train(25)}});
    play.Reach("ScreenRevive", 1200);
    // The figures at the offer are the yardstick; nothing that lands later may change them.
    const int offered = play.Shared().Run.Score;
    const int coins = play.Shared().Run.Coins;
    ASSERT_GT(coins, 0);
    ASSERT_TRUE(play.Until([&] { return play.World().Filter<ExplosionCoinComponent>().Empty(); }, 300))
        << "the sack's last coins have landed";
    EXPECT_TRUE(play.ShowsText(std::to_string(offered)));
    play.Press("tapToContinue");
    play.Reach("RunOver");

    const RunData& run = play.Shared().Run;
    EXPECT_EQ(run.Score, offered);
    EXPECT_EQ(run.Coins, coins);
    EXPECT_EQ(play.Shared().Profile->ProgressionProfile().CurrentCharacterHighscore(), offered);
    EXPECT_EQ(play.Shared().Profile->CurrencyProfile().Coins(), coins);
    // A profile without missions gives an empty map, so the lookup below finds nothing and the
    // test fails there by its assertion.
    const auto missions =
        saves.ReadProfile().MainlineMissions.value_or(OrderedMap<DataTag, profile::MissionProgress>());
    const auto* score = missions.Find(DataTags::GameplayMissions::MM_Score_5000);
    ASSERT_TRUE(score);
    EXPECT_EQ(score->Progress, offered);
    EXPECT_THAT(play.Errors(), IsEmpty());
}

TEST(RunOverScreen, TheWayHomeIsAShortWipeThatDoesNotStopOnTheEmblem) {
    SaveFolder saves;
    saves.WriteVeteran();
    FixtureRun play(Play::Options(saves), {{TrackPiece::Train(30)}}, [] {
        PerGame<Assets>().Files.Add("config/ReviveConfig.json",
                                    R"({"extends": "config/ReviveConfig", "CombinedRevivesAllowed": 0})");
    });
    play.Press("continueButton", 1200);
    ASSERT_TRUE(play.Until([&] { return play.Shows("ScreenTransition"); }, 10));
    float emblem = 0;
    int covered = 0;
    // Stays at -1 until the first frame in which the game is home, and then keeps that frame's
    // number.
    int untilHome = -1;
    for (; covered < 600 && play.Shows("ScreenTransition"); ++covered) {
        if (const Ref<SceneObject> logo = ui::UIRoot::Canvas().Find("Curtain/Emblem")) {
            // Keeps the highest alpha of any frame, so even a brief flash of the emblem is caught.
            emblem = std::max(emblem, logo->GetComponent<CanvasGroup>()->Alpha);
        }
        if (untilHome < 0 && play.State() == GameState::Home) {
            untilHome = covered;
        }
        play.Step();
    }
    EXPECT_EQ(emblem, 0);
    // The limits are in seconds of play. At 60 frames a second, home must come within 18 frames,
    // the wipe must be over in fewer than 72, and at most 21 may follow the arrival.
    EXPECT_LE(untilHome * play.FrameSeconds, 0.3) << untilHome;
    EXPECT_LT(covered * play.FrameSeconds, 1.2) << covered;
    // Home's track is laid at once behind the wipe: what is left is little more than the wipe's own way out.
    EXPECT_LE((covered - untilHome) * play.FrameSeconds, 0.35) << covered - untilHome;
    EXPECT_TRUE(play.Shows("ScreenMain"));
}

TEST(RunOverScreen, CountsUpWhatIsCreditedAndCannotBeLeftBeforeThat) {
    SaveFolder saves;
    saves.WriteVeteran();
    FixtureRun play(saves, {});
    play.Step(120);
    auto& stats = play.World().FirstComponentOrThrow<RunStatsComponent>();
    // Set straight into the run's component, to have large, known figures without earning them.
    stats.Score = 4321;
    stats.Coins = 77;
    play.Press("pause");
    play.Press("finishGame");
    play.Reach("ScreenRunOver");
    ASSERT_EQ(play.State(), GameState::Run);
    // Raised while the state is still Run, before the result is credited. It must not take the
    // player home: 200 frames later the game has to stand at RunOver.
    ButtonNamed("RunOver/Continue").Clicked.Raise();
    play.Step(200);

    ASSERT_EQ(play.State(), GameState::RunOver);
    const RunData& run = play.Shared().Run;
    EXPECT_EQ(play.Shared().Profile->ProgressionProfile().CurrentCharacterHighscore(), run.Score);
    // Built from the real score, which may have risen past 4321 before the pause: 4321 gives
    // "4,321" and 4007 gives "4,007". It holds for scores from 4000 to 4999.
    EXPECT_TRUE(play.ShowsText(fmt::format("4,{:03}", run.Score - 4000)));
    EXPECT_TRUE(play.ShowsText(std::to_string(run.Coins)));
    EXPECT_TRUE(play.ShowsText("New high score!"));
    play.Key("Space");
    play.Reach("Home");
    EXPECT_THAT(play.Errors(), IsEmpty());
}

TEST(RunOverScreen, TheExperienceBarStandsFullAtTheRunsLevelAndLeavesTheLevelUpToHome) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& player) { player.XP = 55; });
    FixtureRun play(saves, {});
    play.Step(600);
    play.Press("pause");
    play.Press("finishGame");
    play.Reach("ScreenRunOver");
    const int total = 55 + play.Shared().Run.XP;
    const auto& levels = play.Game().Entry().Container().Get<profile::IPlayerLevelService>();
    const int first = levels.GetProgressRequiredFor(1);
    ASSERT_LT(55, first);
    // Together these ensure that the bar starts inside the first level and that the run's
    // experience would carry it beyond, the one case in which it has to stop at full.
    ASSERT_GT(total, first) << "the run must earn past the level's end";

    std::vector<std::string> shown;
    for (int frame = 0; frame < 300; ++frame) {
        play.Step();
        const std::string text = play.Text("progressLabel");
        if (text.empty()) {
            continue; // the top bar is still coming in
        }
        // Notes a reading only when it differs from the last, so the list is the course of the bar
        // and its last entry is where it came to rest.
        if (shown.empty() || shown.back() != play.Text("levelLabel") + " " + text) {
            shown.push_back(play.Text("levelLabel") + " " + text);
        }
        const std::vector<std::string> parts = Strings::Split(text, '/');
        ASSERT_EQ(parts.size(), 2U) << text;
        ASSERT_LE(std::stoi(parts[0]), std::stoi(parts[1])) << text;
    }
    // The new level is the level-up screen's to tell: the run's level stays beside a full bar.
    EXPECT_THAT(shown, testing::Contains(fmt::format("1 55/{}", first)));
    EXPECT_THAT(shown, testing::Each(testing::StartsWith("1 ")));
    // If the first level takes 100, the readings run from "1 55/100" to "1 100/100", whatever the
    // run earned beyond that.
    EXPECT_EQ(shown.back(), fmt::format("1 {0}/{0}", first));
    EXPECT_EQ(levels.LevelIndex(), 0); // taken at home
}

} // namespace
} // namespace kestrel::run
