/*
 * Checks how a temporary render pipeline override interacts with the quality level's own pipeline.
 * Each test starts at level 1, sets or clears overrides through Quality, and compares the pipeline
 * in force by pointer.
 */
#include "engine/render/QualitySettings.h"
#include "run/quality/Quality.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel::run {
namespace {

std::shared_ptr<RenderPipeline> MakePipeline() {
    return std::make_shared<RenderPipeline>();
}

class PipelineOverride : public testing::Test {
protected:
    // The runtime member already exists when this body runs, so the level is set on the settings
    // of this test's own game.
    PipelineOverride() { Settings().SetLevel(1); }

    static QualitySettings& Settings() { return PerGame<QualitySettings>(); }
    static std::shared_ptr<RenderPipeline> Current() { return Settings().Pipeline(); }

    TestRuntime _runtime;
};

TEST_F(PipelineOverride, OverridesInARowRememberTheFirstDefaultAndOneClearRestoresIt) {
    const std::shared_ptr<RenderPipeline> level = Current();
    const std::shared_ptr<RenderPipeline> first = MakePipeline();
    const std::shared_ptr<RenderPipeline> second = MakePipeline();
    Quality::OverrideRenderPipeline(first);
    EXPECT_EQ(Current(), first);
    // Here the pipeline in force is itself an override, so saving it as the default would make the
    // clear below bring back `first`.
    Quality::OverrideRenderPipeline(second);
    EXPECT_EQ(Current(), second);
    Quality::ClearOverrideRenderPipeline();
    EXPECT_EQ(Current(), level) << "not the first override";
    Quality::ClearOverrideRenderPipeline();
    EXPECT_EQ(Current(), level) << "a clear without an override changes nothing";
}

TEST_F(PipelineOverride, ALevelChosenDuringAnOverrideStaysInForce) {
    const std::shared_ptr<RenderPipeline> preview = MakePipeline();
    Quality::OverrideRenderPipeline(preview);
    Settings().SetLevel(0);
    const std::shared_ptr<RenderPipeline> performance = Current();
    Quality::ClearOverrideRenderPipeline();
    EXPECT_EQ(Current(), performance) << "the pipeline of the level chosen before the override is stale";

    // The next override remembers the new level's pipeline, not the one before it.
    Quality::OverrideRenderPipeline(preview);
    Settings().SetLevel(1);
    const std::shared_ptr<RenderPipeline> high = Current();
    // The level changed since the last override, so this one has to remember `high`. Treated as a
    // second override in a row, it would restore `performance`.
    Quality::OverrideRenderPipeline(preview);
    Quality::ClearOverrideRenderPipeline();
    EXPECT_EQ(Current(), high);
    // If both levels shared one pipeline, the checks above could not tell them apart.
    EXPECT_NE(high, performance);
}

} // namespace
} // namespace kestrel::run
