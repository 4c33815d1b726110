#include "drive/Commands.h"
#include "engine/base/Files.h"
#include "engine/base/Random.h"
#include "engine/json/Json.h"
#include "gamedata/DataTags.h"
#include "play/support/Play.h"
#include "play/support/RandomPlayer.h"

#include <set>

#include <gmock/gmock.h>

namespace kestrel {
namespace {

/// Game time for the tests below; KESTREL_SOAK_MINUTES asks for the long form.
std::int64_t SoakFrames() {
    const char* minutes = std::getenv("KESTREL_SOAK_MINUTES");
    return (minutes ? std::atoi(minutes) : 3) * 3600;
}

/// Added to the players' seeds; KESTREL_SOAK_SEED plays another series.
int SeriesSeed() {
    const char* seed = std::getenv("KESTREL_SOAK_SEED");
    return seed ? 100 * std::atoi(seed) : 0;
}

/// What one random player did: the driver's answers, and the screens it showed and then left behind.
struct RandomPlay {
    std::vector<std::string> Answers;
    std::set<std::string> Reached;
    std::set<std::string> Left;
};

/// Plays until the game time is up, and gives every answer; fails when a screen cannot be left or an error is logged.
RandomPlay PlayAtRandom(const drive::DriverOptions& options, int seed, bool sighted) {
    constexpr std::int64_t LongestStay = 5 * 3600;
    Play play(options);
    drive::Commands commands(play);
    Random random(seed);
    RandomPlay done;
    drive::DriverStatus lastChange;
    bool autopilot = false;
    for (drive::DriverStatus status; status.Frame < SoakFrames(); status = play.Status()) {
        // One who sees the track plays a trial to its finish line, where the trial's own screen waits, and only now
        // and then taps what is on screen.
        const bool trialRun = sighted && play.State() == run::GameState::Run && !play.Shared().Run.TrialId.empty();
        std::string command;
        if (trialRun != autopilot) {
            autopilot = trialRun;
            command = trialRun ? "autopilot on" : "autopilot off";
        } else if (trialRun) {
            command = random.Range(0, 10) ? "step 30" : SightedCommand(random, play);
        } else {
            command = sighted ? SightedCommand(random, play) : RandomCommand(random);
        }
        done.Answers.push_back(commands.Execute(command).Text());
        const std::vector<std::string> now = play.Status().Screens;
        for (const std::string& screen : lastChange.Screens) {
            if (std::ranges::find(now, screen) == now.end()) {
                done.Left.insert(screen);
            }
        }
        done.Reached.insert(now.begin(), now.end());
        if (status.Screens != lastChange.Screens) {
            lastChange = status;
        } else if (status.Frame - lastChange.Frame > LongestStay) {
            ADD_FAILURE() << "Cannot leave " << done.Answers.back();
            break;
        }
    }
    EXPECT_THAT(play.Errors(), testing::IsEmpty());
    // For the record of a long form: what this player has seen.
    fmt::print("Seed {} saw {} screens: {}\n", seed, done.Reached.size(), fmt::join(done.Reached, " "));
    if (!sighted) {
        // One who sees the buttons may well stay in the menus all the while.
        EXPECT_THAT(done.Answers, testing::Contains(testing::HasSubstr(R"("state":"Run")")));
    }
    return done;
}

/// From an empty data folder.
std::vector<std::string> PlayAtRandom(const std::string& services, int seed) {
    const SaveFolder saves;
    drive::DriverOptions options = Play::Options(saves, seed);
    options.Services = services;
    return PlayAtRandom(options, seed, false).Answers;
}

/// A veteran at level 13 who has claimed nothing yet and holds a score past the rider's ladder: every step of both
/// ladders waits, among them coins, riders, a board, boxes and three districts; the day's gifts wait too, and so does
/// the reward of the first mainline set, whose missions are done and claimed.
void WriteWaitingVeteran(const SaveFolder& saves) {
    const Json sets = Json::Parse(ReadFile(BinFolder() / "package/pylon/gamedata/mainlinemissions.json"));
    saves.WriteVeteran([&](profile::Profile& veteran) {
        veteran.Level = 12;
        veteran.RiderProfiles->front()->Highscore = 1'000'000;
        veteran.MainlineMissions.emplace();
        for (const std::string_view kind : {"gameplayMissions", "metaMissions"}) {
            for (const Json& mission : sets["missionSets"].AsArray().front()[kind].AsArray()) {
                const DataTag id(static_cast<std::int32_t>(mission["missionId"].AsInt64()));
                const int amount = static_cast<int>(mission["amountToComplete"].AsInt64());
                (*veteran.MainlineMissions)[id] = profile::MissionProgress{id, amount, true, true};
            }
        }
    });
}

} // namespace

TEST(Endurance, ARandomPlayerMeetsNoErrorOnline) {
    PlayAtRandom("builtin", 11 + SeriesSeed());
}

TEST(Endurance, ARandomPlayerMeetsNoErrorOfflineAndGetsTheSameAnswersTwice) {
    const std::vector<std::string> first = PlayAtRandom("none", 12 + SeriesSeed());
    const std::vector<std::string> second = PlayAtRandom("none", 12 + SeriesSeed());
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i], second[i]);
    }
}

