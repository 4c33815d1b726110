/*
 * Checks how testlab settings pick and merge scenarios, and how the desktop context handles its
 * results file. The settings tests work on plain values, while the context tests start a
 * TestRuntime first and, where a file matters, a temporary folder. A context is built from a
 * scenario number, a results path and a log, and the bytes then go through its Results stream, so
 * the tests read back either the file or the logged lines.
 */
#include "core/logging/Logs.h"
#include "debug/testlab/TestlabContext.h"
#include "debug/testlab/TestlabSettings.h"
#include "engine/base/Exception.h"
#include "support/TestFolders.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sys/stat.h>

namespace kestrel::debug {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

TEST(TestlabSettings, ScenariosAreNumberedFromOne) {
    const TestlabSettings settings{.Scenarios = {{"One", "a"}, {"Two", "b"}, {"Three", "c"}}};
    // Number 3 gives the third entry, so the number is one more than the position in the list; 4
    // is already out of range for three scenarios.
    EXPECT_EQ(Testlab::GetScenarioFromSettings(settings, 3), (TestlabScenario{"Three", "c"}));
    const struct {
        int number;
        std::string_view message;
    } refused[] = {{0, "Scenario index has to be bigger than 0"},
                   {-2, "Scenario index has to be bigger than 0"},
                   {4, "The Scenario index is out of range"}};
    for (const auto& [number, message] : refused) {
        EXPECT_THAT([&] { static_cast<void>(Testlab::GetScenarioFromSettings(settings, number)); },
                    testing::ThrowsMessage<ArgumentOutOfRangeException>(message))
            << number;
    }
}

TEST(TestlabSettings, AFileTakesOnlyWhatItGives) {
    TestlabSettings packaged{.MainScene = "testlab", .DefaultEditorScenarioIndex = 2, .Scenarios = {{"One", "a"}}};
    // A string of blanks, an index of 0 and an empty list each count as not given, so the earlier
    // values stay.
    packaged.MergeSettings({.MainScene = "  ", .DefaultEditorScenarioIndex = 0, .Scenarios = {}});
    EXPECT_EQ(packaged.MainScene, "testlab");
    EXPECT_EQ(packaged.DefaultEditorScenarioIndex, 2);
    EXPECT_THAT(packaged.Scenarios, ElementsAre(TestlabScenario{"One", "a"}));

    packaged.MergeSettings({.MainScene = "other", .DefaultEditorScenarioIndex = 5, .Scenarios = {{"Two", "b"}}});
    EXPECT_EQ(packaged.MainScene, "other");
    EXPECT_EQ(packaged.DefaultEditorScenarioIndex, 5);
    // A list that is given replaces the old one whole; the scenarios are not joined.
    EXPECT_THAT(packaged.Scenarios, ElementsAre(TestlabScenario{"Two", "b"}));
}

TEST(TestlabContextDesktop, EmptiesTheResultsFileAndWritesEachStreamToIt) {
    TestRuntime game;
    const TempFolder folder;
    const std::filesystem::path results = folder.Path() / "r.json";
    // The old text makes the empty read below meaningful: it shows that the constructor clears the
    // file before anything is written.
    std::ofstream(results) << "an older run's results";
    {
        // The inner block ends the context before the last read, so that read does not depend on
        // when writes are flushed.
        const TestlabContextDesktop context(2, results, Log::Null);
        EXPECT_EQ(context.Scenario(), 2);
        EXPECT_EQ(ReadFile(results), "");
        const std::string_view first = "{\n", second = "}\n";
        context.Results()->Write(std::as_bytes(std::span(first)));
        context.Results()->Write(std::as_bytes(std::span(second)));
    }
    EXPECT_EQ(ReadFile(results), "{\n}\n");
}

TEST(TestlabContextDesktop, AFileThatCannotBeWrittenIsRefusedAtOnce) {
    TestRuntime game;
    const TempFolder folder;
    // Two ways to fail: the parent folder does not exist, or the path is itself a folder.
    const std::filesystem::path places[] = {folder.Path() / "missing" / "r.json", folder.Path()};
    for (const std::filesystem::path& place : places) {
        EXPECT_THAT([&] { TestlabContextDesktop(1, place, Log::Null); },
                    testing::ThrowsMessage<IOException>(HasSubstr("cannot write the results to " + place.string())));
    }
}

TEST(TestlabContextDesktop, WithoutAFileTheResultsAreDroppedWithOneWarning) {
    TestRuntime game;
    const TestlabContextDesktop context(1, {}, Logs::Default());
    const std::string_view bytes = "{";
    context.Results()->Write(std::as_bytes(std::span(bytes)));
    context.Results()->Write(std::as_bytes(std::span(bytes)));
    // Two writes went in, yet ElementsAre with one matcher accepts exactly one line, so the
    // warning must not repeat per write.
    EXPECT_THAT(game.Lines(), ElementsAre(HasSubstr("No results file was given")));
}

} // namespace
} // namespace kestrel::debug
