/*
 * Loads assets through groups, scopes and entity configs, lets some loads fail, and counts the
 * handles that stay open. Each test starts its loads, steps the game so that they finish, then
 * checks what can be read and that disposing, dropping or deleting the holder brings OpenHandles
 * back to zero. All of them work on the Assets of the fixture's own game, which holds just A.txt
 * and B.txt.
 */
#include <gmock/gmock.h>

#include "core/logging/Logs.h"
#include "net/assets/AssetGroups.h"
#include "net/assets/BundleConfigSystem.h"
#include "support/TestRuntime.h"

namespace kestrel::net {
namespace {

using namespace testing;

class AssetGroups : public Test {
protected:
    AssetGroups() {
        assets.Files.Add("A.txt", "a");
        assets.Files.Add("B.txt", "b");
    }

    TestRuntime game;
    Assets& assets = PerGame<Assets>();
};

TEST_F(AssetGroups, AGroupSurvivesAFailedEntry) {
    AssetDependencyGroup group;
    const auto lookup = group.SetAssetReferences({{"A"}, {"Missing"}});
    const Task<> load = LoadDependencyGroupAsync(group);
    game.Step();

    EXPECT_TRUE(load.Succeeded());
    EXPECT_THAT(game.Errors(), ElementsAre(HasSubstr("Missing")));
    EXPECT_EQ(lookup->GetAsset<TextAsset>({"A"})->Text, "a");
    EXPECT_FALSE(lookup->GetAsset({"Missing"}));
    // B exists as a file, but this group never asked for it, so it throws, while the failed entry
    // above reads as empty.
    EXPECT_THROW((void)lookup->GetAsset({"B"}), KeyNotFoundException);
    group.Dispose();
    EXPECT_EQ(assets.OpenHandles(), 0);
}

TEST_F(AssetGroups, AScopeTakesABatchWholeOrNotAtAll) {
    const auto scope = std::make_shared<AssetScope>("menu");
    const AssetGroupChain chain({std::make_shared<AssetScope>("empty"), scope});
    const Task<> good = scope->Load({{"A"}, {"A"}});
    const Task<> bad = scope->Load({{"B"}, {"Missing"}});
    game.Step();

    EXPECT_TRUE(good.Succeeded());
    EXPECT_THROW(bad.Result(), ContentException);
    EXPECT_TRUE(chain.GetAsset({"A"}));
    EXPECT_FALSE(chain.GetAsset({"B"}));
    // Both handles are for A, asked for twice in one batch; the failed batch gave back the one for
    // B.
    EXPECT_EQ(assets.OpenHandles(), 2);
    scope->Drop();
    EXPECT_EQ(assets.OpenHandles(), 0);
}

TEST_F(AssetGroups, EveryRequestedConfigIsReleasedExactlyOnce) {
    EcsWorld world;
    EcsWorld bundles;
    EcsSystems systems(world);
    systems.AddWorld(bundles, EcsConstants::AddressableWorldName)
        .Add(std::make_shared<BundleConfigSystem>(Logs::Addressables()))
        .Inject()
        .Prepare();
    const Entity rider = world.NewEntity();
    const Entity gone = world.NewEntity();
    for (const auto& [address, target] : {std::pair{"A", rider}, {"B", rider}, {"Missing", rider}, {"A", gone}}) {
        BundleHelper(bundles).LoadConfig<TextAsset>({address}, world.PackWithWorld(target));
    }
    world.DelEntity(gone);
    systems.Run();
    game.Step();
    systems.Run();

    EXPECT_EQ(world.Get<LoadedConfig<TextAsset>>(rider).Config->Text, "a");
    EXPECT_THAT(game.Errors(), IsSupersetOf({"Load failed: unable to create typed instance on target entity",
                                             "Load failed: target entity no longer exists"}));
    // Four requests leave one handle, that of the first A on rider.
    EXPECT_EQ(assets.OpenHandles(), 1);
    world.DelEntity(rider);
    systems.Run();
    EXPECT_EQ(assets.OpenHandles(), 0);
    EXPECT_EQ(bundles.EntityCount(), 0);
}

} // namespace
} // namespace kestrel::net
