#include "drive/Commands.h"
#include "engine/base/Random.h"
#include "play/support/Play.h"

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

/// Plays from an empty data folder, and gives every answer.
std::vector<std::string> PlayAtRandom(const std::string& services, int seed) {
    constexpr std::int64_t LongestStay = 5 * 3600;
    const SaveFolder saves;
    drive::DriverOptions options = Play::Options(saves, seed);
    options.Services = services;
    Play play(options);
    drive::Commands commands(play);
    Random random(seed);
    std::vector<std::string> answers;
    drive::DriverStatus lastChange;
    for (drive::DriverStatus status; status.Frame < SoakFrames(); status = play.Status()) {
        answers.push_back(commands.Execute(RandomCommand(random)).Text());
        if (status.Screens != lastChange.Screens) {
            lastChange = status;
        } else if (status.Frame - lastChange.Frame > LongestStay) {
            ADD_FAILURE() << "Cannot leave " << answers.back();
            break;
        }
    }
    EXPECT_THAT(play.Errors(), testing::IsEmpty());
    EXPECT_THAT(answers, testing::Contains(testing::HasSubstr(R"("state":"Run")")));
    return answers;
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

} // namespace kestrel
