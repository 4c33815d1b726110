/*
 * Builds small canvas scenes from JSON and checks where their parts land, in canvas units or
 * screen pixels. Show puts the scene under root, game.Step runs a frame that takes up later
 * changes, and Pixels and Get read the result by object name. The drawing tests have CanvasSystem
 * fill a DrawList2D and look at its batches, vertices and covering answers. The expected numbers
 * fit a screen of 500 by 1000 pixels showing 1000 by 2000 units, so a unit is half a pixel, with y
 * growing upwards.
 */
#include "CanvasFixture.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/render/DrawList2D.h"
#include "support/allocations/AllocationCounter.h"

namespace kestrel {
namespace {

using CanvasLayout = CanvasFixture;

TEST_F(CanvasLayout, AnchorsFollowAScreenThatGrowsBeyondTheReference) {
    Show(R"({"name": "Corner", "components": {"UIRect": {"anchor": "TopRight", "position": [-20, -40], "size": 100}}},
            {"name": "Sheet", "components": {"UIRect": {"anchor": "Fill", "inset": [10, 20, 30, 40]}}})");
    // The right edge is 500 - 20 / 2 = 490 and the top 1000 - 40 / 2 = 980, with 100 units making
    // 50 pixels.
    EXPECT_EQ(Pixels("Corner"), (Box2{{440, 930}, {490, 980}}));
    // The inset runs left, top, right, bottom: 40 units at the bottom give y 20, and 20 at the top
    // give 1000 - 10 = 990.
    EXPECT_EQ(Pixels("Sheet"), (Box2{{5, 20}, {485, 990}}));
    // The width is now four times as large but the height only twice, and the smaller ratio
    // decides: a unit becomes one pixel, so the corner's right edge is 2000 - 20 = 1980.
    PerGame<Application>().ScreenSize = {2000, 2000};
    EXPECT_EQ(Pixels("Corner"), (Box2{{1880, 1860}, {1980, 1960}}));
}

TEST_F(CanvasLayout, MovingTheObjectMovesTheAnchoredPositionAndTheReverse) {
    Show(R"({"name": "Icon", "components": {"UIRect": {"anchor": "Top", "size": 100}}})");
    root->Find("Icon")->SetPosition({30, 0, 0});
    game.Step();
    // Position counts from the parent's middle and the anchored position from its top edge, 1000
    // units higher, so y 0 reads as -1000.
    EXPECT_EQ(Get("Icon").AnchoredPosition(), Vec2(30, -1000));
    // The reverse needs no step: 1000 - 100 = 900 is read straight after the call.
    Get("Icon").SetAnchoredPosition({0, -100});
    EXPECT_EQ(root->Find("Icon")->Position(), Vec3(0, 900, 0));
}

TEST_F(CanvasLayout, NestedGroupsSizeThemselvesToWrappedTextAndSkipHiddenRows) {
    Show(R"({"name": "List", "components": {
                "UIRect": {"anchor": "Top", "size": [400, 0], "fitHeight": true},
                "VerticalLayout": {"padding": [20, 10, 20, 10], "spacing": 4, "stretch": true}},
             "children": [
               {"name": "Text", "components": {"UIRect": {"fitHeight": true}, "Label": {"text": "one", "size": 50, "wrap": true}}},
               {"name": "Row", "components": {"UIRect": {"size": [0, 100]}, "HorizontalLayout": {"stretch": true}}, "children": [
                 {"components": {"UIRect": {"size": [60, 0]}}},
                 {"name": "Third", "components": {"UIRect": {"flex": 1}}},
                 {"components": {"UIRect": {"flex": 2}}}]}]})");
    // Padding of 10 above and below, one text line of 60, the spacing of 4 and the row of 100 make
    // 184.
    EXPECT_NEAR(Get("List").Size().y, 10 + 60 + 4 + 100 + 10, 0.01);
    // The row is 400 - 2 * 20 = 360 wide. The fixed 60 leaves 300, shared 1 to 2 by flex, so this
    // part gets 100; its height is stretched to the row's.
    EXPECT_EQ(Get("Third").Size(), Vec2(100, 100));
    // The list is centred, so it starts at unit 300; 20 of padding and the 60 of the first part
    // lead to 380, which is pixel 190.
    EXPECT_EQ(Pixels("Third").Min.x, 190);

    Get<Label>("Text").SetText("wrapping wrapping wrapping");
    root->Find("Row")->SetActive(false);
    // Lays out at once, without waiting for a frame. The text now wraps to three lines, and the
    // hidden row takes its spacing of 4 away with it.
    Get("List").RebuildLayout();
    EXPECT_NEAR(Get("List").Size().y, 10 + 3 * 60 + 10, 0.01);
}

