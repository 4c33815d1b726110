/*
 * Drives buttons, touch areas, scroll views, sliders and labels through scripted touches and
 * checks what they report. Each test shows a small JSON scene, finds its controls by name and then
 * taps or drags in screen pixels. Sizes in the JSON are canvas units, twice as many as the pixels
 * they cover.
 */
#include "CanvasFixture.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"

namespace kestrel {
namespace {

using testing::ElementsAre;
// The centre of the screen in pixels, where a control without an anchor of its own lies.
constexpr Vec2 Middle{250, 500};

class CanvasControls : public CanvasFixture {
protected:
    void CountClicks(std::string_view name) {
        // The listener keeps a pointer to the fixture, which outlives the controls shown in it for
        // the length of a test.
        Get<Button>(name).Clicked.Add([this] { ++clicks; });
    }
    int clicks = 0;
};

TEST_F(CanvasControls, AButtonClicksOnlyWhenPressedAndReleasedOnItWhileUsable) {
    Show(R"({"name": "Group", "components": {"CanvasGroup": {}}, "children": [
              {"name": "Ok", "components": {"UIRect": {"size": 200}, "Button": {}}}]},
            {"name": "Cover", "active": false, "components": {"Image": {"blocksTouches": true}}},
            {"components": {"Image": {}}})");
    CountClicks("Ok");
    // The nameless image shown last does not block touches, so the tap passes through it to the
    // button.
    Tap(Middle);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(PerGame<CanvasSystem>().IsPointerOverUI(0));

    // From here on, each attempt must leave the count at 1: released elsewhere, pressed elsewhere,
    // cancelled, covered, and switched off through the group.
    Drag(Middle, {0, 0});
    Drag({0, 0}, Middle);
    game.Step(PerGame<Input>().ScriptKey("Up"));
    EXPECT_FALSE(PerGame<CanvasSystem>().IsPointerOverUI(0));
    // The touch begins on the button and is cancelled before a frame runs, so it must not count as
    // a release.
    PerGame<Input>().Feed(0, TouchPhase::Began, Middle);
    PerGame<Input>().CancelTouches();
    game.Step();
    root->Find("Cover")->SetActive(true);
    Tap(Middle);
    root->Find("Cover")->SetActive(false);
    Get<CanvasGroup>("Group").Interactable = false;
    Tap(Middle);
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasControls, ACoverThatComesToBlockTouchesOrAControlSwitchedOffBetweenFramesTakesEffect) {
    Show(R"({"name": "Ok", "components": {"UIRect": {"size": 200}, "Button": {}}},
            {"name": "Cover", "components": {"Image": {}}})");
    CountClicks("Ok");
    Tap(Middle);
    // No frame is stepped between the change and the tap, so a cached list of what blocks touches
    // would go stale here. The first and third taps are the ones that count.
    Get<Image>("Cover").BlocksTouches = true;
    Tap(Middle);
    EXPECT_EQ(clicks, 1);
    Get<Image>("Cover").BlocksTouches = false;
    Tap(Middle);
    Get<Button>("Ok").SetEnabled(false);
    Tap(Middle);
    EXPECT_EQ(clicks, 2);
}

TEST_F(CanvasControls, AHandlerMayDestroyItsOwnControl) {
    Show(R"({"name": "Area", "components": {"TouchArea": {}}},
            {"name": "Ok", "components": {"UIRect": {"size": 200}, "Button": {}}})");
    // The button destroys itself from inside its own signal, so the code that raised it must not
    // touch the control afterwards.
    Get<Button>("Ok").Clicked.Add([this] { DestroyImmediate(root->Find("Ok")); });
    Get<TouchArea>("Area").Touched.Add([this] { DestroyImmediate(root->Find("Area")); });
    Tap(Middle);
    // The button lies over the area and took the tap, so the area is still there. With the button
    // gone, the drag below reaches the area.
    EXPECT_TRUE(root->Find("Area"));
    Drag(Middle, {0, 0});
    EXPECT_FALSE(root->Find("Area") || root->Find("Ok"));
    EXPECT_THAT(game.Errors(), ElementsAre());
}

