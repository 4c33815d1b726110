#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/device/Preferences.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel {

TEST(Preferences, AWriteThatTheDiskCutsShortLeavesNothingBehind) {
    TestRuntime game;
    const std::filesystem::path folder = PerGame<Application>().DataFolder;
    engine::Preferences preferences;
    preferences.SetInt("kept", 1);
    // Nothing can be written through this name: a write never goes through to a device.
    std::filesystem::create_symlink("/dev/full", folder / "preferences.json.new");
    preferences.SetInt("lost", 2);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder / "preferences.json.new")));
    EXPECT_EQ(engine::Preferences().GetInt("kept"), 1);
    EXPECT_EQ(preferences.GetInt("lost"), 2) << "kept in memory";
    EXPECT_THAT(game.Errors(), testing::ElementsAre(testing::HasSubstr("preferences.json.new: a device has its name")));
}

TEST(Preferences, AValueOfTheWrongKindReadsAsTheFallbackWithOneWarningNamingItsKey) {
    TestRuntime game;
    WriteFile(PerGame<Application>().DataFolder / "preferences.json",
              R"({"text":5,"count":"500","huge":2147483648,"fraction":1.5,"none":null,"kept":3,"name":"x"})");
    engine::Preferences preferences;
    const struct {
        std::string Key;
        std::string Line;
    } cases[] = {
        {"text", "Stored preferences: text: 5 is not a text, read as \"fallback\""},
        {"count", "Stored preferences: count: \"500\" is not a whole number, read as 7"},
        {"huge", "Stored preferences: huge: the number is out of range, read as 7"},
        {"fraction", "Stored preferences: fraction: 1.5 is not a whole number, read as 7"},
        {"none", "Stored preferences: none: null is not a whole number, read as 7"},
    };
    for (const auto& [key, line] : cases) {
        SCOPED_TRACE(key);
        const std::size_t before = game.Lines().size();
        if (key == "text") {
            EXPECT_EQ(preferences.GetString(key, "fallback"), "fallback");
        } else {
            EXPECT_EQ(preferences.GetInt(key, 7), 7);
            EXPECT_EQ(preferences.FindInt(key), std::nullopt) << "told of once";
        }
        ASSERT_EQ(game.Lines().size(), before + 1);
        EXPECT_THAT(game.Lines().back(), testing::HasSubstr(line));
    }
    EXPECT_EQ(preferences.GetInt("kept"), 3);
    EXPECT_EQ(preferences.GetString("name"), "x");
    EXPECT_EQ(game.Lines().size(), std::size(cases));
    preferences.SetInt("count", 2);
    EXPECT_EQ(engine::Preferences().GetInt("count"), 2);
    EXPECT_EQ(engine::Preferences().GetString("name"), "x");
}

} // namespace kestrel
