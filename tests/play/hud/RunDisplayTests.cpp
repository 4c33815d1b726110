/*
 * Checks what the player sees over a run: the counters, the widgets that fly to them, the perk
 * pop-ups, the power-up bars and the prompts. Most tests push an event or write a component
 * straight into the running world, step a few frames, and read the display's texts and the number
 * of live widgets. Steps run at 60 frames a second, so a duration in seconds turns directly into a
 * number of frames. The fixture shares one veteran's run on an empty track, while tests that need
 * another player or track build their own.
 */
#include "core/pools/Pool.h"
#include "economy/boards/BoardsConfig.h"
#include "engine/assets/Assets.h"
#include "engine/render/Texture.h"
#include "gamedata/DataTags.h"
#include "play/support/FixtureRun.h"
#include "run/boards/BoardComponents.h"
#include "run/perks/PerkEvents.h"
#include "run/pickups/MagnetComponents.h"
#include "run/pickups/PickupEvents.h"
#include "run/pickups/PowerUpComponents.h"
#include "run/player/MovementComponents.h"
#include "run/player/PlayerComponents.h"
#include "run/score/ScoreComponents.h"
#include "ui/library/UIRoot.h"
#include "ui/screens/run/HudWidgets.h"
#include "ui/screens/run/PowerUpDurationWidgetSystem.h"
#include "ui/screens/run/ScreenDelayedDespawnSystem.h"

namespace kestrel::run {
namespace {

using testing::IsEmpty;

// Holds a save folder and a run made from it. The constructor's ten frames pass after both members
// exist, so every test starts with the run already moving.
class RunDisplay : public testing::Test {
protected:
    RunDisplay() { play.Step(10); }

    // Writes the veteran and hands the same folder on, so that the save is in place before the
    // run's constructor reads it. It is static because it is called while the fixture's members
    // are still being built.
    static const SaveFolder& Veteran(const SaveFolder& saves) {
        saves.WriteVeteran();
        return saves;
    }
    template <class T>
    T& First() {
        return play.World().FirstComponentOrThrow<T>();
    }
    template <class T>
    int Count() {
        return play.World().Filter<T>().Count();
    }

