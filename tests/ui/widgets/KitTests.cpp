/*
 * Tests the widgets of the interface kit as a player meets them: each test builds a small template
 * from JSON, puts it in the popup view, then taps, drags, types or waits, and checks what is shown
 * and which events were raised. MakeFrom and TapOn run the frames that their work needs, so the
 * checks after them see the effect. Many expected positions and counts follow from the sizes in
 * the JSON; changing those means working them out again.
 */
#include "engine/assets/Assets.h"
#include "engine/base/Application.h"
#include "engine/base/FrameLoop.h"
#include "engine/canvas/graphics/Panel.h"
#include "engine/input/Input.h"
#include "engine/render/RenderWorld.h"
#include "ui/support/MenuFixture.h"
#include "ui/widgets/controls/Dropdown.h"
#include "ui/widgets/controls/Tabs.h"
#include "ui/widgets/controls/TextField.h"
#include "ui/widgets/controls/Toast.h"
#include "ui/widgets/lists/DataList.h"
#include "ui/widgets/previews/ModelPreview.h"

#include <set>

namespace kestrel::ui {
namespace {

using testing::Contains;
using testing::Not;

class Kit : public Menus {
protected:
    // Adds the JSON as a template, instantiates it under the popup view's root and returns the
    // first T found in it. The template name is fixed, so a further template in the same test goes
    // under a name of its own, as KitModel does. The two frames let the widgets start and lay
    // themselves out before the caller reads them.
    template <class T>
    Ref<T> MakeFrom(std::string json) {
        PerGame<Assets>().Files.Add("KitWidget.template.json", std::move(json));
        const Ref<SceneObject> made = Instantiate(LoadTemplate("KitWidget"), UIViews::Get(Views::Popup).Root());
        made->SetActive(true);
        Frames(2);
        return made->GetComponentInChildren<T>();
    }

    // Goes by object where Menus::Tap goes by name, so it can reach rows and options that share a
    // name. The centre from ToScreenOf is passed to the input as it is, without the flip of y that
    // Menus::Tap needs.
    void TapOn(const SceneObject& object) {
        Frames(PerGame<Input>().ScriptTap(ToScreenOf(object).BoundsOf(LocalRectOf(object)).Center()) + 1);
    }

    static std::optional<VisibleElement> ElementOfKind(std::string_view kind) {
        for (const VisibleElement& element : PerGame<CanvasSystem>().ListVisible()) {
            if (element.Kind == kind) {
                return element;
            }
        }
        return std::nullopt;
    }
};

// A row of 150 and a gap of 30 make a step of 180 for each item; the tests below rely on it, for
// example 3 x 180 = 540 for the top of item 3.
constexpr std::string_view ListJson = R"({"components": {"UIRect": {"size": [1200, 1500]}}, "children": [
    {"name": "List", "extends": "ui/kit/List", "with": {"row": "ui/kit/DropdownOption", "rowHeight": 150, "spacing": 30}}
]})";

// An item out of view has a null row; the fixed text turns that into a readable mismatch.
std::string LabelOf(const Ref<SceneObject>& row) {
    return row ? row->GetComponentInChildren<Label>()->Text() : "(no row)";
}

