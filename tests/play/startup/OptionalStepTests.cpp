// Every step that fetches from outside is optional to a start: whatever becomes of it, the start reaches home and
// plays, and so does the next.
#include "engine/assets/Assets.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Files.h"
#include "engine/base/Runtime.h"
#include "play/support/Play.h"
#include "run/track/themes/Districts.h"
#include "standins/server/StandInServices.h"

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

/// From the start to home, answering the question whether to download content unless it is to be left open, then a run
/// that ends in a crash, and home again.
void PlayHomeAndARun(Play& game, bool answers = true) {
    // A step that hangs holds the start until its deadline, the longest of which is a minute and a half of work; a
    // question left open by the switch stands twice as long.
    const auto asks = [&] { return answers && game.Shows("ScreenDialogue") && game.Offers("buttonContinue"); };
    for (int answered = 0; answered < 3 && game.Until([&] { return game.Shows("ScreenMain") || asks(); }, 14000) &&
                           !game.Shows("ScreenMain");
         ++answered) {
        game.Press("buttonContinue");
    }
    game.Reach("ScreenMain", 1);
    game.StartRun();
    game.Reach("ScreenRevive", 3600);
    game.Press("tapToContinue");
    game.Press("continueButton");
    game.Reach("Home");
}

/// Whatever a step set aside began has ended: no question or bar of it is left over home, and no buffer of a write.
void ExpectNothingLeftOver(const Play& game, const SaveFolder& saves) {
    EXPECT_FALSE(game.Shows("ScreenDialogue")) << "its question is still shown";
    EXPECT_FALSE(game.Shows("ScreenLoadingBar")) << "its bar is still shown";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(saves.Path())) {
        EXPECT_FALSE(IsStoredBuffer(entry.path().filename().string())) << "a write's buffer is left: " << entry.path();
    }
}

/// A district's bundle for the veteran's district, so that the step that downloads it asks, downloads and writes.
void OfferTheDistrictsBundle(startup::Game& game) {
    const std::string label = PerGame<Assets>().Load<run::DistrictConfig>("track/districts/Brooklyn")->BundleLabel;
    game.BuiltinServices()->Content.OfferBundle("city", label, {{"track/Greeting.txt", "downloaded"}});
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
/// Faults in a step's middle, which a step that never gets there does not meet.
const std::vector<std::string> MiddleFaults{"after-question", "after-download", "while-writing", "unanswered"};

TEST(OptionalSteps, EveryFaultOfEveryOptionalStepCostsOnlyThatStepAndTheNextStartPlays) {
    const auto began = std::chrono::steady_clock::now();
    std::vector<std::string> everyFault = Faults;
    everyFault.insert(everyFault.end(), MiddleFaults.begin(), MiddleFaults.end());
    std::vector<std::string> metInTheMiddle;
    for (const bool online : {true, false}) {
        for (const std::string& step : OptionalSteps) {
            for (const std::string& fault : everyFault) {
                const bool middle = std::ranges::count(MiddleFaults, fault) > 0;
                // Offline, nothing answers: garbage is the same start as a clean one, and nothing is asked or fetched.
                if (!online && (fault == "garbage" || (middle && fault != "while-writing"))) {
                    continue;
                }
                const std::string row = step + ":" + fault + (online ? " online" : " offline");
                SCOPED_TRACE(row);
                const SaveFolder saves;
                saves.WriteVeteran([](profile::Profile& veteran) { veteran.Runs = 3; });
                const drive::DriverOptions options = online ? Play::Online(saves) : Play::Options(saves);
                // The bundle makes the download's step ask, fetch and write, so that its middle can be faulted.
                const bool offered = online && (middle || step == "remote-content-load");
                {
                    const PlantedFault planted(step + ":" + fault);
                    SetAsideLines setAside;
                    Play game(options, [&](startup::Game& started) {
                        setAside.Attach();
                        if (offered) {
                            OfferTheDistrictsBundle(started);
                        }
                    });
                    // Only the download's step asks: the switch leaves its question open, and answers it itself.
                    const bool leftOpen = fault == "unanswered" && step == "remote-content-load";
                    if (leftOpen) {
                        // The question outlasts the deadline: waiting for the player is no work.
                        ASSERT_TRUE(game.Until([&] { return game.Shows("ScreenDialogue"); }, 3000)) << row;
                        game.Step(6000);
                        EXPECT_TRUE(game.Shows("ScreenDialogue")) << "the question went unanswered";
                        EXPECT_THAT(setAside.Lines(), IsEmpty()) << "the deadline ran while the player was asked";
                    }
                    ASSERT_NO_THROW(PlayHomeAndARun(game, !leftOpen)) << row;
                    ExpectNothingLeftOver(game, saves);
                    const std::vector<std::string> lines = setAside.Lines();
                    if (!middle && fault != "garbage") {
                        EXPECT_THAT(lines, ElementsAre(StartsWith("Set aside the optional step " + step + ",")));
                    }
                    if (fault == "unanswered") {
                        EXPECT_THAT(lines, IsEmpty()) << "a question answered late sets nothing aside";
                    }
                    if (middle) {
                        EXPECT_LE(lines.size(), 1U);
                        if (!lines.empty()) {
                            metInTheMiddle.push_back(row);
                        }
                    }
                    EXPECT_THAT(lines, Each(HasSubstr(" " + step + ","))) << "no other step pays for it";
                }
                {
                    SetAsideLines setAside;
                    Play game(options, [&](startup::Game& started) {
                        setAside.Attach();
                        if (offered) {
                            OfferTheDistrictsBundle(started);
                        }
                    });
                    ASSERT_NO_THROW(PlayHomeAndARun(game)) << row << ", the next start";
                    ExpectNothingLeftOver(game, saves);
                    EXPECT_THAT(setAside.Lines(), IsEmpty());
                }
                EXPECT_EQ(saves.ReadProfile().Runs, 5) << "both runs are counted";
            }
        }
    }
    // The download's step meets each fault of its middle; which others write is theirs to say.
    for (const std::string& fault : {"after-question", "after-download", "while-writing"}) {
        EXPECT_THAT(metInTheMiddle, Contains("remote-content-load:" + std::string(fault) + " online"));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    RecordProperty("seconds", std::to_string(seconds));
    std::printf("The table of faults took %.1f s; set aside in the middle: ", seconds);
    for (const std::string& row : metInTheMiddle) {
        std::printf("%s; ", row.c_str());
    }
    std::printf("\n");
}

TEST(OptionalSteps, AStepSetAsideIsReportedFailedWithWhyInItsAnalytics) {
    const SaveFolder saves;
    saves.WriteVeteran();
    {
        const PlantedFault planted("addressables-content:throw");
        Play game(Play::Online(saves));
        game.ReachHome();
        game.AwaitUpload();
    }
    std::vector<Json> steps;
    for (const Json& event : saves.ReceivedEvents()) {
        if (event["event_name"].AsString() == "bootstrap_step" &&
            event["custom"]["item"].AsString() == "addressables-content") {
            steps.push_back(event["custom"]);
        }
    }
    ASSERT_EQ(steps.size(), 1U);
    EXPECT_EQ(steps[0]["status"].AsString(), "Failed");
    EXPECT_EQ(steps[0]["error"].AsString(), "runtime_error: a fault planted by KESTREL_FAULT");
}

} // namespace
} // namespace kestrel
