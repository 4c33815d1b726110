/*
 * Checks that a ShownContentReader gathers texts, sprites, riders, boards and districts from the
 * built package, gives out the same set while nothing changes, and builds a new one once a file is
 * laid over a packaged one. The test mounts the package's content, takes one set, adds changed
 * copies of two files and takes a second set to compare with the first. It needs the package in
 * the bin folder, and a TestRuntime that is made before the reader, since the assets belong to the
 * running game.
 */
#include "economy/boards/BoardsConfig.h"
#include "economy/districts/DistrictConfigs.h"
#include "economy/riders/RiderRoster.h"
#include "engine/assets/Assets.h"
#include "engine/base/Files.h"
#include "gamedata/DataTags.h"
#include "startup/ContentTypes.h"
#include "startup/ShownContentReader.h"
#include "support/TestFolders.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel::startup {
namespace {

/// The reader of the built package's content.
ShownContentReader PackageReader() {
    RegisterContentTypes();
    Assets& assets = PerGame<Assets>();
    // The mount comes before the loads, whose names are relative to this content folder.
    assets.Files.Mount(BinFolder() / "package" / "content");
    return ShownContentReader(assets.Load<economy::CharactersDataConfig>("config/CharactersDataConfig"),
                              assets.Load<economy::BoardsConfig>("config/BoardsConfig"),
                              assets.Load<economy::DistrictSetConfig>("config/DistrictSetConfig"));
}

TEST(ShownContentReader, ReadsWhatTheScreensLookUpAndReadsAnewOnceAFileIsLaidOver) {
    const TestRuntime runtime;
    ShownContentReader reader = PackageReader();
    const std::shared_ptr<const gamedata::ShownContent> package = reader.Current();
    EXPECT_TRUE(package->Texts.contains("missions.mm_score_5000.description"));
    EXPECT_TRUE(package->HasSprite("ui/shop/CoinChest"));
    EXPECT_FALSE(package->HasSprite("ui/shop/CoinCrate"));
    EXPECT_FALSE(package->HasSprite("ui/CoinChest")) << "found in an atlas of another folder";
    EXPECT_TRUE(package->Riders.contains(DataTags::Character::Ilko));
    EXPECT_TRUE(package->Boards.contains(DataTags::Boards::Default));
    EXPECT_TRUE(package->Districts.contains(DataTags::Districts::Brooklyn));
    EXPECT_FALSE(package->Districts.contains(DataTags::Districts::Sewer));
    // This compares pointers, so a second set with equal contents would fail too.
    EXPECT_EQ(reader.Current(), package) << "read again though nothing was laid";

    // What a bundle lays is what the next set is held to.
    Json strings = Json::Parse(ReadFile(BinFolder() / "package/content/localization_strings_en.txt"));
    strings.AsObject()["missions.laid.description"] = Json("Laid");
    // The name is relative to the mounted content folder, so this copy covers the packaged file of
    // the same name.
    PerGame<Assets>().Files.Add("localization_strings_en.txt", strings.Text());
    Json atlas = Json::Parse(ReadFile(BinFolder() / "package/content/ui/shop/Atlas.json"));
    // The new name points at a sprite that the package already has, so no image is needed.
    atlas["sprites"]["CoinCrate"] = Json("ui/shop/CoinChest");
    PerGame<Assets>().Files.Add("ui/shop/Atlas.json", atlas.Text());
    const std::shared_ptr<const gamedata::ShownContent> laid = reader.Current();
    EXPECT_TRUE(laid->Texts.contains("missions.laid.description"));
    EXPECT_TRUE(laid->HasSprite("ui/shop/CoinCrate"));
    EXPECT_FALSE(package->HasSprite("ui/shop/CoinCrate")) << "a copy read before changed";
    EXPECT_FALSE(package->Texts.contains("missions.laid.description")) << "a copy read before changed";
}

} // namespace
} // namespace kestrel::startup