TEST_F(Kit, AListMakesOnlyTheRowsInViewAndFillsThemAgainAsItScrolls) {
    const auto list = MakeFrom<DataList>(std::string(ListJson));
    int fills = 0;
    list->Bind = [&](SceneObject& row, int item) {
        row.GetComponentInChildren<Label>()->SetText(fmt::format("Item {}", item));
        ++fills;
    };
    list->SetCount(500);
    Frames(2);
    // 1500 units of view hold about eight rows of 180; one more beyond either edge is the margin.
    EXPECT_LE(list->RowsMade(), 11);
    EXPECT_EQ(LabelOf(list->RowOf(0)), "Item 0");

    // In the middle of the list there is a margin at both edges, unlike at item 0, so the number
    // of rows here can be compared with the number at item 250.
    list->ScrollTo(100, false);
    Frames(2);
    const int made = list->RowsMade();
    EXPECT_LE(made, 14);
    // The present rows are remembered by address, to prove later that the row showing item 250 is
    // one of them.
    std::set<SceneObject*> rows;
    for (const Ref<SceneObject>& row : list->Scroll->Content->Object().Children()) {
        rows.insert(row.Get());
    }
    const int before = fills;
    list->ScrollTo(250, false);
    Frames(2);
    EXPECT_EQ(list->FirstShown(), 250);
    EXPECT_EQ(LabelOf(list->RowOf(250)), "Item 250");
    EXPECT_FALSE(list->RowOf(100));
    EXPECT_EQ(list->RowsMade(), made);
    EXPECT_EQ(list->Scroll->Content->Object().ChildCount(), static_cast<int>(rows.size()))
        << "no row is made for the items scrolled to; those there are take them";
    EXPECT_TRUE(rows.contains(list->RowOf(250).Get()));
    // The items shown around 100 and around 250 do not overlap, so each row is bound anew exactly
    // once.
    EXPECT_EQ(fills - before, made);
    EXPECT_THAT(Texts(), Contains("Item 251"));
    EXPECT_THAT(Texts(), Not(Contains("Item 100")));

    list->ScrollTo(499, false);
    Frames(2);
    EXPECT_THAT(Texts(), Contains("Item 499"));
    // The view stands at the end of 500 items when the count drops to 3, so the list has to give
    // up rows and also move back.
    list->SetCount(3);
    Frames(2);
    EXPECT_EQ(list->RowsMade(), 3);
    EXPECT_EQ(list->FirstShown(), 0) << "the view comes back within the shorter list";
}

TEST_F(Kit, AListSnapsToARowGlidesToAnItemAndTellsWhichRowWasTapped) {
    const auto list = MakeFrom<DataList>(std::string(ListJson));
    list->Bind = [](SceneObject& row, int item) { row.GetComponentInChildren<Label>()->SetText(std::to_string(item)); };
    std::vector<int> clicked;
    const Subscription watch = list->ItemClicked.Subscribe([&](int item) { clicked.push_back(item); });
    list->SetCount(40);
    Frames(2);

    UIRect& content = *list->Scroll->Content;
    // 3.4 steps are 612 units, between items 3 and 4; the nearer row is 3, at 540.
    content.SetAnchoredPosition({0, 180 * 3.4f});
    Frames(40);
    EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 180 * 3);

    list->ScrollTo(20);
    // Without the second argument ScrollTo animates, and three frames, 0.05 s, are too few to
    // arrive.
    Frames(3);
    EXPECT_NE(list->FirstShown(), 20) << "it glides";
    Frames(40);
    EXPECT_EQ(list->FirstShown(), 20);
    // A list of 40 has no item 1000: the scroll ends at the furthest offset, the content's height
    // less the viewport's.
    list->ScrollTo(1000);
    Frames(60);
    EXPECT_FLOAT_EQ(content.AnchoredPosition().y, content.Size().y - list->Scroll->Viewport().Size().y);

    TapOn(*list->RowOf(35));
    list->ScrollTo(0, false);
    Frames(2);
    TapOn(*list->RowOf(1));
    EXPECT_EQ(clicked, (std::vector{35, 1})) << "a reused row reports the item that it shows now";
}

TEST_F(Kit, TabsShowOnePageAndMarkItsDot) {
    const auto tabs = MakeFrom<Tabs>(R"({"components": {"UIRect": {"size": [1200, 1200]}}, "children": [
        {"name": "Tabs", "extends": "ui/kit/Tabs", "components": {"Tabs": {
           "buttons": ["#Bar/One", "#Bar/Two", "#Bar/Three"], "pages": ["#Pages/P1", "#Pages/P2", "#Pages/P3"]}},
         "children": [
           {"name": "Bar", "children": [
             {"name": "One", "extends": "ui/kit/Tab", "with": {"text": "One"}},
             {"name": "Two", "extends": "ui/kit/Tab", "with": {"text": "Two"}},
             {"name": "Three", "extends": "ui/kit/Tab", "with": {"text": "Three"}}]},
           {"name": "Pages", "children": [{"name": "P1"}, {"name": "P2"}, {"name": "P3"}]}]}
    ]})");
    // Watching begins after the widget is made, so the page shown at the start is not recorded as
    // a change.
    std::vector<int> changes;
    const Subscription watch = tabs->Changed.Subscribe([&](int page) { changes.push_back(page); });
    const auto shown = [&] {
        std::vector<bool> pages;
        std::ranges::transform(tabs->Pages, std::back_inserter(pages), [](auto& page) { return page->ActiveSelf(); });
        return pages;
    };
    EXPECT_EQ(shown(), (std::vector{true, false, false}));
    EXPECT_EQ(tabs->Dots->ChildCount(), 3);

    TapOn(tabs->Buttons[2]->Object());
    EXPECT_EQ(shown(), (std::vector{false, false, true}));
    EXPECT_EQ(tabs->Dots->Child(2).LocalScale().x, tabs->ChosenDotScale);
    EXPECT_EQ(tabs->Dots->Child(0).LocalScale().x, 1);
    EXPECT_EQ(tabs->Buttons[2]->Object().GetComponent<Panel>()->Fill, tabs->ChosenColor);
    // Neither call changes the page: 2 is already chosen, and 7 is held to the last page, which is
    // also 2. Changed was therefore raised once, by the tap.
    tabs->Select(2);
    tabs->Select(7);
    EXPECT_EQ(changes, (std::vector{2})) << "the last page already shows";
}