TEST_F(CanvasLayout, ARowFollowsObjectsAndPartsThatComeGoAndChangeOrderBetweenFrames) {
    Show(R"({"name": "Row", "components": {"UIRect": {"anchor": "TopLeft", "size": [1000, 100]},
                                           "HorizontalLayout": {"align": "TopLeft"}},
             "children": [{"name": "A", "components": {"UIRect": {"size": 100}}},
                          {"name": "B", "components": {"UIRect": {"size": 100}}}]})");
    EXPECT_EQ(Pixels("B").Min.x, 50);

    // Disabling the part and deactivating its object are separate switches, and either must close
    // the gap. Each is undone before the next is tried, so that only one is in force at a time.
    Get("A").SetEnabled(false);
    game.Step();
    EXPECT_EQ(Pixels("B").Min.x, 0) << "a part switched off";
    Get("A").SetEnabled(true);
    root->Find("A")->SetActive(false);
    game.Step();
    EXPECT_EQ(Pixels("B").Min.x, 0) << "an object switched off";
    root->Find("A")->SetActive(true);

    const Ref<SceneObject> first = SceneObject::Create("First", root->Find("Row"));
    first->AddComponent<UIRect>()->SetSizeDelta({300, 100});
    first->SetSiblingIndex(0);
    game.Step();
    // 300 of the new object and 100 of A put B at unit 400, pixel 200.
    EXPECT_EQ(Pixels("B").Min.x, 200) << "a new object put first";
    const Ref<SceneObject> empty = SceneObject::Create("Empty", root->Find("Row"));
    empty->SetSiblingIndex(0);
    // This frame lays the row out while the object has no UIRect, so that the part added below
    // arrives at a child the row has already passed over.
    game.Step();
    empty->AddComponent<UIRect>()->SetSizeDelta({200, 100});
    game.Step();
    // 200 + 300 + 100 = 600 units stand before B. Without First, 300 remain, which is pixel 150 in
    // the last check.
    EXPECT_EQ(Pixels("B").Min.x, 300) << "a part added to an object that had none";
    DestroyImmediate(first);
    game.Step();
    EXPECT_EQ(Pixels("B").Min.x, 150);
}

TEST_F(CanvasLayout, AGridTakesAsManyColumnsAsFit) {
    Show(R"({"name": "Grid", "components": {
                "UIRect": {"anchor": "TopLeft", "size": [220, 0], "fitHeight": true},
                "GridLayout": {"cellSize": 100, "spacing": 20, "align": "TopLeft"}},
             "children": [{"components": {"UIRect": {}}}, {"components": {"UIRect": {}}}, {"name": "Last", "components": {"UIRect": {}}}]})");
    // Two cells and one gap take 100 + 20 + 100 = 220, exactly the width, so an exact fit still
    // counts. Three children need two rows, again 220 high.
    EXPECT_EQ(Get("Grid").Size().y, 220);
    // The third cell opens the second row: its top is 2000 - 120 = 1880 units, pixel 940.
    EXPECT_EQ(Pixels("Last"), (Box2{{0, 890}, {50, 940}}));
}

TEST_F(CanvasLayout, AScreenIsOneDrawCutToItsMasksAndAllocatesNothingWhileUnchanged) {
    Show(R"({"components": {"UIRect": {"size": 200}, "Mask": {}}, "children": [
              {"components": {"UIRect": {"size": 600}, "Panel": {"outline": 8}, "Image": {"sprite": "ui/sprites/Coin"}}},
              {"components": {"Label": {"text": "A long line <sprite name=\"key\">", "outline": 0.1}}}]},
            {"components": {"CanvasGroup": {"alpha": 0}, "Image": {}}})");
    DrawList2D list;
    PerGame<CanvasSystem>().Draw(list);
    // Panel, sprite, text and the sprite within the text share one batch, so neither a change of
    // picture nor the mask may split it.
    EXPECT_EQ(list.Batches().size(), 1u);
    for (const Vertex2D& vertex : list.Vertices()) {
        // The mask of 200 units is centred on the screen, which gives 100 pixels around (250,
        // 500). The children reach beyond it, so the vertices themselves must have been cut. The
        // margin only absorbs rounding.
        ASSERT_TRUE((Box2{{200, 450}, {300, 550}}).Grown(0.01f).Contains(vertex.Position));
    }
    list.Clear();
    // Counting starts after the first draw, which may allocate, and after Clear, so the list can
    // fill the room it already has.
    const AllocationCounter allocations;
    game.Step();
    PerGame<CanvasSystem>().Draw(list);
    EXPECT_EQ(allocations.Count(), 0u);
}

