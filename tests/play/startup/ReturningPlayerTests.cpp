// What a start makes of the files that it finds.
#include "engine/assets/Assets.h"
#include "engine/base/Files.h"
#include "engine/render/QualitySettings.h"
#include "gamedata/DataTags.h"
#include "play/support/Play.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

// Nothing steers the run between its start and the revive screen, so it has to end by itself
// within the limit of 3600. The two presses then lead through the screens in this order before
// home is awaited.
void PlayOneRun(Play& play) {
    play.StartRun();
    play.Reach("ScreenRevive", 3600);
    play.Press("tapToContinue");
    play.Press("continueButton");
    play.Reach("Home");
}

TEST(ReturningPlayer, AProfileThatDecodesButMakesNoSenseCanStillBePlayed) {
    // Each text is valid JSON, so the parser cannot be what rejects it; the values are what is
    // odd. For example, 2147483647 is the largest signed 32-bit number, which leaves no room in
    // such a counter for the run that is then played.
    for (const char* odd : {
             R"({"tutorialStep":3})",
             R"({"tutorialStep":3,"districtProfiles":[null,{"id":7,"isUnlocked":true}],"wallet":[{"dataTag":7}]})",
             R"({"tutorialStep":3,"character":7})",
             R"({"tutorialStep":3,"selectedBoard":7,"district":7,"districtRecentUnlock":7,"scheduler":7})",
             R"({"tutorialStep":99,"runs":2147483647,"level":99999,"xp":99999})",
             R"({"tutorialStep":3,"runs":-1,"level":-7,"xp":-5,"globalScoreRunMultiplier":-3})",
         }) {
        // A fresh folder for each row keeps what one odd profile leaves behind from reaching the
        // next. The files have to be written before Play is made, as the start reads them.
        const SaveFolder saves;
        saves.WriteConsent();
        WriteFile(saves.Path() / "profile", odd);
        Play play(saves);
        EXPECT_NO_THROW(PlayOneRun(play)) << odd;
    }
}

TEST(ReturningPlayer, ARunThatWasCutShortIsCreditedAndSavedBeforeHome) {
    const SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& player) {
        // The next start finds this snapshot as if the game had ended in the middle of a run.
        player.IncompleteRun = {.Time = 20, .Score = 900, .Coins = 40, .XP = 7};
        player.Consent.DataProcessingState = profile::DataProcessingJobState::Queued;
    });
    Play play(saves);
    // The file is read as soon as the entry reports Initialized, with no further steps, so
    // crediting and saving must both be over by then.
    ASSERT_TRUE(play.Until([&] { return play.Status().Entry == startup::EntryPointState::Initialized; }, 600));

    profile::PlayerProfile stored(saves.ReadProfile());
    // The veteran's one run becomes two with the credited one, and the coins are exactly the
    // snapshot's 40.
    EXPECT_EQ(stored.ProgressionProfile().Runs(), 2);
    EXPECT_EQ(stored.CurrencyProfile().Coins(), 40);
    // A cleared snapshot cannot be credited a second time by the start after this one.
    EXPECT_EQ(stored.AsProfile().IncompleteRun.Time, 0);
    EXPECT_EQ(stored.AsProfile().Consent.DataProcessingState, profile::DataProcessingJobState::Done)
        << "offline there is no user whose deletion could be pending";
}

