#include "drive/Commands.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "gamedata/DataTags.h"
#include "play/support/Play.h"

#include <set>

#include <gmock/gmock.h>

namespace kestrel {
namespace {

/// Game time for the tests below; KESTREL_SOAK_MINUTES asks for the long form.
std::int64_t SoakFrames() {
    const char* minutes = std::getenv("KESTREL_SOAK_MINUTES");
    return (minutes ? std::atoi(minutes) : 3) * 3600;
}

/// Taps anywhere, swipes, presses keys and switches windows.
std::string RandomCommand(Random& random) {
    const auto place = [&] {
        const int x = random.Range(0, 540);
        return fmt::format("{} {}", x, random.Range(0, 960));
    };
    constexpr const char* Directions[] = {"left", "right", "up", "down"};
    constexpr const char* Keys[] = {"Space", "Left", "Right", "Up", "Down", "A", "W", "Escape", "Return"};
    const int dice = random.Range(0, 100);
    if (dice < 30) {
        return "tap " + place();
    }
    if (dice < 50) {
        return fmt::format("swipe {}", Directions[random.Range(0, 4)]);
    }
    if (dice < 62) {
        return fmt::format("key {}", Keys[random.Range(0, std::ssize(Keys))]);
    }
    if (dice < 68) {
        const std::string from = place();
        return fmt::format("drag {} {}", from, place());
    }
    return dice < 69 ? "focus off" : dice < 73 ? "focus on" : fmt::format("step {}", random.Range(1, 40));
}

/// A player who can see the buttons: now and then taps one of those on screen, else does as the blind player does.
std::string SightedCommand(Random& random, const Play& play) {
    if (random.Range(0, 100) < 45) {
        std::vector<Box2> controls;
        for (const VisibleElement& element : play.Elements()) {
            if (element.Enabled && (element.Kind == "button" || element.Kind == "touch")) {
                controls.push_back(element.Bounds);
            }
        }
        if (!controls.empty()) {
            const Vec2 centre = controls[random.Range(0, std::ssize(controls))].Center();
            return fmt::format("tap {} {}", RoundToInt(centre.x), RoundToInt(centre.y));
        }
    }
    return RandomCommand(random);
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
    for (drive::DriverStatus status; status.Frame < SoakFrames(); status = play.Status()) {
        done.Answers.push_back(commands.Execute(sighted ? SightedCommand(random, play) : RandomCommand(random)).Text());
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
/// ladders waits, among them coins, riders, a board, boxes and three districts; the day's gifts wait too.
void WriteWaitingVeteran(const SaveFolder& saves) {
    saves.WriteVeteran([](profile::Profile& veteran) {
        veteran.Level = 12;
        veteran.RiderProfiles->front()->Highscore = 1'000'000;
    });
}

} // namespace

TEST(Endurance, ARandomPlayerMeetsNoErrorOnline) {
    PlayAtRandom("builtin", 11);
}

TEST(Endurance, ARandomPlayerMeetsNoErrorOfflineAndGetsTheSameAnswersTwice) {
    const std::vector<std::string> first = PlayAtRandom("none", 12);
    const std::vector<std::string> second = PlayAtRandom("none", 12);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i], second[i]);
    }
}

// The single-reward screen comes with a shop purchase, such as the free coin gift.
TEST(Endurance, ARandomPlayerWithRewardsWaitingReachesAndLeavesEveryRewardScreen) {
    const std::set<std::string> rewardScreens = {
        "ScreenScoreLadder",    "ScreenPlayerLadder",      "ScreenMysteryBoxReward",     "ScreenMysteryBoxContent",
        "ScreenDailyAdRewards", "ScreenBoardUnlockReward", "ScreenDistrictUnlockReward", "ScreenRiderUnlockReward",
        "ScreenReward",         "ScreenSettings"};
    std::set<std::string> reached;
    std::set<std::string> left;
    const auto coversAll = [&] {
        return std::ranges::all_of(rewardScreens, [&](const std::string& screen) { return left.contains(screen); });
    };
    // One game offline, then games online until every screen has been shown and left; a claim is found by chance, so
    // a few games are needed, and a dozen are plenty.
    for (int seed = 21; seed <= 32 && (seed <= 22 || !coversAll()); ++seed) {
        const SaveFolder saves;
        WriteWaitingVeteran(saves);
        drive::DriverOptions options = Play::Options(saves, seed);
        options.Services = seed == 21 ? "none" : "builtin";
        const RandomPlay done = PlayAtRandom(options, seed, true);
        reached.insert(done.Reached.begin(), done.Reached.end());
        left.insert(done.Left.begin(), done.Left.end());
        RecordProperty("games", seed - 20);
    }
    for (const std::string& screen : rewardScreens) {
        EXPECT_TRUE(reached.contains(screen)) << screen << " was never shown";
        EXPECT_TRUE(left.contains(screen)) << screen << " was never left";
    }
}

} // namespace kestrel
