#include "HudPlay.h"

namespace kestrel::run {
namespace {

using testing::IsEmpty;

drive::DriverOptions Online(const SaveFolder& saves) {
    drive::DriverOptions options = Play::Options(saves);
    options.Services = "builtin";
    return options;
}

std::function<void(startup::Game&)> Videos(const std::string& behaviour) {
    return [behaviour](startup::Game&) {
        PerGame<Assets>().Files.Add("AdSystem/SimulatedAds.json",
                                    R"({"extends": "AdSystem/SimulatedAds", "rewardedAdRequestConfig": )" + behaviour +
                                        "}");
    };
}

TEST(ReviveScreen, TakesAKeyOnceAndThenHasNoneToTake) {
    SaveFolder saves;
    WriteVeteranWithKeys(saves, 1);
    HudPlay play(Play::Options(saves));
    play.Crash();
    play.Tap({270, 200});
    play.Press("reviveWithKeysButton");
    EXPECT_FALSE(play.Find("reviveWithAdsButton")) << "offline";
    ASSERT_TRUE(play.RunsOn());
    EXPECT_FALSE(play.Shows("ScreenRevive") || play.Shows("ScreenMainTop"));
    EXPECT_EQ(play.Shared().Profile->CurrencyProfile().Keys(), 0);
    play.Step(30);
    EXPECT_TRUE(play.Offers("pause"));

    play.Crash();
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
    HudPlay play(Online(saves));
    play.Crash();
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
    HudPlay play(Online(saves));
    play.Crash();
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
        HudPlay play(Online(saves), Videos(behaviour));
        play.Crash();
        play.Press("reviveWithAdsButton");
        play.Press("buttonContinue", 1500);
        play.Press("reviveWithKeysButton");
        EXPECT_TRUE(play.RunsOn()) << behaviour;
    }
}

} // namespace
} // namespace kestrel::run
