#include "core/settings/Settings.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "support/TestRuntime.h"

namespace kestrel {
namespace {

struct PlainSettings {
    static constexpr std::string_view SettingsId = "a/plain";
    int Number = 5;
    std::string Text = "built in";
    KESTREL_FIELDS(Number, Text)
};

struct MergingSettings : PlainSettings {
    void MergeSettings(const MergingSettings& other) {
        Number += other.Number;
        Text += other.Text;
    }
};

void WriteSettings(const std::filesystem::path& root, std::string_view text) {
    if (!text.empty()) {
        WriteFile(root / "settings/a_plain.json", text);
    }
}

TEST(Settings, TheDeviceOverridesThePackageAndBrokenFilesAreSkipped) {
    const struct {
        std::string_view Packaged, Device;
        int Number;
        std::string_view Text;
        std::size_t Lines, Errors;
    } cases[] = {
        {"", "", 5, "built in", 0, 0},
        {R"({"Number":1,"Text":"p"})", R"({"Number":2,"Text":"","Unknown":1})", 2, "", 0, 0},
        {R"({"Number":1,"Text":"p"})", R"({"Text":null})", 0, "p", 0, 0},
        {R"({"Number":1,"Text":"p"})", R"({"Text":"d","Number":"x"})", 1, "p", 1, 0},
        {R"({"Number":)", "", 5, "built in", 1, 1},
    };
    for (const auto& [packaged, device, number, text, lines, errors] : cases) {
        SCOPED_TRACE(fmt::format("{} {}", packaged, device));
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
    }
}

TEST(Settings, AMergeRuleSeesMissingMembersAsEmpty) {
    const TestRuntime game;
    WriteSettings(PerGame<Application>().DataFolder, R"({"Number":2})");
    EXPECT_EQ(Settings::Fetch<MergingSettings>()->Number, 7);
    EXPECT_EQ(Settings::Fetch<MergingSettings>()->Text, "built in");
}

TEST(Settings, OneObjectIsSharedUntilAReloadOrASave) {
    const TestRuntime game;
    const auto first = Settings::Fetch<PlainSettings>();
    EXPECT_EQ(Settings::Fetch<PlainSettings>(), first);
    EXPECT_NE(Settings::Fetch<PlainSettings>(true), first);
    Settings::Manager().Save(PlainSettings{9, "saved"});
    EXPECT_EQ(Settings::Fetch<PlainSettings>()->Number, 9);
    EXPECT_EQ(first->Number, 5);
    EXPECT_THROW(SettingsManager(nullptr, {}).Save(*first), Exception);
}

} // namespace
} // namespace kestrel
