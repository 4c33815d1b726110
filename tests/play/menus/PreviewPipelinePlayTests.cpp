#include "engine/render/QualitySettings.h"
#include "play/support/Play.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/home/boards/ScreenBoardSelection.h"
#include "ui/screens/home/riders/ScreenRiderDetails.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using testing::IsEmpty;

std::shared_ptr<RenderPipeline> InForce() {
    return PerGame<QualitySettings>().Pipeline();
}

template <class Screen>
Screen& Shown(Play& game) {
    return *game.Systems().Worlds.ByName("ui").FirstComponentOrThrow<ui::UIScreenInstance<Screen>>().Screen;
}

/// From home, as a player goes: the riders' tab, then the rider's cell.
void OpenDetails(Play& game, std::string_view rider) {
    game.Press("btnRider");
    game.Reach("ScreenRiderSelection", 120);
    game.Step(30);
    const std::vector<VisibleElement> elements = game.Elements();
    const auto name = std::ranges::find_if(
        elements, [&](const VisibleElement& label) { return label.Name == "name" && label.Text == rider; });
    ASSERT_NE(name, elements.end()) << rider;
    game.Tap(name->Bounds.Center());
    game.Reach("ScreenRiderDetails", 120);
    game.Step(60);
}

void CloseDetails(Play& game) {
    game.Press("close");
    game.Until([&] { return !game.Shows("ScreenRiderDetails"); }, 120);
    game.Step(1);
}

TEST(PreviewPipeline, RiderDetailsAndItsBoardsDrawInThePreviewsPipelineAndLeavingBringsTheLevelsBack) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play game(saves);
    game.ReachHome();
    const std::shared_ptr<RenderPipeline> level = InForce();

    OpenDetails(game, "Ilko");
    const std::shared_ptr<RenderPipeline> preview =
        Shown<ui::ScreenRiderDetails>(game).Preview().OverrideRenderPipelineAsset;
    ASSERT_TRUE(preview) << "the details name a pipeline of their own";
    EXPECT_NE(preview, level);
    EXPECT_EQ(InForce(), preview);
    EXPECT_TRUE(preview->EdgeFilter && !preview->SmoothEdges && !preview->Shadows && preview->RenderScale == 1)
        << "smoothed by the pass over the pixels, without shadow maps, at full scale";

    game.Press("boardSelectionButton");
    game.Reach("ScreenBoardSelection", 300);
    game.Step(30);
    EXPECT_EQ(Shown<ui::ScreenBoardSelection>(game).Preview().OverrideRenderPipelineAsset, preview);
    EXPECT_EQ(InForce(), preview) << "a second stage over the first";
    game.Press("closeButton");
    game.Step(10);
    EXPECT_EQ(InForce(), level) << "the first override remembered the level's, and the clear restores it";

    CloseDetails(game);
    EXPECT_EQ(InForce(), level);

    // The boards alone, from a second showing of the details.
    OpenDetails(game, "Ilko");
    game.Press("boardSelectionButton");
    game.Reach("ScreenBoardSelection", 300);
    EXPECT_EQ(InForce(), preview);
    game.Key("Escape");
    game.Until([&] { return !game.Shows("ScreenBoardSelection"); }, 120);
    CloseDetails(game);
    EXPECT_EQ(InForce(), level);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(PreviewPipeline, AQualityLevelChosenAfterAPreviewIsTheOneInForce) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play game(saves);
    game.ReachHome();
    const int before = PerGame<QualitySettings>().Level();
    const std::shared_ptr<RenderPipeline> first = InForce();
    OpenDetails(game, "Ilko");
    CloseDetails(game);
    ASSERT_EQ(InForce(), first);

    game.Press("btnHome");
    game.Reach("ScreenMain", 120);
    game.Press("btnSettingsMenu");
    game.Reach("ScreenSettings", 120);
    game.Step(30);
    game.Press("togglePerformanceBoost");
    game.Step(10);
    ASSERT_NE(PerGame<QualitySettings>().Level(), before);
    const std::shared_ptr<RenderPipeline> chosen = InForce();
    EXPECT_NE(chosen, first) << "the new level's own";
    EXPECT_EQ(chosen->SmoothEdges, PerGame<QualitySettings>().Level() == 1);
    game.Key("Escape");
    game.Until([&] { return !game.Shows("ScreenSettings"); }, 120);

    // A preview shown over the new level hands back that level's pipeline, not the one of the first.
    OpenDetails(game, "Ilko");
    EXPECT_NE(InForce(), chosen);
    CloseDetails(game);
    EXPECT_EQ(InForce(), chosen);

    OpenDetails(game, "Ilko");
    // The player's choice while a preview is up, as the debug menu's quality switch makes it.
    PerGame<QualitySettings>().SetLevel(before);
    const std::shared_ptr<RenderPipeline> during = InForce();
    EXPECT_EQ(during, first);
    CloseDetails(game);
    EXPECT_EQ(InForce(), during) << "what was remembered before the choice is stale";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel
