/*
 * Plays screens through layouts, views, screen events and wipe transitions, with templates added
 * as strings in memory. The fixture registers the small screen classes below, builds one layout of
 * three layers and starts the systems that serve it. A test gives commands through _menu, or loads
 * straight into a view, then calls Frames to let the work happen and checks what is left. The
 * layout's screens live in _ui and the screen events in _world, and one EcsSystems runs over both.
 */
#include "core/logging/Logs.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/base/WorkScope.h"
#include "engine/scene/Scene.h"
#include "support/TestRuntime.h"
#include "ui/library/UILayoutSystems.h"
#include "ui/library/UISystem.h"
#include "ui/library/UITransition.h"
#include "ui/library/UIView.h"

#include <gmock/gmock.h>

namespace kestrel::ui {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

struct Greeting : UIActivationContext {
    explicit Greeting(std::string text) : Text(std::move(text)) {}
    std::string Text;
};

/// Notes what happens to it, in order.
class Diary final : public UIScreenOf<Diary>, public IWithActivationContext, public IWithRefreshOnLayoutChange {
public:
    using Dependencies = Needs<UIView&>;
    // The entry proves that the screen was built with its view; the default constructor leaves no
    // trace.
    explicit Diary(UIView&) { Entries.emplace_back("made"); }
    Diary() = default;

    void ApplyContext(const UIActivationContext& context) override {
        const auto* greeting = dynamic_cast<const Greeting*>(&context);
        Entries.push_back(greeting ? greeting->Text : "no context");
    }
    void Awake() override { Entries.emplace_back("wake"); }
    void OnLayoutRefresh() override { Entries.emplace_back("refresh"); }

    std::vector<std::string> Entries;
};

class SlowWipe final : public UIScreen, public UITransition::ITransitionScreen {
public:
    // Each call adds an unfinished source, so Wipes counts the animations begun in either
    // direction, and a test ends one by its index.
    Task<bool> BeginWipeIn() override { return Wipes.emplace_back().GetTask(); }
    Task<bool> BeginWipeOut() override { return BeginWipeIn(); }

    std::vector<TaskCompletionSource<bool>> Wipes;
};

/// Reads its page on every update, and does without its cover.
class Ledger final : public UIScreen {
public:
    // Uses _page without a check, so a Ledger whose page is not bound must not get as far as an
    // update.
    void Update() override { (void)_page->Name(); }
    KESTREL_FIELDS_AFTER(UIScreen, _page, _cover)
    KESTREL_OPTIONAL(_cover)

private:
    Ref<SceneObject> _page;
    Ref<SceneObject> _cover;
};

// Menu is the layout; the rest are its screens, numbered on from 10, so Shop is 11 and Bound 16.
// The tests use 99 as a number that no screen has.
enum : int { Menu = 1, Home = 10, Shop, Bar, Popup, Broken, Unbound, Bound };

class UILibrary : public testing::Test {
protected:
    UILibrary() {
        PerGame<Scene>();
        PerGame<TypeRegistry>().Add<UIScreen, Diary, SlowWipe, Ledger>();
        PerGame<Assets>().Files.Add("Plain.template.json", R"({"components": {"UIScreen": {}}})");
        PerGame<Assets>().Files.Add("Diary.template.json", R"({"components": {"Diary": {}}})");
        PerGame<Assets>().Files.Add("Wipe.template.json", R"({"components": {"SlowWipe": {}}})");
        // Both templates make a Ledger: this one leaves its page out, the next one fills it, and
        // neither gives the optional cover.
        PerGame<Assets>().Files.Add("Unbound.template.json", R"({"components": {"Ledger": {}}})");
        PerGame<Assets>().Files.Add("Bound.template.json", R"({"components": {"Ledger": {"page": "#"}}})");
        UIViews::SetContext(Context());
        // Layers are listed from the bottom up, and the flag tells whether a layer hides those
        // below it: bar does not, popup does. No template is called Missing, so Broken fails to
        // load.
        UILayouts::Configure(_ui, {Menu,
                                   "menu",
                                   100,
                                   {{"back",
                                     true,
                                     {{Home, {"Diary"}},
                                      {Shop, {"Plain"}},
                                      {Broken, {"Missing"}},
                                      {Unbound, {"Unbound"}},
                                      {Bound, {"Bound"}}}},
                                    {"bar", false, {{Bar, {"Plain"}}}},
                                    {"popup", true, {{Popup, {"Plain"}}}}}});
        _menu = UILayouts::Get(Menu);
        _systems.AddWorld(_ui, "ui").Add(std::make_shared<UILayoutSystem>(Logs::UI()));
        _systems.Add(std::make_shared<UISystem>()).Inject().Prepare().Init();
    }

    // Steps the runtime before the systems in each round, so that the systems meet what the step
    // has finished.
    void Frames(int count = 1) {
        while (count-- > 0) {
            _runtime.Step();
            _systems.Run();
        }
    }

    // Looks the screen up by its class, which is enough because Home alone uses the Diary
    // template.
    Ref<Diary> HomeScreen() { return _ui.FirstComponentOrFallback<UIScreenInstance<Diary>>().Screen; }

    // Declared first, so it is made before the worlds and systems and destroyed after them.
    TestRuntime _runtime;
    EcsWorld _world;
    EcsWorld _ui;
    EcsSystems _systems{_world};
    UILayoutCommands _menu;
};

TEST_F(UILibrary, AScreenIsMadeWithItsServicesAndGivenTheLastContextBeforeItWakes) {
    _menu.Show(Home, std::make_shared<Greeting>("first"));
    _menu.Show(Home, std::make_shared<Greeting>("second"));
    _menu.Hide(Home); // Ignored while it loads.
    Frames();

    // No "first" appears, since the second Show replaced its context during the load, and the Hide
    // left no mark either.
    EXPECT_THAT(HomeScreen()->Entries, ElementsAre("made", "second", "wake", "refresh"));
    EXPECT_EQ(_ui.Filter<UIScreenActivated>().Count(), 1);
    Frames();
    EXPECT_TRUE(_ui.Filter<UIScreenActivated>().Empty());
    EXPECT_TRUE(_menu.IsOnlyShowing(std::array<int, 2>{Home, 99}));
}

TEST_F(UILibrary, HidingWinsOverShowingInOneFrameButDoesNotOutliveAnUnload) {
    _menu.Show(Home);
    Frames();
    _menu.Hide(Home);
    // Coming later does not help this Show: a Hide in the same frame beats it.
    _menu.Show(Home);
    Frames();
    EXPECT_FALSE(HomeScreen()->Active());

    _menu.Show(Home);
    Frames();
    const Ref<Diary> old = HomeScreen();
    _menu.Hide(Home);
    _menu.Unload(Home);
    Frames(2);
    EXPECT_FALSE(old);
    EXPECT_EQ(PerGame<Assets>().OpenHandles(), 0);

    // The Hide given before the unload went with the screen; had it stayed pending, it would beat
    // this Show too.
    _menu.Show(Home);
    Frames(2);
    EXPECT_TRUE(_menu.IsShowing(Home));
}

TEST_F(UILibrary, OnlyBlockingLayersAndPendingLoadsMakeAScreenInvisible) {
    _menu.Show(Home);
    _menu.Show(Bar);
    Frames();
    EXPECT_TRUE(_menu.IsShownAndVisible(Home));

    // No frame runs before the next check: asking a blocking layer to load is enough to make Home
    // count as invisible.
    _menu.Load(Popup);
    EXPECT_FALSE(_menu.IsShownAndVisible(Home));
    _menu.Show(Popup);
    Frames();
    EXPECT_FALSE(_menu.IsShownAndVisible(Bar));
    EXPECT_TRUE(_menu.IsShownAndVisible(Popup));

    // Within a layer the screen listed later counts as higher, whichever was shown last.
    _menu.Hide(Popup);
    _menu.Show(Shop);
    Frames();
    _menu.Show(Home);
    Frames();
    EXPECT_TRUE(_menu.IsShownAndVisible(Shop));
    EXPECT_FALSE(_menu.IsShownAndVisible(Home));
    EXPECT_EQ(HomeScreen()->DrawPosition(), 1);
}

TEST_F(UILibrary, APreloadEndsEvenWhenAScreenFailsToLoad) {
    // One screen that loads, one whose template does not exist and one number unknown to the
    // layout.
    UILayoutPreloadSystem preload(Menu, {Home, Broken, 99});
    const Task<> load = preload.Load(_systems);
    Frames(4);

    EXPECT_TRUE(load.Succeeded());
    EXPECT_TRUE(HomeScreen());
    EXPECT_THAT(_runtime.Errors(), Contains(testing::StartsWith("failed load: Missing -> View(menu_back)")));
}

TEST_F(UILibrary, AScreenWhoseTemplateLeavesABoundReferenceEmptyIsOneErrorAndStaysClosed) {
    // Asking again in five frames must not log five errors, hence the match on exactly one line.
    for (int frame = 0; frame < 5; ++frame) {
        _menu.Show(Unbound);
        _menu.Show(Bound);
        Frames();
    }
    EXPECT_THAT(_runtime.Errors(), ElementsAre(testing::AllOf(testing::StartsWith("failed load: Unbound -> View("),
                                                              HasSubstr("Ledger: page: missing"))));
    EXPECT_FALSE(_menu.IsShowing(Unbound));
    EXPECT_TRUE(_menu.IsShowing(Bound));
}

TEST_F(UILibrary, ALoadOfTheWrongKindOfScreenLeavesNothingBehind) {
    UIView& view = UIViews::Get(Views::Popup);
    // Plain holds a bare UIScreen and no Diary, so the load ends in an exception; the object and
    // the asset handle must both be given back.
    const Task<Ref<Diary>> load = view.Load<Diary>(UIScreenReference{"Plain"});
    Frames();

    EXPECT_THAT(ExceptionMessage(load.Error()), HasSubstr("has no screen"));
    EXPECT_EQ(view.Root().ChildCount(), 0);
    EXPECT_EQ(PerGame<Assets>().OpenHandles(), 0);
}

TEST_F(UILibrary, ViewsAreDrawnByWeightWhateverTheOrderOfTheirMaking) {
    const SceneObject& popup = UIViews::Get(Views::Popup).Root();
    const SceneObject& bottom = UIViews::Get(Views::Default).Root();
    const SceneObject& pause = UIViews::Get(Views::Pause).Root();
    // Made in the order popup, default, pause, yet standing as default 0, pause 1, popup 2.
    EXPECT_THAT((std::array{bottom.SiblingIndex(), pause.SiblingIndex(), popup.SiblingIndex()}), ElementsAre(0, 1, 2));
}

TEST_F(UILibrary, TheLastScreenEventOfAFrameWins) {
    const auto screen = UIViews::Get(Views::Pause).Load(LoadTemplate("Plain")->GetComponent<UIScreen>());
    _world.FirstComponentOrThrow<UIComponent>().DatatagToScreen[5] = screen;
    auto& events = _world.FirstComponentOrThrow<EventComponent<UIScreenEvent>>();
    events.Push({5, true, false});
    events.Push({5, true, true});
    events.Push({5, false, false});
    // No screen is entered for tag 6, so this last event must neither stop the frame nor count for
    // tag 5.
    events.Push({6, true, false});
    Frames();
    EXPECT_TRUE(screen->Active());
}

TEST_F(UILibrary, WipesThatOverlapShareOneScreenAndOneAnimation) {
    UITransition transition(Log::Null, Views::Transition, UIScreenReference{"Wipe"});
    const Task<> first = transition.WipeInAsync();
    const Task<> second = transition.WipeInAsync();
    Frames();
    const auto screens = UIViews::Get(Views::Transition).Root().GetComponentsInChildren<SlowWipe>(true);
    ASSERT_EQ(screens.size(), 1u);
    ASSERT_EQ(screens[0]->Wipes.size(), 1u);
    EXPECT_FALSE(second.IsDone());

    screens[0]->Wipes[0].TrySetResult(true);
    EXPECT_TRUE(first.Succeeded() && second.Succeeded());
    // Already shown, so this wipe in is done at once and adds no animation; that is why the wipe
    // out below is Wipes[1].
    EXPECT_TRUE(transition.WipeInAsync().Succeeded());
    EXPECT_FALSE(transition.WipeOutAsync().IsDone());
    EXPECT_EQ(transition.State(), UITransition::TransitionState::WipingOut);
    screens[0]->Wipes[1].TrySetResult(true);
    EXPECT_EQ(transition.State(), UITransition::TransitionState::Hidden);
}

TEST_F(UILibrary, WorkGivenUpUnloadsItsScreensAndLiftsItsWipeButKeepsTheWipesScreen) {
    const auto transition = std::make_shared<UITransition>(Log::Null, Views::Transition, UIScreenReference{"Wipe"});
    const auto scope = std::make_shared<WorkScope>();
    Task<Ref<UIScreen>> asked;
    Ref<UIScreen> kept;
    {
        // Work begun while this object lives belongs to the scope; the load after the block does
        // not, and so outlives GiveUp.
        const WorkScope::Entered entered(scope);
        transition->WipeIn();
        asked = UIViews::Get(Views::Popup).Load(UIScreenReference{"Plain"});
    }
    kept = UIViews::Get(Views::Popup).Load(LoadTemplate("Plain")->GetComponent<UIScreen>());
    Frames();
    const auto wipes = UIViews::Get(Views::Transition).Root().GetComponentsInChildren<SlowWipe>(true);
    ASSERT_EQ(wipes.size(), 1u);
    wipes[0]->Wipes[0].TrySetResult(true);
    ASSERT_EQ(transition->State(), UITransition::TransitionState::Shown);
    ASSERT_TRUE(asked.Succeeded());

    scope->GiveUp();
    Frames();
    EXPECT_FALSE(asked.Result()) << "the screen that the work loaded is gone";
    EXPECT_TRUE(kept) << "the screen loaded outside the work stays";
    EXPECT_EQ(transition->State(), UITransition::TransitionState::WipingOut);
    wipes[0]->Wipes[1].TrySetResult(true);
    EXPECT_EQ(transition->State(), UITransition::TransitionState::Hidden);
    EXPECT_TRUE(wipes[0]) << "the wipe's screen is the transition's, kept for its later wipes";
}

TEST_F(UILibrary, AWipeWithoutAScreenIsLogged) {
    // An empty reference names no screen, and the failure reaches the log instead of the caller.
    UITransition(Logs::UI(), Views::Transition, UIScreenReference()).WipeIn();
    EXPECT_THAT(_runtime.Lines(),
                ElementsAre("UITransition: Error while doing WipeIn", " - Type: InvalidOperationException",
                            " - Message: Expected either reference or prefab"));
}

} // namespace
} // namespace kestrel::ui