// Every menu that home leads to, and every reward screen. The single-reward screen comes with a shop purchase, such as
// the free coin gift. The revive and the level-up come at the end of runs, which the blind players below play.
TEST(Endurance, ARandomPlayerWithRewardsWaitingReachesAndLeavesEveryMenuAndRewardScreen) {
    const std::set<std::string> rewardScreens = {"ScreenScoreLadder",
                                                 "ScreenPlayerLadder",
                                                 "ScreenMysteryBoxReward",
                                                 "ScreenMysteryBoxContent",
                                                 "ScreenDailyAdRewards",
                                                 "ScreenBoardUnlockReward",
                                                 "ScreenDistrictUnlockReward",
                                                 "ScreenRiderUnlockReward",
                                                 "ScreenReward",
                                                 "ScreenSettings",
                                                 "ScreenMain",
                                                 "ScreenMainNavigation",
                                                 "ScreenMainTop",
                                                 "ScreenMissions",
                                                 "ScreenMainlineMissionSetReward",
                                                 "ScreenRiderSelection",
                                                 "ScreenRiderDetails",
                                                 "ScreenBoardSelection",
                                                 "ScreenShop",
                                                 "ScreenSeasonPass",
                                                 "ScreenTrials",
                                                 "ScreenTrialInfo",
                                                 "ScreenTrialRiderSelection",
                                                 "ScreenTrialLadder",
                                                 "ScreenDialogue",
                                                 "ScreenDeleteData",
                                                 "ScreenRun",
                                                 "ScreenPause",
                                                 "ScreenRunOver",
                                                 "ScreenTrialOver",
                                                 "ScreenMissionNotification"};
    std::set<std::string> reached;
    std::set<std::string> left;
    const auto coversAll = [&] {
        return std::ranges::all_of(rewardScreens, [&](const std::string& screen) { return left.contains(screen); });
    };
    // One game offline, then games online until every screen has been shown and left; a claim is found by chance, so
    // a few games are needed, and a dozen are plenty.
    for (int game = 1; game <= 12 && (game <= 2 || !coversAll()); ++game) {
        const int seed = 20 + SeriesSeed() + game;
        const SaveFolder saves;
        WriteWaitingVeteran(saves);
        drive::DriverOptions options = Play::Options(saves, seed);
        options.Services = game == 1 ? "none" : "builtin";
        const RandomPlay done = PlayAtRandom(options, seed, true);
        reached.insert(done.Reached.begin(), done.Reached.end());
        left.insert(done.Left.begin(), done.Left.end());
        RecordProperty("games", game);
    }
    for (const std::string& screen : rewardScreens) {
        EXPECT_TRUE(reached.contains(screen)) << screen << " was never shown";
        EXPECT_TRUE(left.contains(screen)) << screen << " was never left";
    }
}

} // namespace kestrel
