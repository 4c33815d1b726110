/*
 * Tests which source decides whether a feature is on, from the built-in table through game data to
 * debug settings, and that merging JSON into a settings object leaves unnamed members alone.
 */
#include "core/features/FeatureService.h"
#include "core/settings/Settings.h"
#include "gamedata/Collection.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel {

TEST(FeatureService, GameDataOverridesTheTableAndDebugOverridesBoth) {
    const TestRuntime game;
    EXPECT_FALSE(FeatureFlags::IsEnabled(Feature::Boards));

    FeatureData features;
    features.Entries = {{"Shop", "FALSE"}, {"ads", ""}, {"shopV2", "true"}};
    const auto debug = std::make_shared<DebugSettings>();
    // Two entries for the same feature cancel each other, so Trials falls back to what the table
    // says.
    debug->FeatureSettings.assign(2, FeatureSetting{Feature::Trials, {}, FeatureState::Disabled});
    FeatureService service(features, debug);
    EXPECT_FALSE(FeatureFlags::IsEnabled(Feature::Shop));
    EXPECT_TRUE(FeatureFlags::IsEnabled(Feature::Ads));
    EXPECT_FALSE(FeatureFlags::IsEnabled(Feature::ShopV2));
    EXPECT_TRUE(FeatureFlags::IsEnabled(Feature::Trials)) << "contradicting overrides are dropped";
    // The unknown name is reported in lower case and does not stop the other entries from being
    // applied.
    EXPECT_THAT(game.Errors(), testing::ElementsAre("Unsupported string format: shopv2"));

    service.SetDebugFeature(Feature::Shop, false);
    service.SetDebugFeature(Feature::Shop, true);
    EXPECT_TRUE(FeatureFlags::IsEnabled(Feature::Shop));
    // The service edits the shared settings object: the second call replaces the first one's
    // entry, and both Trials entries are gone.
    EXPECT_EQ(ToJson(debug->FeatureSettings).Text(), R"([{"v":{"Feature":1,"Provider":3,"State":1}}])");
}

TEST(DebugSettings, AFileChangesOnlyWhatItNames) {
    DebugSettings settings;
    SettingsSerializerJson::MergeDefault(settings, Json::Parse(R"({"ShowFPS": {"v": true}})"));
    EXPECT_TRUE(settings.ShowFPS);
    EXPECT_EQ(settings.SpawnIndex, -1);
}

} // namespace kestrel
