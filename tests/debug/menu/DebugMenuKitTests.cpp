/*
 * Tests the debug menu from its single items up to the system that opens it. Items are made
 * through a builder bound to the screen's panel root; a test then finds the control under an item,
 * works it as the player would, and compares what the handler heard with the state the item ends
 * in. Handlers may answer with a value, throw, or return a task that is still running when the
 * item is cleared. Requests to the menu system travel as events, which it reads in one Frame and
 * which are dropped after it.
 */
#include "core/ecs/EcsSystemsBuilder.h"
#include "debug/menu/DebugMenu.h"
#include "debug/menu/DebugMenuSystems.h"
#include "debug/menu/DebugValueText.h"
#include "debug/menu/ScreenDebugMenu.h"
#include "engine/base/ScopeExit.h"
#include "engine/input/Input.h"
#include "run/flow/RunEvents.h"
#include "ui/support/MenuFixture.h"

namespace kestrel::debug {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// The debug menu's screen as the game ships it, shown, with its builder bound to where the panels go.
class DebugKit : public ui::Menus {
protected:
    // The menu is made active and given frames before a test starts, because taps are aimed at
    // where its controls lie on the screen.
    DebugKit() {
        const Ref<ScreenDebugMenu> pattern = LoadTemplate("ui/screens/DebugMenu")->GetComponent<ScreenDebugMenu>();
        _menu = ui::UIViews::Get(ui::Views::Debug).Load(pattern);
        _menu->SetActive(true);
        Frames();
    }

    // The builder is bound to the panel root, so what it makes becomes a child of PanelRoot, which
    // the tests count and index.
    [[nodiscard]] std::shared_ptr<IDebugMenuBuilder> Builder() const {
        return _menu->Object().GetComponent<DebugMenuBuilder>()->With(_menu->PanelRoot());
    }

    // The control may sit on the element's object or below it. The result is dereferenced at once,
    // so ask only for a control that the element has.
    template <class Control>
    static Control& ControlOf(const IDebugMenuElement& element) {
        return *element.sceneObject()->GetComponentInChildren<Control>();
    }

    // ScriptTap's return value serves as the number of frames to run; with one more, the tap has
    // been played out when this returns.
    void TapOn(const SceneObject& object) {
        Frames(PerGame<Input>().ScriptTap(ToScreenOf(object).BoundsOf(LocalRectOf(object)).Center()) + 1);
    }