TEST_F(Kit, ADropdownOpensChoosesAndClosesWhenAnythingElseIsTouched) {
    const auto dropdown = MakeFrom<Dropdown>(R"({"components": {"UIRect": {"size": [1200, 1800]}}, "children": [
        {"name": "Elsewhere", "extends": "ui/kit/Button", "with": {"text": "Elsewhere"},
         "components": {"UIRect": {"anchor": "Bottom", "position": [0, 100]}}},
        {"name": "Colour", "extends": "ui/kit/Dropdown", "components": {"UIRect": {"anchor": "Top"}}}
    ]})");
    dropdown->SetItems({"Red", "Green", "Blue"});
    std::vector<int> changes;
    const Subscription watch = dropdown->Changed.Subscribe([&](int item) { changes.push_back(item); });
    // Choosing in code raises Changed too, which accounts for the 0 in the changes checked at the
    // end.
    dropdown->Select(0);
    Frames();
    EXPECT_EQ(ElementOfKind("dropdown")->Text, "Red");
    EXPECT_THAT(Texts(), Not(Contains("Blue")));

    TapOn(dropdown->Object());
    EXPECT_TRUE(dropdown->IsOpen());
    EXPECT_THAT(Texts(), Contains("Blue"));
    // Find gives one option by its name, its parent holds them all, and child 1 is the second
    // item, Green.
    TapOn(*dropdown->Options->Find("DropdownOption")->Parent()->Children()[1]);
    EXPECT_FALSE(dropdown->IsOpen());
    EXPECT_EQ(dropdown->Selected(), 1);
    EXPECT_EQ(ElementOfKind("dropdown")->Text, "Green");

    TapOn(dropdown->Object());
    TapOn(*dropdown->Object().Parent()->Find("Elsewhere"));
    EXPECT_FALSE(dropdown->IsOpen());
    TapOn(dropdown->Object());
    TapOn(dropdown->Object());
    EXPECT_FALSE(dropdown->IsOpen()) << "a second press closes it";

    // The dropdown is left open while its parent is switched off and on, so no tap can be what
    // closes it.
    TapOn(dropdown->Object());
    dropdown->Object().Parent()->SetActive(false);
    dropdown->Object().Parent()->SetActive(true);
    Frames();
    EXPECT_FALSE(dropdown->IsOpen()) << "a screen that is shown again has its dropdowns closed";

    // Item 1 was chosen and the new list has only item 0, so the selection becomes -1. Changed is
    // not raised for that: the recorded changes end with the tap on Green.
    dropdown->SetItems({"Cyan"});
    EXPECT_EQ(dropdown->Selected(), -1) << "the chosen item is gone";
    EXPECT_EQ(changes, (std::vector{0, 1}));
}

constexpr std::string_view FieldsJson = R"({"components": {"UIRect": {"size": [1200, 1200]}}, "children": [
    {"name": "Code", "extends": "ui/kit/TextField", "with": {"filter": "Digits", "maxLength": 6},
     "components": {"UIRect": {"anchor": "Top"}}},
    {"name": "Elsewhere", "extends": "ui/kit/Button", "with": {"text": "Elsewhere"},
     "components": {"UIRect": {"anchor": "Bottom"}}}
]})";

