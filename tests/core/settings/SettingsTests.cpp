/*
 * Tests how a settings object is built from its member initialisers, a file in the package and a
 * file on the device, and how long the result is shared. Both files have the same relative path,
 * derived from the type's id: `a/plain` becomes `settings/a_plain.json`. A type with a merge
 * method of its own combines the values by that rule. Damaged input leads to a log line, not to an
 * exception from the fetch.
 */
#include "core/settings/Settings.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

struct PlainSettings {
    static constexpr std::string_view SettingsId = "a/plain";
    int Number = 5;
    std::string Text = "built in";
    KESTREL_FIELDS(Number, Text)
};

// It inherits the id as well, so both types read the same file.
struct MergingSettings : PlainSettings {
    void MergeSettings(const MergingSettings& other) {
        Number += other.Number;
        Text += other.Text;
    }
};

void WriteSettings(const std::filesystem::path& root, std::string_view text) {
    // An empty text stands for an absent file; no empty file is written.
    if (!text.empty()) {
        WriteFile(root / "settings/a_plain.json", text);
    }
}

TEST(Settings, TheDeviceOverridesThePackageAndWhatCannotBeReadIsLeftOut) {
    const struct {
        std::string_view Packaged, Device;
        int Number;
        std::string_view Text;
        // `Lines` counts what was logged in total and `Errors` the errors among it: a damaged
        // device's file gives 1 and 0, a damaged packaged one 1 and 1.
        std::size_t Lines, Errors;
        // Part of the first logged line; left empty where the wording is not checked.
        std::string_view Line = {};
    } cases[] = {
        {"", "", 5, "built in", 0, 0},
        {R"({"Number":1,"Text":"p"})", R"({"Number":2,"Text":"","Unknown":1})", 2, "", 0, 0},
        {R"({"Number":1,"Text":"p"})", R"({"Text":null})", 0, "p", 0, 0},
        // A member of the device's file that cannot be read costs only itself.
        {R"({"Number":1,"Text":"p"})", R"({"Text":"d","Number":"x"})", 1, "d", 1, 0,
         R"(The device's settings a_plain.json: Number: "x" is not a whole number, read as 1)"},
        {"", R"({"Number":1e300,"Text":"d"})", 5, "d", 1, 0, "Number: the number is out of range, read as 5"},
        {R"({"Number":1,"Text":"p"})", R"({"Number":3,"Text":[]})", 3, "p", 1, 0, "Text: "},
        // A device's file that is no record at all is left out whole.
        {R"({"Number":1,"Text":"p"})", "[2]", 1, "p", 1, 0, "a_plain.json cannot be read"},
        {R"({"Number":1,"Text":"p"})", "null", 1, "p", 1, 0, "a_plain.json cannot be read"},
        {R"({"Number":)", "", 5, "built in", 1, 1},
    };
    for (const auto& [packaged, device, number, text, lines, errors, line] : cases) {
        SCOPED_TRACE(fmt::format("{} {}", packaged, device));
        // A runtime for each case keeps the cached object and the device's file of the case before
        // from showing through.
        const TestRuntime game;
        const TempFolder package;
        PerGame<Application>().PackageFolder = package.Path();
        WriteSettings(package.Path(), packaged);
        WriteSettings(PerGame<Application>().DataFolder, device);
        const auto settings = Settings::Fetch<PlainSettings>();
        EXPECT_EQ(settings->Number, number);
        EXPECT_EQ(settings->Text, text);
        EXPECT_EQ(game.Lines().size(), lines);
        EXPECT_EQ(game.Errors().size(), errors);
        // A wrong line count above does not end the test, so this guard keeps `front` from being
        // called on an empty list.
        if (!line.empty() && !game.Lines().empty()) {
            EXPECT_THAT(game.Lines().front(), testing::HasSubstr(line));
        }
    }
}

TEST(Settings, AMergeRuleSeesMissingMembersAsEmpty) {
    const TestRuntime game;
    WriteSettings(PerGame<Application>().DataFolder, R"({"Number":2})");
    // The file's values are merged into the built-in ones: 5 + 2 = 7, and the absent text adds
    // nothing.
    EXPECT_EQ(Settings::Fetch<MergingSettings>()->Number, 7);
    EXPECT_EQ(Settings::Fetch<MergingSettings>()->Text, "built in");
    // And one that the device's file gives damaged as missing too.
    WriteSettings(PerGame<Application>().DataFolder, R"({"Number":2,"Text":7})");
    // The reload is needed here, since a plain fetch would return the object cached before the
    // file was rewritten.
    const auto merged = Settings::Fetch<MergingSettings>(true);
    EXPECT_EQ(merged->Number, 7);
    EXPECT_EQ(merged->Text, "built in");
    EXPECT_THAT(game.Lines(), testing::ElementsAre(testing::HasSubstr("a_plain.json: Text: ")));
}

TEST(Settings, OneObjectIsSharedUntilAReloadOrASave) {
    const TestRuntime game;
    const auto first = Settings::Fetch<PlainSettings>();
    EXPECT_EQ(Settings::Fetch<PlainSettings>(), first);
    EXPECT_NE(Settings::Fetch<PlainSettings>(true), first);
    Settings::Manager().Save(PlainSettings{9, "saved"});
    // The saved values are seen without asking for a reload, while the object handed out earlier
    // keeps its own.
    EXPECT_EQ(Settings::Fetch<PlainSettings>()->Number, 9);
    EXPECT_EQ(first->Number, 5);
    // A manager built with a null first argument throws on saving.
    EXPECT_THROW(SettingsManager(nullptr, {}).Save(*first), Exception);
}

} // namespace
} // namespace kestrel
