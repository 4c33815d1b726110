/*
 * Plays short fixture runs into a train and checks what the revive offer does with the player's
 * answer: a key, a video, a refusal, or a video that goes wrong. Each test writes a save folder
 * first, since the game reads it as it starts, then drives the screen by the names of its buttons
 * and reads the result from the shared run and the stored profile. The runs with a video start
 * from Play::Online, and the others start from the save folder alone and see no video button. Most
 * waits are counted in frames, so their lengths belong to the timing of the screens they wait for.
 */
#include "ads/library/AdManager.h"
#include "ads/mediation/MediationSdk.h"
#include "engine/assets/Assets.h"
#include "gamedata/DataTags.h"
#include "play/support/FixtureRun.h"

namespace kestrel::run {
namespace {

using testing::IsEmpty;

// Two trains, so that a rider revived at the first meets the second and gets another offer within
// the same run.
const FixtureTrack Walls{{TrackPiece::Train(30), TrackPiece::Train(130)}};

// Replaces the whole wallet with one entry, so the veteran holds exactly this many keys and no
// other currency.
void WriteVeteranWithKeys(const SaveFolder& saves, int keys) {
    saves.WriteVeteran([&](profile::Profile& veteran) { veteran.Wallet = {{{DataTags::Currencies::Key, keys}}}; });
}

// Makes the setup step that FixtureRun takes as its third argument. The file it adds extends the
// simulated ads under their own name and replaces one setting. The behaviour goes in unquoted, so
// it has to be a complete JSON object, and it is captured by value because the step runs after
// this function has returned.
std::function<void()> Videos(const std::string& behaviour) {
    return [behaviour] {
        PerGame<Assets>().Files.Add("AdSystem/SimulatedAds.json",
                                    R"({"extends": "AdSystem/SimulatedAds", "rewardedAdRequestConfig": )" + behaviour +
                                        "}");
    };
}

/// Watches a video to its end, and stops as the countdown begins.
void WatchVideo(Play& play) {
    // The wait ends on the count of revives by video, not on the run moving again, so callers take
    // over while the game is still paused for the countdown. The result of Until is dropped here;
    // a video that never pays shows up in the caller's own checks.
    play.Press("reviveWithAdsButton");
    play.Step(400);
    play.Tap({270, 480});
    play.Until([&] { return play.Shared().Run.RevivedWithAdsTimes > 0; }, 10);
}

// One key meets two trains: the first revive takes the key from 1 to 0, and at the second the
// button can only answer that there are not enough.
TEST(ReviveScreen, TakesAKeyOnceAndThenHasNoneToTake) {
    SaveFolder saves;
    WriteVeteranWithKeys(saves, 1);
    FixtureRun play(saves, Walls);
    play.Reach("ScreenRevive");
    play.Tap({270, 200});
    play.Press("reviveWithKeysButton");
    EXPECT_FALSE(play.Find("reviveWithAdsButton")) << "offline";
    ASSERT_TRUE(play.RunsOn());
    EXPECT_FALSE(play.Shows("ScreenRevive") || play.Shows("ScreenMainTop"));
    EXPECT_EQ(play.Shared().Profile->CurrencyProfile().Keys(), 0);
    play.Step(30);
    EXPECT_TRUE(play.Offers("pause"));

    // The second offer comes from the train at 130.
    play.Reach("ScreenRevive");
    ASSERT_EQ(play.Shared().Run.Keys, 0);
    play.Press("reviveWithKeysButton");
    play.Step(20);
    EXPECT_TRUE(play.ShowsText("Not enough keys"));
    // Still 1 from the first train: the press without a key counts as no revive, and the offer
    // stays up to be declined below.
    EXPECT_EQ(play.Shared().Run.RevivedWithKeysTimes, 1);
    play.Press("tapToContinue");
    play.Reach("RunOver");
    EXPECT_FALSE(play.Shows("ScreenRevive"));
    EXPECT_THAT(play.Errors(), IsEmpty());
}

// The stored wallet holds 0 keys, so the one picked up on the track is the only key that can pay.
// The test then follows that key through the run, the stored profile and the next start, where it
// must not turn up again.
TEST(ReviveScreen, KeysPickedUpInTheRunPayAsTheRunsOwnAndAKillDoesNotGiveThemBack) {
    SaveFolder saves;
    WriteVeteranWithKeys(saves, 0);
    {
        // The key lies at 15, ahead of the train at 40, so it is in hand when the offer comes.
        FixtureRun play(saves, {{{"Pickup", R"("tag": "PickupKey", "z": 15)"}, TrackPiece::Train(40)}});
        play.Reach("ScreenRevive");
        ASSERT_EQ(play.Shared().Run.Keys, 1) << "the key on the track is picked up";
        play.Press("reviveWithKeysButton");
        ASSERT_TRUE(play.RunsOn());
        EXPECT_EQ(play.Shared().Run.RevivedWithKeysTimes, 1);
        EXPECT_EQ(play.Shared().Run.Keys, 0) << "the run's key paid";
        const profile::Profile stored = saves.ReadProfile();
        // The wallet may have no entry for keys at all, which counts as 0, so the search result is
        // compared with the end before it is read.
        const auto keys = std::ranges::find(*stored.Wallet, DataTags::Currencies::Key, &profile::CurrencyPair::DataTag);
        EXPECT_EQ(keys == stored.Wallet->end() ? 0 : keys->Count.Value(), 0) << "never stored below 0";
        // The next start credits what the unfinished run has stored. A 1 left here would hand the
        // spent key back.
        EXPECT_EQ(stored.IncompleteRun.Keys, 0);
        EXPECT_THAT(play.Errors(), IsEmpty());
    } // Killed in the run: the next start credits what the run left.
    // Starts on the same save folder, after the block above has destroyed the first game without
    // finishing its run.
    Play next(saves);
    next.ReachHome();
    EXPECT_EQ(next.Shared().Profile->CurrencyProfile().Keys(), 0) << "the revive was paid";
}

TEST(ReviveScreen, TheBackActionDeclinesAsTheTapToContinueDoesAndGoesOnFromTheResults) {
    SaveFolder saves;
    WriteVeteranWithKeys(saves, 5);
    FixtureRun play(saves, Walls);
    play.Reach("ScreenRevive");
    // Not before the offer can be turned down by a tap either.
    play.Key("Escape");
    // Escape has been pressed before tapToContinue is on offer, and these ten frames give a
    // wrongly accepted refusal time to take the screen away.
    play.Step(10);
    EXPECT_TRUE(play.Shows("ScreenRevive"));
    ASSERT_TRUE(play.Until([&] { return play.Offers("tapToContinue"); }, 120));
    play.Key("Escape");
    play.Reach("RunOver");
    EXPECT_EQ(play.Shared().Profile->CurrencyProfile().Keys(), 5) << "declined, not revived";
    EXPECT_EQ(play.Shared().Run.RevivedWithKeysTimes, 0);

    // The same key now stands in for continueButton, so that button has to be on offer before it
    // is pressed.
    ASSERT_TRUE(play.Until([&] { return play.Offers("continueButton"); }, 1200));
    play.Key("Escape");
    play.Reach("Home", 600);
    EXPECT_EQ(saves.ReadProfile().Runs, 2) << "the run is credited";
    EXPECT_THAT(play.Errors(), IsEmpty());
}

TEST(ReviveScreen, AWatchedVideoRevivesAfterACountdown) {
    SaveFolder saves;
    WriteVeteranWithKeys(saves, 2);
    FixtureRun play(Play::Online(saves), Walls);
    play.Reach("ScreenRevive");
    WatchVideo(play);
    // At 60 frames a second this is two seconds into the countdown, and the game must still be
    // held.
    play.Step(120);
    EXPECT_TRUE(play.Shared().Time.Paused);
    ASSERT_TRUE(play.RunsOn());
    EXPECT_FALSE(play.Shows("ScreenRevive") || play.Shows("ScreenSpinner"));
    // Both keys are still there: the video has paid for this revive.
    EXPECT_EQ(play.Shared().Profile->CurrencyProfile().Keys(), 2);
    EXPECT_THAT(play.Errors(), IsEmpty());
}

TEST(ReviveScreen, TheCountdownAfterAVideoSurvivesAStallAndYieldsToAPause) {
    SaveFolder saves;
    saves.WriteVeteran();
    {
        FixtureRun play(Play::Online(saves), Walls);
        WatchVideo(play);
        // One frame of ten seconds stands for the stall. The usual frame length is put back
        // straight after it, or each of the 30 steps that follow would last ten seconds too.
        play.FrameSeconds = 10;
        play.Step();
        play.FrameSeconds = 1.0 / 60;
        play.Step(30);
        EXPECT_TRUE(play.RunsOn());
    }
    // The focus is lost early in the countdown, after 40 frames or two thirds of a second, and
    // late in it, after 120 frames or two seconds. The 400 frames that follow would see a
    // countdown through if it went on behind the pause, so a game still paused then is waiting for
    // resumeGame.
    for (const int frames : {40, 120}) {
        FixtureRun play(Play::Online(saves), Walls);
        WatchVideo(play);
        play.Step(frames);
        play.Focus(false);
        play.Step(400);
        ASSERT_TRUE(play.Shared().Time.Paused) << frames;
        play.Press("resumeGame");
        EXPECT_TRUE(play.RunsOn()) << frames;
        EXPECT_THAT(play.Errors(), IsEmpty());
    }
}

TEST(ReviveScreen, TheTopBarCountsInTheRunAtEveryOffer) {
    SaveFolder saves;
    WriteVeteranWithKeys(saves, 7);
    // Four coins lie before the first train and nine between the two, so the offers must read 4
    // and then 4 + 9 = 13. The keys read 7 and then 6, because the first revive has cost one.
    FixtureRun play(saves, {{{"Coins", R"("z": 15, "count": 4)"},
                             TrackPiece::Train(40),
                             {"Coins", R"("z": 90, "count": 9)"},
                             TrackPiece::Train(130)}});
    for (const auto& [coins, keys] : {std::pair("4", "7"), std::pair("13", "6")}) {
        play.Reach("ScreenRevive");
        play.Step(120);
        EXPECT_TRUE(play.ShowsText(coins) && play.ShowsText(keys)) << coins;
        play.Press("reviveWithKeysButton");
        ASSERT_TRUE(play.RunsOn());
    }
    EXPECT_EQ(play.Shared().Run.RunTime, play.Shared().Run.Time)
        << "analytics counts on a run time that never restarts";
}

TEST(ReviveScreen, TheWaitForAVideoLeavesTheOfferReadableAtEverySize) {
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 2400), glm::ivec2(768, 1024)}) {
        SaveFolder saves;
        saves.WriteVeteran();
        // The window size is set on the options before the game is made from them, so each size
        // gets a game and a save folder of its own.
        drive::DriverOptions options = Play::Online(saves);
        options.Size = size;
        FixtureRun play(options, Walls);
        play.Press("reviveWithAdsButton");
        ASSERT_TRUE(play.Until([&] { return play.ShowsText("One moment…"); }, 30)) << size.x << "x" << size.y;
        // Both boxes come from one snapshot of the screen, so they belong to the same frame.
        const std::vector<VisibleElement> elements = play.Elements();
        // A text that is not on the screen gives a default box instead of failing, which is why
        // the title's width is checked before the positions are compared. The waiting text has
        // been seen by then.
        const auto bounds = [&](std::string_view text) {
            const auto element = std::ranges::find(elements, text, &VisibleElement::Text);
            return element == elements.end() ? Box2{} : element->Bounds;
        };
        const Box2 wait = bounds("One moment…");
        const Box2 title = bounds("Keep running?");
        ASSERT_GT(title.Size().x, 0) << size.x << "x" << size.y;
        EXPECT_LE(wait.Max.y, title.Min.y) << size.x << "x" << size.y << ": the caption ends at " << wait.Max.y
                                           << ", the title starts at " << title.Min.y;
    }
}

