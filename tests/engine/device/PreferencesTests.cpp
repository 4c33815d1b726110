/*
 * Checks that preferences are saved whole without touching what lies beside them, and that stored
 * values of the wrong kind read as the fallback. SetInt writes to preferences.json at once, so a
 * newly built Preferences shows what reached the disk. Warnings are counted through the lines and
 * errors that TestRuntime collects.
 */
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/device/Preferences.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

#include <functional>
#include <sys/stat.h>

namespace kestrel {

TEST(Preferences, WhatLiesBesideThemIsNeitherWrittenNorRemovedAndTheyAreSavedWhole) {
    namespace fs = std::filesystem;
    // Each was laid where the preferences were once written before they took their place.
    const struct {
        std::string_view Kind;
        std::function<void(const fs::path& name, const fs::path& outside)> Lay;
    } cases[] = {
        {"a link to a file elsewhere",
         [](const fs::path& name, const fs::path& outside) {
             WriteFile(outside, "not the game's");
             fs::create_symlink(outside, name);
         }},
        {"a link to a device", [](const fs::path& name, const fs::path&) { fs::create_symlink("/dev/full", name); }},
        {"a FIFO", [](const fs::path& name, const fs::path&) { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); }},
    };
    for (const auto& [kind, lay] : cases) {
        SCOPED_TRACE(kind);
        TestRuntime game;
        const fs::path folder = PerGame<Application>().DataFolder;
        const fs::path beside = folder / "preferences.json.new";
        // Lies outside the data folder, named after it, and is therefore removed by the test
        // itself. Only the first case creates it.
        const fs::path outside = folder.parent_path() / (folder.filename().string() + "-elsewhere");
        engine::Preferences preferences;
        // Saved before the obstacle is laid, so that the later save has an older value to carry
        // along.
        preferences.SetInt("kept", 1);
        lay(beside, outside);
        // symlink_status looks at the link itself; status would follow it and report the target's
        // type.
        const fs::file_status laid = fs::symlink_status(beside);
        preferences.SetInt("saved", 2);
        EXPECT_EQ(engine::Preferences().GetInt("saved"), 2);
        EXPECT_EQ(engine::Preferences().GetInt("kept"), 1);
        // A regular file here also rules out that the obstacle was moved into the place of the
        // preferences.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "preferences.json")));
        EXPECT_EQ(fs::symlink_status(beside).type(), laid.type());
        if (fs::exists(outside)) {
            EXPECT_EQ(ReadFile(outside), "not the game's");
            fs::remove(outside);
        }
        EXPECT_THAT(game.Errors(), testing::IsEmpty());
    }
}

TEST(Preferences, AValueOfTheWrongKindReadsAsTheFallbackWithOneWarningNamingItsKey) {
    TestRuntime game;
    // 2147483648 is one more than a 32-bit int holds, so it is a whole number and still out of
    // range.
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
        // Both reads of a number below may add one line between them, as the warning is given once
        // for a key and not once for a read.
        const std::size_t before = game.Lines().size();
        if (key == "text") {
            EXPECT_EQ(preferences.GetString(key, "fallback"), "fallback");
        } else {
            EXPECT_EQ(preferences.GetInt(key, 7), 7);
            // FindInt has no fallback to give, so a value of the wrong kind reads as if there were
            // none.
            EXPECT_EQ(preferences.FindInt(key), std::nullopt) << "told of once";
        }
        ASSERT_EQ(game.Lines().size(), before + 1);
        EXPECT_THAT(game.Lines().back(), testing::HasSubstr(line));
    }
    EXPECT_EQ(preferences.GetInt("kept"), 3);
    EXPECT_EQ(preferences.GetString("name"), "x");
    // Reading the two good values has added no line to the five warnings.
    EXPECT_EQ(game.Lines().size(), std::size(cases));
    // A proper value replaces the wrong one, and the save keeps the other keys.
    preferences.SetInt("count", 2);
    EXPECT_EQ(engine::Preferences().GetInt("count"), 2);
    EXPECT_EQ(engine::Preferences().GetString("name"), "x");
}

} // namespace kestrel