TEST(ReturningPlayer, ASnapshotBeyondWhatARunOfItsLengthGathersIsDroppedUncredited) {
    // Each row goes beyond reason in one respect and stays ordinary in the rest. In the last it is
    // the time itself: 900 points and 40 coins would pass any limit that grows with the length of
    // the run.
    const profile::CoreRunData snapshots[] = {
        {.Time = 30, .Score = 900, .Coins = 1'000'000'000, .Keys = 1'000'000'000},
        {.Time = 30, .Score = 900, .Coins = 40, .Keys = 100'000},
        {.Time = 30, .Score = 2'000'000'000, .Coins = 40},
        {.Time = 30, .Score = 900, .Coins = 40, .XP = 1'000'000},
        {.Time = 1e30f, .Score = 900, .Coins = 40},
    };
    for (const profile::CoreRunData& snapshot : snapshots) {
        const SaveFolder saves;
        saves.WriteVeteran([&](profile::Profile& player) {
            // A balance of its own shows that the drop leaves the wallet alone: crediting the
            // second row would give 60,040 coins, not 60,000.
            player.Wallet->push_back({DataTags::Currencies::Coin, 60'000});
            player.IncompleteRun = snapshot;
        });
        Play play(saves);
        ASSERT_TRUE(play.Until([&] { return play.Status().Entry == startup::EntryPointState::Initialized; }, 600));

        profile::PlayerProfile stored(saves.ReadProfile());
        EXPECT_EQ(stored.ProgressionProfile().Runs(), 1) << snapshot.Time;
        EXPECT_EQ(stored.CurrencyProfile().Coins(), 60'000) << snapshot.Time;
        EXPECT_EQ(stored.CurrencyProfile().Keys(), 5) << snapshot.Time;
        // Dropped also means removed from the file, so the same snapshot is not judged again at
        // each start.
        EXPECT_EQ(stored.AsProfile().IncompleteRun.Time, 0) << snapshot.Time;
        EXPECT_THAT(play.Errors(), testing::IsEmpty()) << "a warning, not an error";
    }
}

TEST(ReturningPlayer, TheWipeCoversTheStartOnlyWhileHomeIsMade) {
    const SaveFolder saves;
    saves.WriteVeteran();
    Play play(saves);
    ASSERT_TRUE(play.Until([&] { return play.Shows("ScreenTransition"); }, 600));
    int covered = 0;
    // The cap of 600 ends the loop if the wipe never lifts, and the bound on its time then fails
    // instead of the test hanging. At 60 frames a second that bound of 0.45 s is 27 frames.
    for (; covered < 600 && play.Shows("ScreenTransition"); ++covered) {
        play.Step();
    }
    // The drop, the frames in which home is made behind it, and the lift.
    EXPECT_LE(covered * play.FrameSeconds, 0.45) << covered;
    EXPECT_TRUE(play.Shows("ScreenMain"));
}

TEST(ReturningPlayer, TheRunIsInTheFileWhileTheReviveIsOffered) {
    const SaveFolder saves;
    saves.WriteVeteran();
    Play play(saves);
    play.StartRun();
    play.Reach("ScreenRevive", 3600);
    // The offer is still open here, as nothing has been pressed since the crash. A game closed at
    // this point leaves a snapshot that the next start can credit.
    EXPECT_GT(saves.ReadProfile().IncompleteRun.Time, 0);
    EXPECT_GT(saves.ReadProfile().IncompleteRun.Score, 0);
}

TEST(ReturningPlayer, ASlowDeviceIsJudgedOnceAndKeepsItsLevelAtTheNextStart) {
    // The threshold in the configuration below is 45, so 25 frames a second fall under it and 60
    // do not. The last value is the quality level expected at the second start.
    for (const auto& [framesPerSecond, verdict, level] : {std::tuple(25, "Performance", 0), {60, "Default", 1}}) {
        const SaveFolder saves;
        saves.WriteVeteran();
        {
            Play play(saves, [](startup::Game&) {
                PerGame<Assets>().Files.Add("config/QualityConfig.json", R"({"type": "QualityConfig",
                    "qualityFPSThreshold": 45, "qualityMeasureSeconds": 1,
                    "performanceModeName": "Performance", "qualityName": "High"})");
            });
            // The floating-point 1.0 matters: 1 / 25 in whole numbers would be 0, where 0.04 s is
            // wanted.
            play.FrameSeconds = 1.0 / framesPerSecond;
            PlayOneRun(play);
            EXPECT_THAT(play.Errors(), IsEmpty());
        }
        // The first game has left its scope by now, so this is what it left on disk.
        EXPECT_THAT(ReadFile(saves.Path() / "playerSettings"), HasSubstr(verdict));
        // This start gets neither the configuration nor the frame rate of the first, so the
        // expected level has to come from what is stored in the folder.
        const Play again(saves);
        EXPECT_EQ(PerGame<QualitySettings>().Level(), level) << verdict;
    }
}

TEST(BrokenScreens, EachIsNamedInTheLogAndTheFramesGoOn) {
    const std::pair<std::string, std::string> cases[] = {
        {"Transition", "failed load: ui/screens/Transition -> View(transition)"},
        {"Bootstrap", "failed load: ui/screens/Bootstrap -> View(default)"},
        {"Main", "failed load: ui/screens/Main -> View(main_background)"},
        {"Revive", "failed load: ui/screens/Revive -> View(in_game_end_run)"},
        {"Run", "failed load: ui/screens/Run -> View(default)"},
        {"Pause", "failed load: ui/screens/Pause -> View(pause)"},
    };
    for (const auto& [screen, message] : cases) {
        const SaveFolder saves;
        saves.WriteVeteran();
        Play play(saves, [&](startup::Game&) {
            // An empty object still parses, but holds none of the views that the screen looks for.
            // It is laid over the packaged file in the prepare callback, before any screen is
            // loaded.
            PerGame<Assets>().Files.Add("ui/screens/" + screen + ".template.json", "{}");
        });
        // Frames are counted out rather than a screen awaited, because the awaited screen could be
        // the broken one.
        play.Step(240);
        play.Key("Space");
        play.Step(240);
        // As the driver reports them, which includes what the game logged while it was being made.
        const std::vector<std::string> errors = play.Status().Errors;
        EXPECT_THAT(errors, Contains(HasSubstr(message)));
        // With 480 frames stepped, an error repeated in each of them would go far beyond 10.
        EXPECT_LT(errors.size(), 10u) << "nothing is logged frame after frame";
    }
}

} // namespace
} // namespace kestrel