TEST_F(Kit, ATextFieldTakesFilteredTextAtItsCaretAndEditsItsSelection) {
    const auto field = MakeFrom<TextField>(std::string(FieldsJson));
    Input& input = PerGame<Input>();
    std::vector<std::string> changes;
    const Subscription watch = field->Changed.Subscribe([&](const std::string& text) { changes.push_back(text); });

    // Text typed before the field is tapped must be dropped, not kept for later: the value after
    // the next typing is "1234", without the 99.
    input.ScriptText("99");
    Frames(2);
    EXPECT_EQ(field->Value(), "") << "nothing is typed into a field that is not being edited";
    TapOn(field->Object());
    ASSERT_TRUE(field->IsEditing());
    EXPECT_TRUE(input.IsTextInputActive());
    // The Digits filter drops the letter and the space, which leaves four of the six characters.
    Frames(input.ScriptText("12a3 4") + 1);
    EXPECT_EQ(field->Value(), "1234");
    EXPECT_EQ(ElementOfKind("input")->Text, "1234");

    // Each step starts from the state that the last one left, so their order matters. Typing ended
    // with the caret at 4: Left puts it at 3, and Backspace then removes the "3", giving "124".
    // The key's second member extends the selection, and the third, with A, selects the whole
    // text. Left with a selection goes to its start, and Backspace at 0 changes nothing yet still
    // returns true.
    const struct {
        KeyPress key;
        std::string value;
        int caret;
        std::pair<int, int> selection;
    } steps[] = {
        {{"Left"}, "1234", 3, {3, 3}},   {{"Backspace"}, "124", 2, {2, 2}},    {{"Home", true}, "124", 0, {0, 2}},
        {{"Delete"}, "4", 0, {0, 0}},    {{"Right", true}, "4", 1, {0, 1}},    {{"Left"}, "4", 0, {0, 0}},
        {{"Backspace"}, "4", 0, {0, 0}}, {{"A", false, true}, "4", 1, {0, 1}},
    };
    for (const auto& step : steps) {
        EXPECT_TRUE(field->Press(step.key)) << step.key.Name;
        EXPECT_EQ(field->Value(), step.value) << step.key.Name;
        EXPECT_EQ(field->CaretIndex(), step.caret) << step.key.Name;
        EXPECT_EQ(field->SelectionRange(), step.selection) << step.key.Name;
    }
    // The "4" is still selected from the last step, so it is replaced; of the seven digits the
    // last, 1, does not fit.
    Frames(input.ScriptText("7654321") + 1);
    EXPECT_EQ(field->Value(), "765432") << "typing replaced the selection, up to six digits";
    EXPECT_TRUE(field->Caret->Object().ActiveInHierarchy());
    // The drawn caret is compared here, not the index: Home has to move it to the left.
    const float caretAtEnd = field->Caret->AnchoredPosition().x;
    Frames(input.ScriptKey("Home") + 1);
    EXPECT_LT(field->Caret->AnchoredPosition().x, caretAtEnd);
    EXPECT_THAT(changes, Contains("765432"));

    TapOn(*field->Object().Parent()->Find("Elsewhere"));
    EXPECT_FALSE(field->IsEditing());
    EXPECT_FALSE(input.IsTextInputActive());
    EXPECT_FALSE(field->Caret->Object().ActiveInHierarchy());
}

TEST_F(Kit, ATextFieldStopsTakingTextWhenTheGameLosesFocusOrReturnIsPressed) {
    const auto field = MakeFrom<TextField>(std::string(FieldsJson));
    std::vector<bool> keyboard;
    const Subscription watch =
        PerGame<Input>().KeyboardChanged.Subscribe([&](bool shown) { keyboard.push_back(shown); });
    std::vector<std::string> submitted;
    const Subscription submit = field->Submitted.Subscribe([&](const std::string& text) { submitted.push_back(text); });

    TapOn(field->Object());
    // Losing focus ends the editing without submitting; Submitted is raised once, by Return.
    PerGame<Application>().SetFocused(false);
    Frames();
    EXPECT_FALSE(field->IsEditing());
    PerGame<Application>().SetFocused(true);
    TapOn(field->Object());
    Frames(PerGame<Input>().ScriptText("42") + 1);
    Frames(PerGame<Input>().ScriptKey("Return") + 1);
    EXPECT_FALSE(field->IsEditing());
    EXPECT_EQ(submitted, (std::vector<std::string>{"42"}));
    // Two spells of editing, each showing and hiding the keyboard once: the first ends with the
    // focus, the second with Return.
    EXPECT_EQ(keyboard, (std::vector{true, false, true, false}));
}