TEST(ReviveScreen, AVideoClosedEarlyEndsTheRun) {
    SaveFolder saves;
    saves.WriteVeteran();
    FixtureRun play(Play::Online(saves), Walls);
    play.Reach("ScreenRevive");
    play.Press("reviveWithAdsButton");
    play.Step(60);
    // Left Ctrl closes the simulated video, here after 60 frames and before it has paid. No second
    // offer follows: the next button pressed is the one on the results.
    play.Key("Left Ctrl");
    play.Press("continueButton");
    play.Reach("Home");
    EXPECT_THAT(play.Errors(), IsEmpty());
}

TEST(ReviveScreen, StaysUsableWhenTheVideoFailsOrNeverComes) {
    // In the first case a video is there but watching it fails, and in the second none is ever
    // available. Both must end in a notice that buttonContinue dismisses, with the offer behind it
    // still able to take a key.
    for (const char* behaviour : {R"({"watchFailureRate": 1})", R"({"adAvailability": "Never"})"}) {
        SaveFolder saves;
        WriteVeteranWithKeys(saves, 2);
        FixtureRun play(Play::Online(saves), Walls, Videos(behaviour));
        play.Reach("ScreenRevive");
        play.Press("reviveWithAdsButton");
        play.Press("buttonContinue", 1500);
        play.Press("reviveWithKeysButton");
        EXPECT_TRUE(play.RunsOn()) << behaviour;
    }
}

