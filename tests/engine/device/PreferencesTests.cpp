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
    // Whatever is written through this name meets a full disk.
    std::filesystem::create_symlink("/dev/full", folder / "preferences.json.new");
    preferences.SetInt("lost", 2);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder / "preferences.json.new")));
    EXPECT_EQ(engine::Preferences().GetInt("kept"), 1);
    EXPECT_EQ(preferences.GetInt("lost"), 2) << "kept in memory";
    EXPECT_THAT(game.Errors(), testing::ElementsAre(testing::HasSubstr("No space left on device")));
}

} // namespace kestrel