TEST_F(Kit, AModelPreviewDrawsItsModelIntoThePanelTurnsByADragAndIsReleasedWithTheScreen) {
    // Added before MakeFrom, because the preview's template names KitModel.
    PerGame<Assets>().Files.Add("KitModel.template.json",
                                R"({"components": {"MeshRenderer": {"mesh": "pickups/models/DownArrow"}}})");
    const auto preview = MakeFrom<ModelPreview>(R"({"components": {"UIRect": {"size": [1200, 1200]}}, "children": [
        {"name": "Preview", "extends": "ui/kit/ModelPreview", "with": {"model": "KitModel", "size": [600, 900]}}
    ]})");
    Frames();
    // This Ref does not keep the studio alive, so it can show at the end that the studio was
    // destroyed with the preview.
    const Ref<Studio> studio = preview->Stage();
    ASSERT_TRUE(studio);
    const Ref<Camera> camera = studio->Cameras.at(0);
    ASSERT_TRUE(camera->TargetTexture);
    // The texture follows the panel's size in screen pixels, not the 600 x 900 units of the
    // layout, so the expected size is measured here.
    const Vec2 pixels = UIRect::Of(preview->Object()).ScreenBounds().Size();
    EXPECT_EQ(camera->TargetTexture->Width(), RoundToInt(pixels.x));
    EXPECT_EQ(camera->TargetTexture->Height(), RoundToInt(pixels.y));
    EXPECT_EQ(preview->Object().GetComponent<RawImage>()->Texture, camera->TargetTexture);
    EXPECT_EQ(preview->Shown()->Layer(), Layers::Preview);
    EXPECT_FALSE(Camera::Main() == camera.Get()) << "it draws only into the panel";

    const Quat before = preview->Shown()->LocalRotation();
    const Vec2 middle = UIRect::Of(preview->Object()).ScreenBounds().Center();
    Frames(PerGame<Input>().ScriptDrag(middle, middle + Vec2(150, 0)) + 1);
    EXPECT_NE(preview->Shown()->LocalRotation(), before);

    // The root of the template is destroyed, not the preview itself, as when a whole screen goes;
    // two frames let that take effect.
    Destroy(preview->Object().Parent());
    Frames(2);
    EXPECT_FALSE(studio) << "the studio goes with the screen";
    EXPECT_THAT(PerGame<RenderWorld>().Cameras(), Not(Contains(camera.Get())));
}

TEST_F(Kit, AToastShowsEachNoticeInTurnAndLeavesByItself) {
    const auto toast = MakeFrom<Toast>(R"({"children": [{"name": "Toast", "extends": "ui/kit/Toast"}]})");
    // One notice shows at a time: after 30 frames, half a second, the first is up and the second
    // waits.
    toast->Show("Saved");
    toast->Show("Sent");
    Frames(30);
    EXPECT_THAT(Texts(), Contains("Saved"));
    EXPECT_EQ(toast->Waiting(), 1);
    // With the scale at 0 the game's time stops, while Frames still passes 1/60 s a frame to the
    // runtime: 180 frames are 3 s of real time, enough for the first notice to give way to the
    // second.
    PerGame<FrameTime>().Scale = 0;
    Frames(60 * 3);
    EXPECT_THAT(Texts(), Not(Contains("Saved"))) << "real time runs while the game stands still";
    EXPECT_THAT(Texts(), Contains("Sent"));
    Frames(60 * 3);
    EXPECT_FALSE(toast->IsShowing());
    EXPECT_FALSE(toast->Plate->ActiveSelf());
    // Put back so that nothing after this runs with stopped time; a failed EXPECT does not leave
    // the test, so this line is still reached.
    PerGame<FrameTime>().Scale = 1;
}

} // namespace
} // namespace kestrel::ui
