// Every step that fetches from outside is optional to a start: whatever becomes of it, the start reaches home and
// plays, and so does the next.
#include "engine/base/EngineLog.h"
#include "engine/base/Runtime.h"
#include "play/support/Play.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>

namespace kestrel {
namespace {

using namespace testing;

/// Sets KESTREL_FAULT for as long as it lives.
class PlantedFault {
public:
    explicit PlantedFault(const std::string& fault) { setenv("KESTREL_FAULT", fault.c_str(), 1); }
    ~PlantedFault() { unsetenv("KESTREL_FAULT"); }
    PlantedFault(const PlantedFault&) = delete;
    PlantedFault& operator=(const PlantedFault&) = delete;
};

/// The lines in which the boundary set a step aside. It must outlive the game that it is attached to.
class SetAsideLines {
public:
    SetAsideLines() = default;
    SetAsideLines(const SetAsideLines&) = delete;
    SetAsideLines& operator=(const SetAsideLines&) = delete;

    /// Before the game's first frame.
    void Attach() {
        PerGame<EngineLog>().AddHook([this](LogType, std::string_view, std::string_view text) {
            if (text.starts_with("Set aside the optional step")) {
                const std::lock_guard lock(_mutex);
                _lines.emplace_back(text);
            }
        });
    }

    [[nodiscard]] std::vector<std::string> Lines() const {
        const std::lock_guard lock(_mutex);
        return _lines;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};

/// From the start to home, a run that ends in a crash, and home again.
void PlayHomeAndARun(Play& game) {
    // A step that hangs holds the start until its deadline, the longest of which is a minute and a half.
    game.Reach("ScreenMain", 6000);
    game.StartRun();
    game.Reach("ScreenRevive", 3600);
    game.Press("tapToContinue");
    game.Press("continueButton");
    game.Reach("Home");
}

const std::vector<std::string> OptionalSteps{
    "network",
    "pylon",
    "environment",
    "auth",
    "addressables-content",
    "remote-content-update",
    "social-auth",
    "remote-content-load",
};
const std::vector<std::string> Faults{"throw", "throw-unknown", "hang", "garbage"};

TEST(OptionalSteps, EveryFaultOfEveryOptionalStepCostsOnlyThatStepAndTheNextStartPlays) {
    const auto began = std::chrono::steady_clock::now();
    for (const bool online : {true, false}) {
        for (const std::string& step : OptionalSteps) {
            for (const std::string& fault : Faults) {
                // Offline, nothing answers: garbage is the same start as a clean one.
                if (!online && fault == "garbage") {
                    continue;
                }
                const std::string row = step + ":" + fault + (online ? " online" : " offline");
                SCOPED_TRACE(row);
                const SaveFolder saves;
                saves.WriteVeteran([](profile::Profile& veteran) { veteran.Runs = 3; });
                const drive::DriverOptions options = online ? Play::Online(saves) : Play::Options(saves);
                {
                    const PlantedFault planted(step + ":" + fault);
                    SetAsideLines setAside;
                    Play game(options, [&](startup::Game&) { setAside.Attach(); });
                    ASSERT_NO_THROW(PlayHomeAndARun(game)) << row;
                    const std::vector<std::string> lines = setAside.Lines();
                    if (fault != "garbage") {
                        EXPECT_THAT(lines, ElementsAre(StartsWith("Set aside the optional step " + step + ",")));
                    }
                    EXPECT_THAT(lines, Each(HasSubstr(" " + step + ","))) << "no other step pays for it";
                }
                {
                    SetAsideLines setAside;
                    Play game(options, [&](startup::Game&) { setAside.Attach(); });
                    ASSERT_NO_THROW(PlayHomeAndARun(game)) << row << ", the next start";
                    EXPECT_THAT(setAside.Lines(), IsEmpty());
                }
                EXPECT_EQ(saves.ReadProfile().Runs, 5) << "both runs are counted";
            }
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    RecordProperty("seconds", std::to_string(seconds));
    std::printf("The table of faults took %.1f s\n", seconds);
}

} // namespace
} // namespace kestrel
