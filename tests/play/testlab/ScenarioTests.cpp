// The test scenarios, played as a test service starts them: unattended, to their end, with their results written.
#include "engine/base/Files.h"
#include "engine/base/FrameLoop.h"
#include "engine/base/Strings.h"
#include "engine/base/TypeName.h"
#include "play/support/Play.h"
#include "support/ChildProcess.h"
#include "ui/library/UIView.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using testing::AllOf;
using testing::Ge;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Le;

const std::string GameProgram = BinFolder() / "kestrel";
const std::string DriverProgram = BinFolder() / "kestrel-drive";

/// What a scenario left behind.
struct Outcome {
    int Frames = 0; ///< Until it asked to quit.
    int ExitStatus = -1;
    int Runs = 0;           ///< Visits of the state Run.
    int RunOvers = 0;       ///< Visits of the state RunOver.
    int RevivedWithAds = 0; ///< The most that one run counted.
    int FirstRunFrame = -1;
    std::vector<std::string> Errors;
    Json Results;
    std::set<std::string> Shown;      ///< The classes of every screen shown on the way.
    std::set<std::string> ShownTwice; ///< Those that were shown twice at once.
};

/// Each shown screen under its class's name, as the driver reports them.
void NoteShownScreens(Outcome& outcome) {
    std::set<std::string> now;
    for (const Ref<ui::UIScreen>& screen : ui::UIViews::ShownScreens()) {
        const std::string name = TypeName(*screen->Type().Class);
        if (!now.insert(name).second) {
            outcome.ShownTwice.insert(name);
        }
        outcome.Shown.insert(name);
    }
}

/// Plays scenario `number` on its own until it asks to quit, for at most `maxSeconds` of game time.
Outcome PlayScenario(int number, float maxSeconds, bool online = false, std::filesystem::path results = {}) {
    const SaveFolder saves;
    drive::DriverOptions options = online ? Play::Online(saves) : Play::Options(saves);
    options.Scenario = std::to_string(number);
    options.Results = results.empty() ? saves.Path() / "results.json" : results;
    Outcome outcome;
    {
        Play play(options);
        run::GameState last = run::GameState::None;
        const bool quit = play.Until(
            [&] {
                if (const run::GameSystems* systems = play.Game().Entry().Systems()) {
                    const run::GameState state = systems->States.Current();
                    if (state == run::GameState::Run && last != run::GameState::Run) {
                        ++outcome.Runs;
                        if (outcome.FirstRunFrame < 0) {
                            outcome.FirstRunFrame = static_cast<int>(PerGame<FrameTime>().Frame);
                        }
                    }
                    if (state == run::GameState::RunOver && last != run::GameState::RunOver) {
                        ++outcome.RunOvers;
                    }
                    last = state;
                    outcome.RevivedWithAds =
                        std::max<int>(outcome.RevivedWithAds, systems->Shared->Run.RevivedWithAdsTimes);
                }
                NoteShownScreens(outcome);
                return PerGame<Application>().QuitRequested;
            },
            RoundToInt(maxSeconds * 60));
        EXPECT_TRUE(quit) << "scenario " << number << " did not end: " << ToJson(play.Status()).Text();
        outcome.Frames = static_cast<int>(PerGame<FrameTime>().Frame);
        outcome.ExitStatus = PerGame<Application>().ExitStatus;
        outcome.Errors = play.Errors();
    }
    if (results.empty()) {
        outcome.Results = Json::Parse(ReadFile(saves.Path() / "results.json"));
    }
    return outcome;
}

/// Every file below a folder, with its bytes.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[relative(entry.path(), folder).string()] = ReadFile(entry.path());
        }
    }
    return files;
}

