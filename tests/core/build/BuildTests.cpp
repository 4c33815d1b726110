/*
 * Writes build details and environment files into a test game's package folder and reads them back
 * through the loaders. The fixture starts the game first, then points its package at the data
 * folder, so whatever a test writes is what the loaders find.
 */
#include "core/build/BuildDetails.h"
#include "core/build/BuildEnvironments.h"
#include "core/logging/Logs.h"
#include "core/storage/AssetReader.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel {

struct BuildTest : testing::Test {
    TestRuntime Game;
    // Assignment runs from right to left: the package folder becomes the data folder, and Package
    // keeps the same path. It has to follow Game, whose settings it changes.
    std::filesystem::path Package = PerGame<Application>().PackageFolder = PerGame<Application>().DataFolder;
};

TEST_F(BuildTest, DefaultsStandInOnlyForAWholeFile) {
    EXPECT_EQ(BuildDetailsReader::Read(Logs::Bootstrap()).Branch, "-");
    EXPECT_THAT(Game.Lines(), testing::IsEmpty());
    WriteFile(Package / "build/details.json", "null");
    EXPECT_EQ(BuildDetailsReader::Read(Logs::Bootstrap()).Branch, "-");
    // A missing file gives the defaults silently; one that holds null gives them too but leaves
    // two log lines.
    EXPECT_EQ(Game.Lines().size(), 2u);
    WriteFile(Package / "build/details.json", R"({"version": "2", "extra": 1})");
    EXPECT_EQ(BuildDetailsReader::Read(Logs::Bootstrap()).Version, "2");
    // A file that is present gets no defaults for single members: the absent branch is empty, not
    // "-".
    EXPECT_EQ(BuildDetailsReader::Read(Logs::Bootstrap()).Branch, std::nullopt);
}

TEST_F(BuildTest, EnvironmentsLoadOnceAndJoinByTheirId) {
    WriteFile(
        Package / "environments/environment_build",
        R"({"clientEnvironment": "release", "environmentScriptingDefine": "B", "androidSigning": {"id": "UPLOAD"}})");
    WriteFile(Package / "environments/environment_client",
              ToJson(ClientEnvironment::CreateReleaseEnvironment()).Text());
    const auto handler = std::make_shared<EnvironmentHandler>(Logs::Bootstrap(), AssetReader::MakeScoped(""));
    std::optional<BuildEnvironment> loaded;
    // The request is made before anything is loaded, so the callback has to wait for the load.
    EnvironmentHandler::RequestBuildEnvironment([&](const BuildEnvironment& build) { loaded = build; });
    handler->LoadEnvironments();
    // The second call only logs the line expected at the end.
    handler->LoadEnvironments();
    ASSERT_TRUE(Game.StepUntil([&] { return loaded.has_value(); }));
    // The build's own define comes first, then the one from the client environment named by
    // "release".
    EXPECT_EQ(loaded->ScriptingDefineString(), "B,CLIENT_RELEASE");
    EXPECT_EQ(loaded->androidSigning.Id(), "upload");
    EXPECT_EQ(loaded->XCodeVersion(), "LATEST");
    EXPECT_EQ(CompressionType(5).Id(), "Default");
    EXPECT_THAT(Game.Lines(), testing::ElementsAre("Trying to load environments again when it's already loaded"));
}

} // namespace kestrel