TEST_F(CanvasControls, DraggingAListScrollsItWithoutClickingAndItSettlesAtItsEnd) {
    Show(R"({"name": "View", "components": {"UIRect": {"size": 400}, "Mask": {}, "ScrollView": {"content": "#Content"}},
             "children": [{"name": "Content", "components": {"UIRect": {"anchor": "TopEdge", "size": [0, 700]}, "Button": {}}}]})");
    CountClicks("Content");
    // The view covers pixels 400 to 600 in height. The content reaches down past 300, but the mask
    // hides it there, so this tap must not click.
    Tap({250, 300});
    Drag({250, 420}, {250, 520});
    // The finger moves 100 pixels, which is 200 units. The margin leaves room for movement around
    // the moment of release.
    EXPECT_NEAR(Get("Content").AnchoredPosition().y, 200, 40);
    game.Step(180);
    // The content is 700 high in a view of 400, so its end is at 300.
    EXPECT_EQ(Get("Content").AnchoredPosition(), Vec2(0, 300));
    EXPECT_EQ(clicks, 0);
    Get<ScrollView>("View").SetVerticalNormalizedPosition(1);
    EXPECT_EQ(Get("Content").AnchoredPosition(), Vec2(0, 0));
    Tap(Middle);
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasControls, BringingARowIntoViewScrollsTheLeastAndNeverPastAnEnd) {
    std::string rows;
    for (int row = 0; row < 6; ++row) {
        // Doubled braces stand for single ones in fmt patterns. The trailing comma is needed
        // because the tall row always follows.
        rows += fmt::format(R"({{"name": "R{}", "components": {{"UIRect": {{"size": [100, 150]}}}}}},)", row);
    }
    Show(R"({"name": "View", "components": {"UIRect": {"size": 400}, "Mask": {}, "ScrollView": {"content": "#Content"}},
             "children": [{"name": "Content", "components": {"UIRect": {"anchor": "TopEdge", "fitHeight": true},
                                                            "VerticalLayout": {}},
                           "children": [)" +
         rows + R"({"name": "Tall", "components": {"UIRect": {"size": [100, 600]}}}]}]})");
    // Rows of 150 from the top, then one of 600; the view is 400 high, so the content scrolls from 0 to 1100.
    const struct {
        const char* row;
        float scrolled;
    } steps[] = {{"R0", 0}, {"R3", 200}, {"R5", 500}, {"R4", 500}, {"R0", 0}, {"Tall", 900}, {"R5", 750}};
    // R3 ends at 600, so 600 - 400 = 200 brings it in, and R5 ends at 900, which gives 500. R4
    // spans 600 to 750 and is already in view, so nothing moves. The tall row cannot fit and stops
    // with its top at 900, the nearer choice than 1100. Going back to R5 then needs its top, at
    // 750.
    for (const auto& [row, scrolled] : steps) {
        Get<ScrollView>("View").BringIntoView(Get(row));
        EXPECT_EQ(Get("Content").AnchoredPosition(), Vec2(0, scrolled)) << row;
        // Half a second or so of frames shows that no leftover motion or settling moves the
        // content away again.
        game.Step(30);
        EXPECT_EQ(Get("Content").AnchoredPosition(), Vec2(0, scrolled)) << row << " stays where it was brought";
    }
}

TEST_F(CanvasControls, ASliderFollowsTheFingerAndClampsWhatCodeSets) {
    Show(
        R"({"name": "Age", "components": {"UIRect": {"size": [400, 60]}, "Slider": {"fill": "#Fill", "maxValue": 10, "wholeNumbers": true}},
             "children": [{"name": "Fill", "components": {"UIRect": {"anchor": "Fill"}}}]})");
    auto& slider = Get<Slider>("Age");
    std::vector<float> heard;
    slider.ValueChanged.Add([&](float value) { heard.push_back(value); });
    // The slider spans pixels 150 to 350. The tap gives (213 - 150) / 200 × 10 = 3.15, rounded to
    // 3, so the fill ends at 150 + 0.3 × 200 = 210.
    Tap({213, 500});
    EXPECT_EQ(Pixels("Fill").Max.x, 210);
    slider.SetValue(99);
    // Lowering the maximum pulls the value from 10 down to 5 and is heard as a change. The silent
    // set to 1 is missing from the list, and NaN lands on the minimum, 0.
    slider.SetMaxValue(5);
    slider.SetValueWithoutNotify(1);
    slider.SetValue(std::nanf(""));
    EXPECT_THAT(heard, ElementsAre(3, 10, 5, 0));
    // The finger ends far outside the slider in both directions, yet still drives it, clamped to
    // the maximum of 5.
    Drag(Middle, {499, 100});
    EXPECT_EQ(slider.Value(), 5);
}

TEST_F(CanvasControls, ALinkIsFoundUnderItsOwnLettersOnly) {
    Show(R"({"name": "Text", "components": {"UIRect": {"size": [800, 100]},
             "Label": {"text": "<link=\"terms\">Terms</link> and more", "align": "Left"}}})");
    // The label covers pixels 50 to 450 across and 475 to 525 in height. So 70 falls on the first
    // word, 180 on the plain words after it, and a height of 560 is outside the label.
    EXPECT_EQ(Get<Label>("Text").LinkAt({70, 500}).value().Id, "terms");
    EXPECT_FALSE(Get<Label>("Text").LinkAt({180, 500}));
    EXPECT_FALSE(Get<Label>("Text").LinkAt({70, 560}));
}

struct Dialog : Component {
    Ref<Button> _buttonConfirm;
    // The JSON below sets this field as "buttonConfirm", without the leading underscore, and the
    // listing uses that same name.
    KESTREL_FIELDS(_buttonConfirm)
};

TEST_F(CanvasControls, TheListingNamesControlsAfterTheirFieldsAndLeavesOutWhatCannotBeSeen) {
    // Must come before Show, since the template refers to the type by name.
    PerGame<TypeRegistry>().Add<Dialog>();
    Show(R"({"components": {"Dialog": {"buttonConfirm": "#Ok"}}, "children": [
              {"name": "Ok", "components": {"UIRect": {"anchor": "TopLeft", "size": 200}, "Button": {"interactable": false}},
               "children": [{"name": "Caption", "components": {"Label": {"text": "<b>OK</b>"}}}]},
              {"components": {"CanvasGroup": {"alpha": 0}, "Label": {"text": "faded"}}},
              {"components": {"UIRect": {"position": [5000, 0], "size": 100}, "Label": {"text": "outside"}}}]})");
    const std::vector<VisibleElement> elements = PerGame<CanvasSystem>().ListVisible();
    // Ends the test on a mismatch, as the lines below index the list. The faded label has an alpha
    // of 0 and the other lies 5000 units off a canvas 1000 wide, so two elements remain.
    ASSERT_EQ(elements.size(), 2u);
    const VisibleElement& button = elements[0];
    // The text comes from the child label with its markup removed, and a button that cannot be
    // used is still listed, marked as not enabled.
    EXPECT_EQ(std::tie(button.Name, button.Kind, button.Text, button.Enabled),
              std::tuple("buttonConfirm", "button", "OK", false));
    EXPECT_EQ(button.Bounds, (Box2{{0, 0}, {100, 100}}));
    // No field refers to the label, so it goes by the name of its object.
    EXPECT_EQ(elements[1].Name, "Caption");
}

} // namespace
} // namespace kestrel
