#include "engine/assets/Assets.h"
#include "gamedata/DataTags.h"
#include "play/support/FixtureRun.h"

namespace kestrel::run {
namespace {

using testing::IsEmpty;

const FixtureTrack Walls{{TrackPiece::Train(30), TrackPiece::Train(130)}};

void WriteVeteranWithKeys(const SaveFolder& saves, int keys) {
    saves.WriteVeteran([&](profile::Profile& veteran) { veteran.Wallet = {{{DataTags::Currencies::Key, keys}}}; });
}

std::function<void()> Videos(const std::string& behaviour) {
    return [behaviour] {
        PerGame<Assets>().Files.Add("AdSystem/SimulatedAds.json",
                                    R"({"extends": "AdSystem/SimulatedAds", "rewardedAdRequestConfig": )" + behaviour +
                                        "}");
    };
}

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

    play.Reach("ScreenRevive");
    ASSERT_EQ(play.Shared().Run.Keys, 0);
    play.Press("reviveWithKeysButton");
    play.Step(20);
    EXPECT_TRUE(play.ShowsText("Not enough keys"));
    EXPECT_EQ(play.Shared().Run.RevivedWithKeysTimes, 1);
    play.Press("tapToContinue");
    play.Reach("RunOver");
    EXPECT_FALSE(play.Shows("ScreenRevive"));
    EXPECT_THAT(play.Errors(), IsEmpty());
}

TEST(ReviveScreen, AWatchedVideoRevivesAfterACountdown) {
    SaveFolder saves;
    WriteVeteranWithKeys(saves, 2);
    FixtureRun play(Play::Online(saves), Walls);
    play.Reach("ScreenRevive");
    play.Press("reviveWithAdsButton");
    play.Step(400);
    play.Tap({270, 480});
    play.Step(120);
    EXPECT_TRUE(play.Shared().Time.Paused);
    ASSERT_TRUE(play.RunsOn());
    EXPECT_FALSE(play.Shows("ScreenRevive") || play.Shows("ScreenSpinner"));
    EXPECT_EQ(play.Shared().Profile->CurrencyProfile().Keys(), 2);
    EXPECT_THAT(play.Errors(), IsEmpty());
}

TEST(ReviveScreen, AVideoClosedEarlyEndsTheRun) {
    SaveFolder saves;
    saves.WriteVeteran();
    FixtureRun play(Play::Online(saves), Walls);
    play.Reach("ScreenRevive");
    play.Press("reviveWithAdsButton");
    play.Step(60);
    play.Key("Left Ctrl");
    play.Press("continueButton");
    play.Reach("Home");
    EXPECT_THAT(play.Errors(), IsEmpty());
}

TEST(ReviveScreen, StaysUsableWhenTheVideoFailsOrNeverComes) {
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

} // namespace
} // namespace kestrel::run