TEST_F(CanvasLayout, AnObjectIsDrawnTurnedAndScaledAsItsPlaceSays) {
    Show(R"({"name": "Bar", "components": {"UIRect": {"size": [200, 100]}, "Image": {}}})");
    // Unturned, the bar is 100 by 50 pixels around (250, 500). Scale works along the bar's own
    // axes before the turn: in the last case the height of 50 becomes 150 and then lies along x,
    // from 175 to 325.
    const struct {
        float turn;
        Vec3 scale;
        Box2 pixels;
    } cases[] = {
        {0, Vec3(1), {{200, 475}, {300, 525}}},
        {0, {2, 1, 1}, {{150, 475}, {350, 525}}},
        {90, Vec3(1), {{225, 450}, {275, 550}}},
        {-90, {1, 3, 1}, {{175, 450}, {325, 550}}},
    };
    for (const auto& [turn, scale, pixels] : cases) {
        root->Find("Bar")->SetLocalRotation(Euler({0, 0, turn}));
        root->Find("Bar")->SetLocalScale(scale);
        game.Step();
        DrawList2D list;
        PerGame<CanvasSystem>().Draw(list);
        ASSERT_FALSE(list.Vertices().empty());
        // The bounds start from a real vertex; starting from an empty box at zero would pull the
        // minimum to the origin.
        Box2 drawn{list.Vertices()[0].Position, list.Vertices()[0].Position};
        for (const Vertex2D& vertex : list.Vertices()) {
            drawn = {glm::min(drawn.Min, vertex.Position), glm::max(drawn.Max, vertex.Position)};
        }
        EXPECT_LT(glm::distance(drawn.Min, pixels.Min) + glm::distance(drawn.Max, pixels.Max), 0.01f)
            << turn << " degrees: " << testing::PrintToString(drawn);
    }
}

TEST_F(CanvasLayout, OnlyPlainColourOverTheWholeScreenHidesOrVeilsWhatIsBehind) {
    // Hiding and veiling exclude each other: an opaque cover hides, a nearly opaque one veils. The
    // limit lies between alpha BE, 190 / 255 = 0.745, and C0, 192 / 255 = 0.753. A group's alpha
    // counts like the colour's own, while a sprite, a shift that bares a strip or a slight turn
    // rules out both.
    const struct {
        std::string_view image;
        bool hides, veils;
    } cases[] = {
        {R"("components": {"UIRect": {"anchor": "Fill"}, "Image": {"color": "#2F62DE"}})", true, false},
        {R"("components": {"UIRect": {"anchor": "Fill", "offset": [0, 4]}, "Image": {}})", false, false},
        {R"("components": {"UIRect": {"anchor": "Fill"}, "Image": {"color": "#2F62DEF0"}})", false, true},
        {R"("components": {"UIRect": {"anchor": "Fill"}, "Image": {"color": "#2F62DEC0"}})", false, true},
        {R"("components": {"UIRect": {"anchor": "Fill"}, "Image": {"color": "#2F62DEBE"}})", false, false},
        {R"("components": {"UIRect": {"anchor": "Fill"}, "Image": {"sprite": "ui/sprites/Coin"}})", false, false},
        {R"("components": {"UIRect": {"anchor": "Fill"}, "Image": {}, "CanvasGroup": {"alpha": 0.9}})", false, true},
        {R"("components": {"UIRect": {"anchor": "Fill"}, "Image": {}, "CanvasGroup": {"alpha": 0.5}})", false, false},
        {R"("rotation": [0, 0, 5], "components": {"UIRect": {"size": 4000}, "Image": {}})", false, false},
    };
    for (int index = 0; const auto& [image, hides, veils] : cases) {
        // Each case has an address of its own, so no template is added twice under one name.
        const std::string address = fmt::format("Cover{}", index++);
        PerGame<Assets>().Files.Add(address + ".template.json", fmt::format("{{{}}}", image));
        const Ref<SceneObject> cover = Instantiate(LoadTemplate(address), root);
        game.Step();
        DrawList2D list;
        PerGame<CanvasSystem>().Draw(list);
        EXPECT_EQ(list.Hides({{0, 0}, {500, 1000}}), hides) << image;
        EXPECT_EQ(list.Veils({{0, 0}, {500, 1000}}), veils) << image;
        // The cover must go before the next case, or an earlier opaque one would answer for a
        // later one.
        Destroy(cover);
    }
}

} // namespace
} // namespace kestrel