TEST(Scenarios, EachEndsByItselfWithOneClosedDocumentAndNoError) {
    const struct {
        int number;
        std::string name;
        float seconds; ///< From the first frame of the first run, or of home for the walk.
        bool online;
    } cases[] = {
        {1, "TimedRun", 60, false},  {2, "TimedRunEffects", 3 * (8 + 2), false}, {3, "MultipleDeaths", 60, false},
        {4, "PlayAdvert", 60, true}, {5, "ReviveNoAdvert", 60, false},           {6, "MenuWalk", 26, false},
    };
    for (const auto& [number, name, seconds, online] : cases) {
        SCOPED_TRACE(name);
        const Outcome outcome = PlayScenario(number, seconds + 30, online);
        EXPECT_EQ(outcome.ExitStatus, 0);
        EXPECT_THAT(outcome.Errors, IsEmpty());
        EXPECT_EQ(outcome.Results["name"], name);
        EXPECT_TRUE(outcome.Results["data"].IsArray());
        // Each overlay once, under its own name: the test's details and the frame rate are both stats overlays.
        EXPECT_THAT(outcome.ShownTwice, IsEmpty());
        EXPECT_THAT(outcome.Shown, testing::Contains("ScreenTestingStats"));
        if (number == 1) {
            EXPECT_THAT(outcome.Shown, testing::Contains("ScreenDebugFrameRate"));
        }
        const int start = number == 6 ? 0 : outcome.FirstRunFrame;
        EXPECT_LE(outcome.Frames - start, RoundToInt((seconds + 15) * 60)) << outcome.Frames;
        switch (number) {
        case 2:
            // Three seconds for each of the theme's eight effects and each of the two boards'.
            EXPECT_NEAR(outcome.Frames - start, seconds * 60, 30);
            break;
        case 3:
            EXPECT_GE(outcome.Runs, 2);
            EXPECT_NEAR(outcome.Frames - start, seconds * 60, 30) << "the duration counts over all the runs";
            break;
        case 4:
            EXPECT_GE(outcome.RevivedWithAds, 1);
            // The rider dies again once the revive is over, and that offer is answered too.
            EXPECT_EQ(outcome.RunOvers, 1);
            EXPECT_LT(outcome.Frames - start, RoundToInt(seconds * 60)) << "the run ends before the duration";
            break;
        case 5:
            EXPECT_GE(outcome.Frames - start, 40 * 60) << "nothing kills the rider before 40 s";
            EXPECT_EQ(outcome.RevivedWithAds, 0);
            EXPECT_EQ(outcome.RunOvers, 1);
            EXPECT_LT(outcome.Frames - start, RoundToInt(seconds * 60)) << "the declined revive ends the run";
            break;
        default:
            break;
        }
    }
}

/// The driver's answers to a script, with the scenario's options.
std::vector<Json> Drive(const std::vector<std::string>& options, const std::string& script, const SaveFolder& saves,
                        std::string* errors = nullptr, int seed = 1) {
    std::vector<std::string> command{DriverProgram, "--services", "none", "--seed", std::to_string(seed)};
    command.insert(command.end(), options.begin(), options.end());
    ChildProcess driver(command, {"DISPLAY", "XDG_DATA_HOME=" + saves.Path().string()}, script);
    EXPECT_EQ(driver.Wait(), 0) << driver.ErrorOutput();
    std::vector<Json> answers;
    for (const std::string& line : Strings::Split(Strings::Trim(driver.Output()), '\n')) {
        answers.push_back(Json::Parse(line));
    }
    if (errors) {
        *errors = driver.ErrorOutput();
    }
    return answers;
}

TEST(Scenarios, AScenarioWhoseResultsCannotBeWrittenFails) {
    const Outcome outcome = PlayScenario(1, 10, false, "/dev/full");
    EXPECT_EQ(outcome.ExitStatus, 1);
    EXPECT_THAT(outcome.Errors, testing::Contains(HasSubstr("Cannot write the results: No space left on device")));
    EXPECT_LT(outcome.Frames, 10 * 60) << "it ends at once";
}

TEST(Scenarios, TheTimedRunMeasuresAMinute) {
    const SaveFolder saves;
    const std::filesystem::path results = saves.Path() / "r.json";
    const std::vector<Json> answers =
        Drive({"--scenario", "1", "--results", results.string()}, "until Terminate 4000\nstep 5\n", saves);
    ASSERT_EQ(answers.size(), 2U);
    EXPECT_EQ(answers[0]["reached"], true);
    EXPECT_EQ(answers[1]["quit"], true);
    EXPECT_EQ(answers[1]["exit"], 0);
    EXPECT_EQ(answers[1]["errors"].Text(), "[]");
    // The document is complete in the frame in which the scenario ends, even if the program stops right then.
    const std::filesystem::path atOnce = saves.Path() / "at-once.json";
    Drive({"--scenario", "1", "--results", atOnce.string()}, "until Terminate 4000\n", saves);
    EXPECT_TRUE(ReadFile(atOnce).ends_with("\n  ]\n}\n"));

    const Json document = Json::Parse(ReadFile(results));
    EXPECT_EQ(document["name"], "TimedRun");
    std::map<std::string, int> counts;
    std::int64_t previous = 0;
    for (const Json& sample : document["data"].AsArray()) {
        ++counts[sample["key"].AsString()];
        EXPECT_GE(sample["timestamp"].AsInt64(), previous);
        previous = sample["timestamp"].AsInt64();
    }
    EXPECT_THAT(counts["frame_rate_ms"], AllOf(Ge(3550), Le(3650)));
    EXPECT_THAT(counts["frame_rate_fps"], AllOf(Ge(59), Le(61)));
    EXPECT_THAT(counts["memory_system_mb"], AllOf(Ge(29), Le(31)));
    EXPECT_EQ(counts["memory_gc_mb"], counts["memory_system_mb"]);
}

// Each drive seeds all that is random differently; the scenario's own seed decides the track.
TEST(Scenarios, TwoTimedRunsPlayTheSameChunksAtTheSamePlaces) {
    const SaveFolder saves;
    std::string everySecond;
    for (int second = 0; second < 70; ++second) {
        everySecond += "step 60\n";
    }
    std::vector<std::vector<Json>> places;
    std::string errors;
    for (int drive = 0; drive < 2; ++drive) {
        std::vector<Json>& seen = places.emplace_back();
        for (const Json& answer : Drive({"--scenario", "1"}, everySecond, saves, &errors, drive + 1)) {
            if (answer["state"] == "Run") {
                seen.push_back(Json::Object{{"chunk", answer["chunk"]},
                                            {"z", answer["z"]},
                                            {"coins", answer["coins"]},
                                            {"score", answer["score"]}});
            }
        }
    }
    EXPECT_GE(places[0].size(), 55U);
    EXPECT_EQ(places[0], places[1]);
    EXPECT_THAT(errors, HasSubstr("No results file was given, so the results are dropped"));
}

TEST(Scenarios, ABadRequestIsOneLineBeforeAnyWindow) {
    const SaveFolder saves, misnamed;
    WriteFile(misnamed.Path() / "settings/com.vorn.build.testlab.json",
              R"({"Scenarios": [{"Label": "Gone", "Name": "NoSuchScenario"}]})");
    const struct {
        std::vector<std::string> options;
        std::string message;
    } cases[] = {
        {{"--scenario", "0"}, "--scenario: takes the number of a scenario, from 1"},
        {{"--scenario", "7"}, "The Scenario index is out of range"},
        {{"--scenario", "x"}, "--scenario: takes the number of a scenario"},
        {{"--scenario", "1", "--results", (saves.Path() / "no/such/folder/r.json").string()},
         "cannot write the results"},
        {{"--results", (saves.Path() / "r.json").string()}, "--results requires --scenario"},
        {{"--scenario", "1", "--data-dir", misnamed.Path().string()},
         "No scenario found matching name: NoSuchScenario"},
    };
    for (const std::string& program : {GameProgram, DriverProgram}) {
        for (auto [command, message] : cases) {
            command.insert(command.begin(), program);
            // No display: a window would fail with a message of its own.
            ChildProcess game(
                command, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_DATA_HOME=" + saves.Path().string()});
            EXPECT_NE(game.Wait(), 0) << message;
            EXPECT_THAT(game.ErrorOutput(), HasSubstr(message));
            EXPECT_EQ(std::ranges::count(game.ErrorOutput(), '\n'), 1) << game.ErrorOutput();
        }
    }
}

TEST(Scenarios, ThePlayersOwnDataIsNeverTouched) {
    // The player's folder, where a game without --data-dir keeps its progress.
    const SaveFolder saves;
    saves.WriteVeteran();
    const TempFolder dataHome;
    std::filesystem::create_directory_symlink(saves.Path(), dataHome.Path() / "kestrel");
    const std::map<std::string, std::string> before = Snapshot(saves.Path());
    const TempFolder scratch;
    for (const std::string number : {"1", "2", "3", "4", "5", "6"}) {
        ChildProcess driver(
            {DriverProgram, "--services", "none", "--seed", "1", "--scenario", number},
            {"DISPLAY", "XDG_DATA_HOME=" + dataHome.Path().string(), "TMPDIR=" + scratch.Path().string()},
            "until Terminate 6000\nstep 10\n");
        EXPECT_EQ(driver.Wait(), 0) << driver.ErrorOutput();
    }
    EXPECT_EQ(Snapshot(saves.Path()), before);
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Path())) << "each scenario's own folder goes with it";
}

} // namespace
} // namespace kestrel