TEST(ReviveScreen, StaysUsableWhenTheVideoClosesBeforeItHasOpened) {
    SaveFolder saves;
    WriteVeteranWithKeys(saves, 2);
    // The long opening delay leaves a gap in which the manager already counts the ad as playing
    // although it has not opened.
    FixtureRun play(Play::Online(saves), Walls, Videos(R"({"adOpenDelay": 1000})"));
    play.Press("reviveWithAdsButton");
    ASSERT_TRUE(play.Until([] { return ads::AdManager::Instance().IsAdPlaying(); }, 600));
    // Raised by hand inside that gap, so the game hears of the closing before any opening. It must
    // give up waiting and let the keys pay.
    ads::MediationSdk::Agent().RewardedVideo.Closed.Raise(nullptr);
    play.Press("buttonContinue");
    play.Press("reviveWithKeysButton");
    EXPECT_TRUE(play.RunsOn());
}

TEST(ReviveScreen, WhatBecameOfAVideoIsReported) {
    for (const bool watched : {true, false}) {
        SaveFolder saves;
        saves.WriteVeteran();
        FixtureRun play(Play::Online(saves), Walls);
        if (watched) {
            WatchVideo(play);
        } else {
            play.Press("reviveWithAdsButton");
            play.Step(120);
            play.Key("Left Ctrl");
        }
        // The events are read from what has been received, so the upload has to finish first.
        play.AwaitUpload();

        // Keyed by event name, so a later event of the same name replaces the earlier one.
        std::map<std::string, Json> reports;
        for (const Json& event : saves.ReceivedEvents()) {
            reports[event["event_name"].AsString()] = event["custom"];
        }
        // Asserted before the lookups below, because indexing a map with a missing name would
        // insert an empty entry instead of failing.
        for (const char* name :
             {"ad_loaded", "ad_clicked", "ad_will_play", "ad_impression", "ad_served", "revive_resp"}) {
            ASSERT_TRUE(reports.contains(name)) << name;
        }
        EXPECT_EQ(reports["ad_served"]["completed"], Json(watched));
        EXPECT_EQ(reports["revive_resp"]["rev_choice"].AsString(), watched ? "ads" : "none");
        // Reported only when the run goes on, so the video closed early must leave no such event.
        EXPECT_EQ(reports.contains("game_continue"), watched);
    }
}

} // namespace
} // namespace kestrel::run