    /// The log lines that carry this text.
    [[nodiscard]] int LinesWith(std::string_view text) const {
        return static_cast<int>(std::ranges::count_if(
            _runtime.Lines(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

    // Counts over the whole log, so it fits a test with exactly one failure: a second one would
    // bring the count of exception lines to 2.
    void ExpectThreeWarnings(std::string_view failureLine, std::string_view message) const {
        EXPECT_EQ(LinesWith(failureLine), 1);
        EXPECT_EQ(LinesWith(" - Exception: "), 1);
        EXPECT_EQ(LinesWith(std::string(" - Message: ") + std::string(message)), 1);
    }

    Ref<ScreenDebugMenu> _menu;
};

TEST_F(DebugKit, ItemsFollowEachOtherInCallOrderUnderTheirNamesAndAGroupClearsOnlyItsOwn) {
    const auto root = Builder();
    std::shared_ptr<IDebugMenuBuilder> group;
    root->Header("HEADER");
    root->Group([&](IDebugMenuBuilder& inner) {
        inner.Button("IN GROUP");
        inner.Toggle("ALSO IN GROUP");
    });
    // Without a callback, Group hands back the group's builder, kept here so that it can be
    // cleared later.
    group = root->Group();
    group->Field("LABEL", "VALUE");
    root->Slider("SLIDER");
    root->InputField("TEXT", "abc");
    const auto typed = root->InputFieldTyped<int>("NUMBER", 42);
    root->Dropdown();
    root->Radios();
    const auto folded = root->Foldout("MORE");
    folded->Button("FOLDED");
    Frames();

    std::vector<std::string> names;
    for (const Ref<SceneObject>& child : _menu->PanelRoot()->Children()) {
        names.push_back(child->Name());
    }
    EXPECT_THAT(names, ElementsAre("Header", "Panel", "Panel", "Slider", "InputField", "TypeInputField", "Dropdown",
                                   "Radios", "Foldout"));
    EXPECT_EQ(typed->Value(), 42);
    EXPECT_EQ(ControlOf<ui::TextField>(*typed).Value(), "42");

    // Children 1 and 2 of the root are the two groups, in call order. Clearing the second drops
    // LABEL and leaves one item, AGAIN.
    group->Clear().Field("AGAIN", "1");
    const Ref<SceneObject> second = _menu->PanelRoot()->Child(2);
    ASSERT_EQ(second->ChildCount(), 1);
    EXPECT_EQ(second->Child(0).GetComponentInChildren<Label>()->Text(), "AGAIN");
    EXPECT_EQ(_menu->PanelRoot()->Child(1).ChildCount(), 2) << "the other group keeps its items";
    // Child 8 is the foldout. A button made after the clear must still land inside it, not in the
    // panel root.
    EXPECT_TRUE(folded->Clear().Button("X")->sceneObject()->IsWithin(_menu->PanelRoot()->Child(8)));
}

TEST_F(DebugKit, AddTemplateRefusesAnAbsentTemplateAndOneWithoutTheElement) {
    DebugMenuBuilder::Builder builder(std::make_shared<DebugMenuBuilder::Templates>(), _menu->PanelRoot());
    try {
        (void)builder.AddTemplate<DebugMenuButton>({}, "Button");
        FAIL() << "an absent template was taken";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "template cannot be null");
    }
    const Ref<DebugMenuGroup> group = LoadTemplate("ui/debug/DebugGroup")->GetComponent<DebugMenuGroup>();
    try {
        (void)builder.AddTemplate<DebugMenuToggle>(group, "Toggle");
        FAIL() << "a template without the element was taken";
    } catch (const std::invalid_argument& error) {
        EXPECT_THAT(error.what(), HasSubstr("template did not contain "));
        EXPECT_THAT(error.what(), HasSubstr("DebugMenuToggle"));
    }
    // No frame has run since the refusals, so the copy may not wait for one to go.
    EXPECT_EQ(_menu->PanelRoot()->ChildCount(), 0) << "the half-made copy is gone";
}

// A tap on the toggle asks the handler about true, it answers false, and the answer wins. The
// control must also be usable again by then.
TEST_F(DebugKit, AToggleEndsInTheStateThatItsHandlerReturns) {
    std::vector<bool> asked;
    const auto toggle = Builder()->Toggle("INVINCIBLE", [&](IDebugToggle& item) {
        item.onChange().Bind([&](bool on) {
            asked.push_back(on);
            return !on;
        });
    });
    Toggle& control = ControlOf<Toggle>(*toggle);
    Frames();
    TapOn(control.Object());
    EXPECT_THAT(asked, ElementsAre(true));
    EXPECT_FALSE(toggle->Toggled());
    EXPECT_TRUE(control.Interactable);
}

// For a slider the handler's answer is dropped: it returns 1, yet the value stays 7. Moving the
// control counts as the user's doing and reaches the handler; SetValue on the item does not.
TEST_F(DebugKit, ASliderKeepsTheUsersPositionWhateverItsHandlerReturns) {
    float heard = 0;
    const auto slider = Builder()->Slider("SPEED", [&](IDebugMenuSlider& item) {
        item.SetRange({0, 10});
        item.onChange().Bind([&](float value) {
            heard = value;
            return 1.0f;
        });
    });
    EXPECT_EQ(slider->Range(), Vec2(0, 10));
    ControlOf<Slider>(*slider).SetValue(7);
    EXPECT_EQ(heard, 7);
    EXPECT_EQ(slider->Value(), 7);
    slider->SetValue(3);
    EXPECT_EQ(heard, 7) << "setting the value from code does not call the handler";
}

TEST_F(DebugKit, ADropdownSelectsTheItemWhoseIdItsHandlerReturnsAndNothingForAnUnknownOne) {
    int calls = 0;
    std::string answer = "nope";
    const auto dropdown = Builder()->Dropdown([&](IDebugDropdown& item) {
        item.onChange().Bind([&](std::string id) {
            ++calls;
            return id == "b" ? answer : id;
        });
    });
    auto& element = dynamic_cast<DebugMenuDropdown&>(*dropdown);
    dropdown->SetItems({{"a", "ALPHA"}, {"b", "BRAVO"}});
    EXPECT_EQ(element.SelectedIndex(), -1) << "no item is selected";
    // The third argument marks an item as selected, which is why the index is 1 now and was -1
    // before.
    dropdown->SetItems({{"a", "ALPHA"}, DebugItem("b", "BRAVO", true)});
    EXPECT_EQ(element.SelectedIndex(), 1);
    EXPECT_EQ(calls, 0) << "setting the items does not call the handler";
    Frames();

    // The player opens the list and chooses an item from it.
    ui::Dropdown& control = ControlOf<ui::Dropdown>(*dropdown);
    TapOn(control.Object());
    ASSERT_TRUE(control.IsOpen());
    EXPECT_EQ(Control("Tab GAME"), std::nullopt);
    control.Select(0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(element.SelectedIndex(), 0);
    // The handler turns "b" into answer. While that is "nope" no item matches and the index is -1;
    // once it is "a", choosing item 1 ends at index 0.
    control.Select(1);
    EXPECT_EQ(element.SelectedIndex(), -1) << "the handler answered with an id that no item has";
    answer = "a";
    control.Select(1);
    EXPECT_EQ(element.SelectedIndex(), 0);
    EXPECT_TRUE(control.Interactable);
}

TEST_F(DebugKit, AClickedRadioChoiceStaysOnAndTheReturnedChoiceIsOnToo) {
    std::vector<std::string> asked;
    // Empty means that the handler agrees with the click; otherwise it names the choice that the
    // handler answers with.
    std::string redirect;
    const auto radios = Builder()->Radios([&](IDebugRadios& item) {
        item.onChange().Bind([&](std::string id) {
            asked.push_back(id);
            return redirect.empty() ? id : redirect;
        });
    });
    radios->SetItems({DebugItem("low", "LOW", true), {"high", "HIGH"}});
    // The second call replaces the first one's choices, so 3 remain and not 5.
    radios->SetItems({DebugItem("low", "LOW", true), {"mid", "MID"}, {"high", "HIGH"}});
    Frames();
    auto& element = dynamic_cast<DebugMenuRadios&>(*radios);
    ASSERT_EQ(radios->sceneObject()->ChildCount(), 3) << "the choice template is not among the list's children";
    const auto on = [&] {
        std::vector<bool> states;
        for (const Ref<DebugMenuToggle>& choice : element.Choices()) {
            states.push_back(choice->Toggled());
        }
        return states;
    };
    EXPECT_THAT(on(), ElementsAre(true, false, false));

    TapOn(ControlOf<Toggle>(*element.Choices()[0]).Object());
    EXPECT_THAT(asked, ElementsAre("low"));
    EXPECT_THAT(on(), ElementsAre(true, false, false)) << "a choice is not switched off by clicking it";

    TapOn(ControlOf<Toggle>(*element.Choices()[2]).Object());
    EXPECT_THAT(on(), ElementsAre(false, false, true));

    // Choice 0 is clicked and the handler answers "mid", so both are on; "high", which was on
    // before, goes off.
    redirect = "mid";
    TapOn(ControlOf<Toggle>(*element.Choices()[0]).Object());
    EXPECT_THAT(on(), ElementsAre(true, true, false));
}

TEST_F(DebugKit, AFoldoutClickedTwiceComesBackToHowItStarted) {
    const auto content = Builder()->Foldout("MORE");
    // Foldout returns the builder of its content and not the foldout itself, which is therefore
    // found upwards from an item inside.
    auto& foldout = *content->Button("INSIDE")->sceneObject()->GetComponentInParent<DebugMenuFoldout>();
    const SceneObject& arrow = *foldout.Object().Find("Title/Arrow");
    // The arrow's turn about z in degrees: 90 while folded, 0 while open.
    const auto degrees = [&] { return glm::degrees(glm::eulerAngles(arrow.LocalRotation())).z; };
    Frames();
    EXPECT_FALSE(foldout.Content()->ActiveSelf()) << "the template starts folded";
    EXPECT_NEAR(degrees(), 90, 0.01);

    const auto inside = content->Toggle("FOLDED SWITCH");
    inside->SetToggled(true);
    content->Field("FOLDED FIELD", "7");

    TapOn(*foldout.Object().Find("Title"));
    EXPECT_TRUE(foldout.Content()->ActiveSelf());
    EXPECT_NEAR(degrees(), 0, 0.01);
    EXPECT_THAT(Texts(), testing::IsSupersetOf({"INSIDE", "FOLDED SWITCH", "FOLDED FIELD", "7"}))
        << "items made while folded keep what they were given";
    EXPECT_TRUE(inside->Toggled());
    TapOn(*foldout.Object().Find("Title"));
    EXPECT_FALSE(foldout.Content()->ActiveSelf());
    EXPECT_NEAR(degrees(), 90, 0.01);
}

TEST_F(DebugKit, AFailingHandlerWarnsThreeTimesAndLeavesItsControlUsable) {
    const auto button = Builder()->Button(
        "BREAK", [](IDebugMenuButton& item) { item.onClick().Bind([] { throw std::runtime_error("boom"); }); });
    Button& control = ControlOf<Button>(*button);
    control.Click();
    ExpectThreeWarnings("Error while calling handler:", "boom");
    EXPECT_TRUE(control.Interactable);
}

TEST_F(DebugKit, AButtonStaysOutOfUseWhileItsHandlerRunsAndIsLeftAloneWhenClearedMeanwhile) {
    TaskCompletionSource<> release;
    int clicks = 0;
    const auto builder = Builder();
    const auto button = builder->Button("WAIT", [&](IDebugMenuButton& item) {
        item.onClick().Bind([&](CancellationToken) {
            ++clicks;
            return release.GetTask();
        });
    });
    Button& control = ControlOf<Button>(*button);
    control.Click();
    // The first click's task is still open, so the second click finds the button out of use and
    // clicks stays at 1.
    control.Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(control.Interactable);

    builder->Clear();
    Frames();
    EXPECT_FALSE(button);
    // Ends the handler after its button is gone. What follows must not reach for the destroyed
    // control, and an error in the log would tell that it did.
    release.TrySetResult();
    Frames();
    EXPECT_THAT(_runtime.Errors(), IsEmpty());
}

/// Edits a text field as the player does: a touch, new text, and the end of the edit.
void Edit(ui::TextField& field, std::string_view text) {
    field.BeginEditing();
    field.SetValue(text);
    field.EndEditing();
}

TEST_F(DebugKit, ATypedFieldRefusesTextThatIsNoNumberAndBringsBackTheLastAcceptedValue) {
    std::vector<int> stored;
    const auto coins = Builder()->InputFieldTyped<int>("COINS", 10, [&](IDebugInputField<int>& item) {
        item.OnEndEdit().Bind([&](int value) { stored.push_back(value); });
    });
    ui::TextField& field = ControlOf<ui::TextField>(*coins);
    // The typed field shares its object with an untyped one, whose content type is Integer because
    // the value is an int.
    EXPECT_EQ(dynamic_cast<DebugMenuInputField&>(*coins->sceneObject()->GetComponent<IDebugInputField<>>()).Content(),
              FieldContentType::Integer);

    Edit(field, "abc");
    // An edit is handled a turn after it ends, so frames must pass before its outcome can be seen.
    Frames(2);
    EXPECT_THAT(stored, IsEmpty());
    EXPECT_EQ(field.Value(), "10");
    ExpectThreeWarnings("Error updating value:", "\"abc\" is not a valid value");
    EXPECT_TRUE(field.Interactable);

    Edit(field, "500");
    Frames(2);
    EXPECT_EQ(field.Value(), "500");
    EXPECT_EQ(coins->Value(), 500);
    Edit(field, "-5");
    Frames(2);
    EXPECT_THAT(stored, ElementsAre(500, -5)) << "a sign is typed, and the handler decides on the value";
}

// What counts as accepted is what the handler returned, not what was typed: "second" is kept as
// "second!", and when "bad" throws the field goes back to "second!".
TEST_F(DebugKit, AFieldHandlerCanCorrectTheTextAndAFailureBringsBackTheLastAcceptedOne) {
    const auto name = Builder()->InputField("NAME", "first", [](IDebugInputField<>& item) {
        item.OnEndEdit().Bind([](std::string text) {
            if (text == "bad") {
                throw std::runtime_error("refused");
            }
            return text + "!";
        });
    });
    ui::TextField& field = ControlOf<ui::TextField>(*name);
    Edit(field, "second");
    EXPECT_EQ(field.Value(), "second") << "the edit is handled a turn later";
    Frames(2);
    EXPECT_EQ(name->Value(), "second!");
    Edit(field, "bad");
    Frames(2);
    EXPECT_EQ(name->Value(), "second!");
    ExpectThreeWarnings("Error updating value:", "refused");
}

TEST_F(DebugKit, ATextFieldDestroyedWhileItsHandlerRunsIsNotTouchedWhenTheHandlerEnds) {
    TaskCompletionSource<std::string> release;
    const auto builder = Builder();
    const auto name = builder->InputField("NAME", "first", [&](IDebugInputField<>& item) {
        // The handler takes a token but ignores it, so its task is still open when Clear destroys
        // the field and ends only through release.
        item.OnEndEdit().Bind([&](std::string, CancellationToken) { return release.GetTask(); });
    });
    ui::TextField& field = ControlOf<ui::TextField>(*name);
    Edit(field, "second");
    Frames(2);
    EXPECT_FALSE(field.Interactable) << "no second edit starts while the first is handled";

    builder->Clear();
    Frames();
    release.TrySetResult("late");
    Frames(2);
    EXPECT_THAT(_runtime.Errors(), IsEmpty());
}

TEST(DebugValueText, ReadsNumbersTheSameWayOnEveryMachineAndRefusesWhatIsNotWhollyANumber) {
    using Ints = DebugValueText<int>;
    using Floats = DebugValueText<float>;
    // Spaces around the number and one sign are accepted, but the whole text must be used up:
    // "12abc" is refused rather than read as 12. "99999999999" is over the largest int,
    // 2147483647.
    const std::vector<std::pair<std::string_view, std::optional<int>>> ints = {{"500", 500},
                                                                               {" 42 ", 42},
                                                                               {"+7", 7},
                                                                               {"-3", -3},
                                                                               {"0", 0},
                                                                               {"abc", std::nullopt},
                                                                               {"12abc", std::nullopt},
                                                                               {"", std::nullopt},
                                                                               {"1.5", std::nullopt},
                                                                               {"+-1", std::nullopt},
                                                                               {"99999999999", std::nullopt}};
    for (const auto& [text, expected] : ints) {
        EXPECT_EQ(Ints::Parse(text), expected) << '"' << text << '"';
    }
    // A comma is no decimal point, and the words nan and inf are refused although common float
    // parsers take them.
    const std::vector<std::pair<std::string_view, std::optional<float>>> floats = {
        {"1.5", 1.5f},         {"-0.25", -0.25f},     {"1e3", 1000.0f},      {"2", 2.0f},
        {"1,5", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}, {"1.5.2", std::nullopt}};
    for (const auto& [text, expected] : floats) {
        EXPECT_EQ(Floats::Parse(text), expected) << '"' << text << '"';
    }
    EXPECT_EQ(Floats::Format(0.1f), "0.1");
    // One third has no short decimal form, so this fails if Format drops digits that a float
    // needs.
    EXPECT_EQ(Floats::Parse(Floats::Format(1.0f / 3)), 1.0f / 3) << "the text reads back as the same number";
    EXPECT_EQ(Ints::Format(-12), "-12");
}

TEST(DebugMenuKind, OnlyHomeAndARunOfferAMenu) {
    using run::GameState;
    using Kind = DebugMenu::Kind;
    const std::vector<std::pair<GameState, Kind>> cases = {
        {GameState::Home, Kind::Home},      {GameState::Run, Kind::Run},         {GameState::RunOver, Kind::None},
        {GameState::HomeToRun, Kind::None}, {GameState::Transition, Kind::None}, {GameState::Cleanup, Kind::None},
        {GameState::Terminate, Kind::None}, {GameState::None, Kind::None}};
    for (const auto& [state, kind] : cases) {
        EXPECT_EQ(DebugMenu::KindFromState(state), kind) << static_cast<int>(state);
    }
}

/// Writes what happens to it into a shared log.
class RecordingPanel final : public IDebugPanel, public IDebugPanelUpdatable, public IDebugPanelDestroyable {
public:
    // The log is held by reference and must outlive the panel. The tests that own a log close the
    // menu before it goes out of scope, as DestroyPanel still writes to it.
    RecordingPanel(std::string name, std::vector<std::string>& log) : _name(std::move(name)), _log(log) {}

    void BuildPanel(IDebugMenuBuilder& root) override {
        _log.push_back("build " + _name);
        root.Button(_name);
    }
    void UpdatePanel() override { _log.push_back("update " + _name); }
    void DestroyPanel() override { _log.push_back("destroy " + _name); }

private:
    std::string _name;
    std::vector<std::string>& _log;
};

TEST_F(DebugKit, SelectingATabDestroysThePanelsBeforeItBeforeBuildingItsOwn) {
    std::vector<std::string> log;
    const auto tab = [&](std::string title, std::vector<std::string> panels) {
        // Create runs later, after this lambda has returned, so it holds the panel names by copy;
        // the log is shared by reference.
        return ScreenDebugMenu::Tab{.Title = title, .Label = title.substr(0, 4), .Create = [&log, panels](auto& set) {
                                        for (const std::string& panel : panels) {
                                            set.Add(std::make_shared<RecordingPanel>(panel, log));
                                        }
                                    }};
    };
    _menu->ConfigureTabs(std::vector{tab("FIRST", {"a", "b"}), tab("SECOND", {"c"})});
    EXPECT_THAT(log, ElementsAre("build a", "build b"));
    EXPECT_TRUE(_menu->TabButtons()[0]->IsActive());
    EXPECT_THAT(Texts(), testing::Contains("FIRST"));

    log.clear();
    TapOn(_menu->TabButtons()[1]->Object());
    EXPECT_EQ(log.front(), "update a") << "the first tab's panels were updated until the tap";
    // TapOn runs frames, and the open tab is updated in them. How many depends on the tap, so the
    // update lines are dropped before the order of the others is compared.
    std::erase_if(log, [](const std::string& line) { return line.starts_with("update"); });
    EXPECT_THAT(log, ElementsAre("destroy a", "destroy b", "build c"));
    EXPECT_FALSE(_menu->TabButtons()[0]->IsActive());
    EXPECT_TRUE(_menu->TabButtons()[1]->IsActive());
    // Only c's button is left, so the first tab's items went with its panels.
    EXPECT_EQ(_menu->PanelRoot()->ChildCount(), 1);
    EXPECT_THAT(Texts(), testing::Contains("SECOND"));

    _menu->OnTabIndexSelected(2);
    EXPECT_EQ(_menu->SelectedTab(), 1) << "an index past the tabs is ignored";

    log.clear();
    Frames(3);
    EXPECT_THAT(log, ElementsAre("update c", "update c", "update c"));

    log.clear();
    // The task stays open while the menu is shown and ends when the player closes it, which also
    // drops the tabs.
    const Task<bool> activated = _menu->Activated();
    EXPECT_FALSE(activated.IsDone());
    TapOn(_menu->CloseButton()->Object());
    std::erase_if(log, [](const std::string& line) { return line.starts_with("update"); });
    EXPECT_THAT(log, ElementsAre("destroy c"));
    EXPECT_TRUE(activated.IsDone());
    EXPECT_FALSE(_menu->Active());
    EXPECT_THAT(_menu->Tabs(), IsEmpty());
}

TEST_F(DebugKit, WithoutTabsTheMenuShowsOneDefaultTab) {
    _menu->ConfigureTabs(std::nullopt);
    ASSERT_EQ(_menu->Tabs().size(), 1u);
    EXPECT_EQ(_menu->Tabs()[0].Label, "DEFAULT");
    EXPECT_THAT(Texts(), testing::Contains("DEFAULT"));
}

/// The menu system alone, over tabs of the test's own.
class DebugMenuFlow : public ui::Menus {
protected:
    DebugMenuFlow() {
        // The callback reads _tabs through this whenever it is asked, so a test can fill them
        // after the system is built. It offers nothing for Kind::None.
        _menuSystem = std::make_shared<DebugMenuSystem>(
            [this](DebugMenu::Kind kind, EcsSystems&) -> std::optional<std::vector<ScreenDebugMenu::Tab>> {
                if (kind == DebugMenu::Kind::None) {
                    return std::nullopt;
                }
                return _tabs;
            },
            Log());
        _group = EcsSystemsBuilderSimple(*_world, _shared).Add(_menuSystem).Build();
        // Loading is a task, so frames run before its result is taken; Init and the first state
        // come only after that.
        const Task<> load = EcsSystemsExtensions::Load(*_group);
        Frames();
        load.Result();
        _group->Init();
        _shared->State.Current = run::GameState::Home;
    }
    ~DebugMenuFlow() override { EcsSystemsExtensions::DestroyWithoutClear(*_group); }

    /// One frame of the game with the system in it.
    void Frame() {
        Frames();
        // Clears the events even if Run throws. Otherwise the show request of a failed frame would
        // still be there in the next one, along with the request to hide.
        const ScopeExit endOfFrame([this] { _shared->Events.ResetAll(); });
        _group->Run();
    }

    [[nodiscard]] bool Shown() const { return _menuSystem->Screen()->Active(); }

    std::vector<ScreenDebugMenu::Tab> _tabs;
    std::shared_ptr<DebugMenuSystem> _menuSystem;
    std::shared_ptr<EcsSystems> _group;
};

TEST_F(DebugMenuFlow, AShowRequestAndAStateChangeInOneFrameLeaveTheMenuClosed) {
    _tabs = {{.Title = "ONE", .Label = "ONE", .Create = {}}};
    _shared->Events.Push(ShowDebugMenuEvent{.Kind = DebugMenu::Kind::Home});
    // Both events are there when the system runs. The state change must win, since the menu was
    // asked for in the state that is being left.
    _shared->Events.Push(run::StateChangeEvent{.NextState = run::GameState::HomeToRun});
    Frame();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(_shared->Time.Paused);

    // Kind::None gets std::nullopt from the fixture's callback, so there is nothing to show.
    _shared->Events.Push(ShowDebugMenuEvent{.Kind = DebugMenu::Kind::None});
    Frame();
    EXPECT_FALSE(Shown()) << "no menu is offered for that state";
}

TEST_F(DebugMenuFlow, APanelThatFailsToBuildLeavesTheMenuOpenWithThePanelsBeforeItAndTheGamePaused) {
    std::vector<std::string> log;
    // The first panel is built as soon as it is added, so "build first" is in the log before the
    // throw, which passes out through Run and Frame.
    _tabs = {{.Title = "BROKEN", .Label = "BROKEN", .Create = [&log](ScreenDebugMenu::IPanels& panels) {
                  panels.Add(std::make_shared<RecordingPanel>("first", log));
                  throw std::runtime_error("no such service");
              }}};
    _shared->Events.Push(ShowDebugMenuEvent{.Kind = DebugMenu::Kind::Home});
    EXPECT_THROW(Frame(), std::runtime_error);
    EXPECT_TRUE(Shown());
    EXPECT_THAT(log, ElementsAre("build first"));
    EXPECT_TRUE(_shared->Time.Paused);

    // The failed opening has left the game paused, and hiding has to undo that as it would after a
    // normal one.
    _shared->Events.Push(HideDebugMenuEvent{});
    Frame();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(_shared->Time.Paused);
}

} // namespace
} // namespace kestrel::debug