    // Has to stay declared before the run: members are built in this order, and the run's
    // initializer uses the folder.
    SaveFolder saves;
    FixtureRun play{Veteran(saves), {}};
};

TEST_F(RunDisplay, ShowsTheRunsNumbersAndLetsThePerksAct) {
    play.Step(50);
    // The score keeps growing in the frames after it is set, so the check below fixes only its
    // leading digits: 1,234,567 and 1,234,600 both match.
    First<RunStatsComponent>().Score = 1234567;
    First<RunStatsComponent>().AdditiveMultiplier = 1.5f;
    play.Shared().Events.Push(CoinPickedUp{1200});
    play.Step(2);
    EXPECT_THAT(play.Text("scoreText"), testing::MatchesRegex("1,2[0-9][0-9],[0-9]+"));
    // Compared with the run's own count in the same format, so the test covers the thousands
    // separator without fixing how many coins the event leaves.
    EXPECT_EQ(play.Text("coinText"), ToText(play.Shared().Run.Coins, "N0"));
    EXPECT_EQ(play.Text("multiplierText"), "x1.5");
    EXPECT_TRUE(play.Until([&] { return Count<PerksShown>() == 1; }, 120));
}

// Pushes six pickups at once and follows them to the end. The sack and the star share the single
// score widget in turn, which is why six events make only five pooled objects at first.
TEST_F(RunDisplay, EveryWidgetLandsCreditsItsValueAndGoesBackToThePool) {
    Events& events = play.Shared().Events;
    events.Push(CoinSackPickedUp());
    events.Push(MagnetPickedUp());
    events.Push(BatteryPickedUp());
    events.Push(SecretStarPickedUp{.Multiplier = 1, .Tag = DataTags::SecretStars::Tags[0]});
    events.Push(KeyPickedUp{1});
    events.Push(AddExtraBoardEvent{true});
    play.Step(10);
    EXPECT_EQ(Count<PoolComponent>(), 5) << "one score widget at a time, two power-ups, the key and the board";
    EXPECT_TRUE(play.ShowsText("+25"));
    // The +25 is already on the screen but not yet in the score: a value is credited when its
    // widget lands.
    EXPECT_LT(play.Shared().Run.Score, 25);

    // Waits for the feedback still pending as well as for the pooled widgets, since either one
    // alone could be 0 while the other has work left.
    ASSERT_TRUE(play.Until([&] { return Count<TriggerFeedbackComponent>() + Count<PoolComponent>() == 0; }, 240));
    play.Step(2);
    // At least 105 in all. It is a lower bound because riding adds to the score as well.
    EXPECT_GE(play.Shared().Run.Score, 25 + 30 + 50);
    EXPECT_EQ(play.Text("multiplierText"), "x2");
    EXPECT_THAT(play.Errors(), IsEmpty());
}

// Three perks are pushed in the same frame. After 30 frames one is up, after 42 a second has
// joined it, and after 132 all three have come and gone.
TEST_F(RunDisplay, PerksPopUpOneAfterAnother) {
    const auto shown = [] { return ui::UIRoot::Canvas().GetComponentsInChildren<PerkTriggerUI>().size(); };
    for (int perk = 0; perk < 3; ++perk) {
        play.Shared().Events.Push(ShowPerkTriggerOnUIEvent());
    }
    play.Step(30);
    EXPECT_EQ(shown(), 1u);
    play.Step(12);
    EXPECT_EQ(shown(), 2u);
    play.Step(90);
    EXPECT_EQ(shown(), 0u);
}

TEST_F(RunDisplay, APowerUpsBarLastsAsLongAsItDoes) {
    const auto bars = [] { return ui::UIRoot::Canvas().GetComponentsInChildren<PowerupDurationWidget>().size(); };
    const Entity rider = play.World().FirstEntityWithComponent<Player>();
    // The doubler lasts 0.75 seconds or 45 frames, and the magnet one second or 60. Both bars must
    // therefore be there at frame 30 and gone at frame 70.
    play.World().GetOrAdd<PlayerCoinDoublerComponent>(rider) = {.DurationLeft = 0.75f, .Duration = 0.75f};
    auto& magnet = play.World().GetOrAdd<PlayerMagnetComponent>(rider);
    magnet.Duration = magnet.DurationLeft = 1;
    play.Step(30);
    EXPECT_EQ(bars(), 2u);
    play.Step(40);
    EXPECT_EQ(bars(), 0u);
}

// Ends a run just after a magnet pickup, with its feedback still to play, and compares the next
// run with the counts taken at the start of this one.
TEST_F(RunDisplay, LeavesNothingBehindForTheNextRun) {
    const int bars = Count<PowerUpDurationWidgetComponent>();
    play.Shared().Events.Push(MagnetPickedUp());
    play.Press("pause");
    play.Press("finishGame");
    play.Press("continueButton");
    play.StartRun();
    EXPECT_EQ(Count<PowerUpDurationWidgetComponent>(), bars);
    EXPECT_EQ(Count<PoolComponent>(), 0);
    EXPECT_EQ(play.Text("scoreText"), "0");
    EXPECT_THAT(play.Errors(), IsEmpty());
}

// The board's icon reaches the display only once the board has loaded, after the run has begun.
TEST(DrawnRunDisplay, DecodesNoPictureOnTheSpotAsTheRunBegins) {
    SaveFolder saves;
    saves.WriteVeteran();
    drive::DriverOptions options = Play::Options(saves);
    options.Render = true;
    Play play(options);
    play.ReachHome();
    play.StartRun();
    // Taken once the run has begun, so pictures decoded on the way there do not count. Any rise in
    // the next two seconds is a decode that held up a frame.
    const int decoded = engine::Texture::DecodedOnTheSpot();
    play.Step(120);
    EXPECT_EQ(engine::Texture::DecodedOnTheSpot(), decoded);
    EXPECT_THAT(play.Errors(), IsEmpty());
}

TEST(TutorialPrompts, APromptStaysUntilItsLessonIsDone) {
    SaveFolder saves;
    // Only the consent is written, with no veteran's progress, so the first run begins with the
    // lessons.
    saves.WriteConsent();
    Play play(saves);
    play.StartRun();
    ASSERT_TRUE(play.Until([&] { return play.ShowsText("Swipe left"); }, 900));
    play.Step(30);
    EXPECT_TRUE(play.ShowsText("Swipe left"));
    EXPECT_THAT(play.Status().Screens, testing::Contains("ScreenTutorialPrompt")) << "its own name, not the base's";
    play.Swipe(SwipeDirection::Left);
    EXPECT_TRUE(play.Until([&] { return !play.ShowsText("Swipe left"); }, 240));
    EXPECT_THAT(play.Errors(), IsEmpty());
}

TEST(TutorialPrompts, APromptGoesWithItsTrigger) {
    SaveFolder saves;
    saves.WriteVeteran();
    // A veteran gets no lessons from an ordinary run, so the trigger is put on the track itself.
    FixtureRun play(saves, {{TrackPiece::Object("Tutorial_LeftTrigger", 20)}});
    ASSERT_TRUE(play.Until([&] { return play.ShowsText("Swipe left"); }, 300));
    // Removes the trigger's entity without the swipe, so the prompt can only go because its
    // trigger has.
    play.World().DelEntity(play.World().FirstEntityWithComponent<SpawnedTutorialScreenComponent>());
    play.Step(2);
    EXPECT_FALSE(play.ShowsText("Swipe left"));
}

// The line lies between two and three activated boards: with 2 the prompt comes twice, and with 3
// it never comes.
TEST(BoardPrompt, ComesAndComesAgainOnlyToAPlayerWhoHasNotLearnedToRide) {
    for (const bool learned : {false, true}) {
        SaveFolder saves;
        saves.WriteVeteran([&](profile::Profile& veteran) { veteran.BoardActivatedTimes = learned ? 3 : 2; });
        FixtureRun play(saves, {{{"Pickup", R"("tag": "PickupBattery", "z": 15)"}}});
        const auto& config = *PerGame<Assets>().Load<economy::BoardsConfig>("config/BoardsConfig");
        // Collects each distinct time of showing. The value is read every frame, but a set keeps
        // repeats once, so its size is the number of prompts.
        std::set<float> shownAt;
        const Subscription watch =
            play.BeforeFrame.Subscribe([&] { shownAt.insert(play.Held<BoardFeedbackComponent>()->LastTimeShown); });
        // Runs two seconds past both waits, whatever the config holds. With waits of 5 and 10
        // seconds, for example, that is 17 seconds or 1020 frames.
        play.Step(RoundToInt(60 * (config.PromptAfterSeconds + config.LoopPromptAfterSeconds + 2)));
        // Zero is the value before any prompt has been shown, not a showing.
        shownAt.erase(0);
        EXPECT_EQ(shownAt.size(), learned ? 0u : 2u);
        EXPECT_FALSE(play.Held<BoardFeedbackComponent>()->ShowPrompt) << "the display has taken it";
    }
}

} // namespace
} // namespace kestrel::run
