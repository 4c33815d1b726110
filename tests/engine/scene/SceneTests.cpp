/*
 * Exercises scene objects, their components and the content files they are built from, each test
 * in a TestRuntime of its own that is stepped frame by frame. Many tests lay JSON into Files, load
 * or instantiate it by name and compare what comes of it. Probe adds one letter per callback to a
 * string kept per game, so the order of a whole life cycle is checked as one string. Other tests
 * follow which bundle a file came from, so that faults and kept files are traced to the right
 * source.
 */
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFaults.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Task.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

#include <sstream>

namespace kestrel {
namespace {

using testing::HasSubstr;
using testing::StartsWith;
using testing::ThrowsMessage;

struct Tuning : Asset {
    float Speed = 0;
    KESTREL_FIELDS(Speed)
};

// Has a field of each kind that the templates below fill: plain values, references into the tree,
// a shared asset and wired calls. JSON keys start in lower case, as "onPress" for OnPress. Rename
// is listed among the methods so that a wired call can find it by name.
struct Probe : Component {
    std::string Label;
    Vec3 Offset;
    std::vector<Ref<Probe>> Friends;
    std::shared_ptr<Tuning> Settings;
    WiredCalls OnPress;
    KESTREL_FIELDS(Label, Offset, Friends, Settings, OnPress)
    KESTREL_METHODS(&Probe::Rename)

    std::function<void()> EachFrame = [] {};
    static void Note(const char* letter) { PerGame<std::string>() += letter; }
    void Rename(const std::string& label) { Label = label; }
    void Awake() override { Note("A"); }
    void OnEnable() override { Note("E"); }
    void Start() override { Note("S"); }
    void Update() override {
        // Noted before the callback runs, so an update that throws or destroys its own tree still
        // leaves its letter.
        Note("U");
        EachFrame();
    }
    void OnDisable() override { Note("D"); }
    void OnDestroy() override { Note("X"); }

    /// Waits as a screen does for a server, then carries on as if nothing had happened meanwhile.
    Task<> RenameAfter(Task<> wait, bool checksFirst) {
        co_await wait;
        if (checksFirst && IsDestroyed()) {
            co_return;
        }
        // This still works on a destroyed component, since the waiting task holds its memory; it
        // is the next statement, reaching for the object, that throws.
        Label = "renamed";
        Object().SetName(Label);
    }
};

// A template must bind Door and Spring but may leave out Stop. Spring refers to a component and
// the others to objects, yet "#" in JSON, the object itself, serves for either.
struct Hinge final : Component {
    Ref<SceneObject> Door;
    Ref<Probe> Spring;
    Ref<SceneObject> Stop; ///< Without one the door swings all the way.
    KESTREL_FIELDS(Door, Spring, Stop)
    KESTREL_OPTIONAL(Stop)
};

struct Marker : Component {};
struct Badge final : Marker {};
struct Plain final : Component {};

struct SceneTest : testing::Test {
    // Must come first: the two references below are looked up in this game while the fixture is
    // built, and refer to what lives in it.
    TestRuntime Game;
    ContentFiles& Files = PerGame<Assets>().Files;
    std::string& Calls = PerGame<std::string>();

    // Registers the classes that the JSON of these tests names; a template with an unknown
    // component name is refused.
    SceneTest() { PerGame<TypeRegistry>().Add<Probe, Tuning, Hinge>(); }
};

} // namespace

TEST_F(SceneTest, ComponentsAreFoundByTheirOwnClassOrByABase) {
    const Ref<SceneObject> object = SceneObject::Create("Holder");
    const Ref<Marker> marker = object->AddComponent<Marker>();
    const Ref<Badge> badge = object->AddComponent<Badge>();
    EXPECT_EQ(object->GetComponent<Badge>(), badge);
    EXPECT_EQ(object->GetComponent<Marker>(), marker);
    EXPECT_THAT(object->GetComponents<Marker>(), testing::ElementsAre(marker, badge));
    EXPECT_FALSE(object->GetComponent<Plain>());
    const Ref<Plain> plain = object->AddComponent<Plain>();
    // The lookup that failed before the component was added must not be remembered.
    EXPECT_EQ(object->GetComponent<Plain>(), plain);
    EXPECT_THAT(object->GetComponents<Badge>(), testing::ElementsAre(badge));
}

TEST_F(SceneTest, CallbacksComeInOrderAndDestructionWaitsForTheEndOfTheFrame) {
    Files.Add("A.template.json", R"({"components": {"Probe": {}}})");
    const Ref<SceneObject> object = InstantiateInactive(LoadTemplate("A"));
    const Ref<Probe> probe = object->GetComponent<Probe>();
    EXPECT_EQ(Calls, "");
    object->SetActive(true);
    Game.Step(2);
    object->SetActive(false);
    object->SetActive(true);
    Destroy(object);
    EXPECT_TRUE(probe);
    Game.Step();
    // Activation gives A E and two frames S U U. Switching off and on gives D E, with no second
    // Awake or Start. Destroy only queues, so the last frame still updates before it disables and
    // destroys: U D X.
    EXPECT_EQ(Calls, "AESUUDEUDX");
    EXPECT_FALSE(probe);
    EXPECT_THROW(probe->Rename(""), DeadReferenceException);
    EXPECT_EQ(PerGame<Scene>().ObjectCount(), 0);
}

TEST_F(SceneTest, ABehaviourWhoseObjectDiesWhileItWaitsWakesToAClearFailureOrChecks) {
    for (const bool checksFirst : {false, true}) {
        const TaskCompletionSource<> reply;
        std::weak_ptr<Destructible> memory;
        Task<> waiting;
        {
            // The local reference ends with this block, so what holds the memory afterwards is the
            // waiting task.
            const Ref<Probe> probe = SceneObject::Create("waiter")->AddComponent<Probe>();
            memory = probe->weak_from_this();
            waiting = probe->RenameAfter(reply.GetTask(), checksFirst);
            Destroy(probe->Object());
        }
        Game.Step();
        EXPECT_FALSE(memory.expired()) << "the waiting task holds the behaviour's memory";
        // Resumes the task inline, without another step. The end of the coroutine gives up the
        // memory, even though its task is still held here.
        reply.TrySetResult();
        EXPECT_TRUE(memory.expired());
        if (checksFirst) {
            EXPECT_TRUE(waiting.Succeeded());
        } else {
            EXPECT_THROW(waiting.Result(), DeadReferenceException);
        }
    }
    EXPECT_THAT(Game.Errors(), testing::IsEmpty());
}

TEST_F(SceneTest, AnUpdateMayDestroyItsOwnTreeOrThrow) {
    const Ref<SceneObject> parent = SceneObject::Create("parent");
    SceneObject::Create("thrower")->AddComponent<Probe>()->EachFrame = [] { throw Exception("boom"); };
    // The function running here is a member of a Probe inside the tree that it destroys, so that
    // memory has to outlast the call.
    SceneObject::Create("first", parent)->AddComponent<Probe>()->EachFrame = [&] { DestroyImmediate(parent); };
    SceneObject::Create("second", parent)->AddComponent<Probe>();
    Calls.clear();
    Game.Step();
    // All three start before the first update. The thrower and "first" each add a U, then the
    // parent's tree goes with two disables and two destructions, so "second" never updates. The
    // letters from adding the components were cleared before the step.
    EXPECT_EQ(Calls, "SSSUUDDXX");
    EXPECT_THAT(Game.Errors(), testing::ElementsAre(HasSubstr("boom")));
}

TEST_F(SceneTest, WhatEscapesAnUpdateIsTheFaultOfTheContentThatItReadAndNotOfWhatItsMessageNames) {
    const std::string bundled = R"({"type": "Tuning", "speed": 2})";
    // The last argument is the origin that faults are blamed on. Slow.json is added without one
    // and counts as the package's own.
    Files.Add("Fast.json", std::make_shared<std::istringstream>(bundled), 0, bundled.size(), "b1");
    Files.Add("Slow.json", R"({"type": "Tuning", "speed": 1})");
    std::vector<ContentFault> faults;
    const Subscription listening =
        PerGame<ContentFaults>().Faulted.Subscribe([&](const ContentFault& fault) { faults.push_back(fault); });
    const struct {
        std::string_view kind;
        std::function<void()> update;
        std::string origin; ///< Blamed; empty for none.
    } cases[] = {
        // Before anything of the bundle is loaded, so that the game holds nothing of it.
        {"an error that names the bundle's file, after reading the package's alone",
         [] {
             (void)PerGame<Assets>().Load<Tuning>("Slow");
             // Only the message mentions the bundle's file. What was read decides the blame, and
             // that was Slow.json, so no fault is raised.
             throw ContentException("Fast.json: boom");
         },
         ""},
        {"an error that names nothing, after reading the bundle's asset",
         [] {
             (void)PerGame<Assets>().Load<Tuning>("Fast");
             throw Exception("boom");
         },
         "b1"},
    };
    for (const auto& [kind, update, origin] : cases) {
        SCOPED_TRACE(kind);
        faults.clear();
        const Ref<SceneObject> thrower = SceneObject::Create("thrower");
        thrower->AddComponent<Probe>()->EachFrame = update;
        Game.Step(2);
        if (origin.empty()) {
            EXPECT_THAT(faults, testing::IsEmpty());
        } else {
            ASSERT_EQ(faults.size(), 1u) << "once, though it fails on every frame";
            EXPECT_EQ(faults.front().Origin, origin);
            EXPECT_EQ(faults.front().File, "Fast.json");
        }
        // Left alive, it would go on throwing during the frames of the next case.
        DestroyImmediate(thrower);
    }
}

TEST_F(SceneTest, AUseOfContentNotesWhatItsCodeReadsAndSoDoesEveryUseAroundIt) {
    const std::string bundled = R"({"type": "Tuning", "speed": 2})";
    Files.Add("Fast.json", std::make_shared<std::istringstream>(bundled), 0, bundled.size(), "b1");
    Files.Add("Slow.json", R"({"type": "Tuning", "speed": 1})");
    ContentTrail outer;
    ContentTrail inner;
    {
        const ContentUse around(outer);
        {
            const ContentUse use(inner);
            (void)PerGame<Assets>().Load<Tuning>("Slow");
            (void)PerGame<Assets>().Load<Tuning>("Fast");
        }
        // Loaded before, and found again.
        (void)PerGame<Assets>().Load<Tuning>("Fast");
    }
    ContentTrail after;
    (void)PerGame<Assets>().Load<Tuning>("Fast");
    const std::vector<ContentTrail::Step> fast{{"b1", "Fast.json"}};
    EXPECT_EQ(inner.Bundles(), fast) << "the package's asset is no bundle's";
    // The outer use met Fast twice, through the inner use and by a load of its own, yet lists it
    // once.
    EXPECT_EQ(outer.Bundles(), fast);
    EXPECT_TRUE(after.Empty()) << "a trail outside a use notes nothing";
    EXPECT_EQ(PerGame<Assets>().Load<Tuning>("Fast")->Origin(), "b1");
    EXPECT_EQ(PerGame<Assets>().Load<Tuning>("Slow")->Origin(), "");
    EXPECT_EQ(PerGame<Assets>().Given().Bundles(), fast);
}

TEST_F(SceneTest, NestedTemplatesTakeArgumentsAndCopiesPointIntoThemselves) {
    Files.Add("constants/size.json", R"({"lane": 3})");
    Files.Add("Fast.json", R"({"type": "Tuning", "speed": 9})");
    Files.Add("Pair.template.json", R"({
        "params": {"lane": 0}, "position": ["=$lane * $size.lane", 0, 0],
        "components": {"Probe": {"label": "lane ${lane}", "friends": ["#Inner"], "settings": "Fast",
                                 "onPress": [{"target": "#Inner", "method": "Rename", "argument": "pressed"}]}},
        "children": [{"name": "Inner", "components": {"Probe": {"settings": {"speed": 2}}}}]})");
    Files.Add("Row.template.json", R"({"children": [
        {"name": "Left", "extends": "Pair", "with": {"lane": -1}},
        {"name": "Right", "extends": "Pair", "with": {"lane": 1}, "children": [{"name": "Inner", "scale": 2}]}]})");

    const Ref<SceneObject> row = Instantiate(LoadTemplate("Row"));
    const Ref<Probe> right = row->Find("Right")->GetComponent<Probe>();
    EXPECT_EQ(right->Label, "lane 1");
    EXPECT_EQ(right->Settings->Speed, 9);
    // "#Inner" is resolved within each copy: Left has an Inner too, and Right must point to its
    // own.
    EXPECT_EQ(right->Friends.at(0), row->Find("Right/Inner")->GetComponent<Probe>());
    // Right stands at x = 1 * 3, its own lane times the constant from size.json. Its Inner is
    // scaled by 2, so the local x of 1 lands at 3 + 2 * 1 = 5.
    EXPECT_EQ(right->Friends[0]->Object().TransformPoint({1, 0, 0}), Vec3(5, 0, 0));
    Invoke(right->OnPress);
    EXPECT_EQ(right->Friends[0]->Label, "pressed");
    // The field is found by its JSON name, down to a member of the vector, and comes back as a
    // pointer into the live component rather than a copy.
    EXPECT_EQ(std::get<float*>(right->FindField("offset.y")), &right->Offset.y);
}

TEST_F(SceneTest, ATemplateThatLeavesOutAReferenceThatItsClassBindsIsRefusedWithThePlaceAndTheField) {
    // In the first case Stop is left out and nothing is missing; in the second Stop is given and
    // does not make up for Door. Missing fields are listed together in the order of their
    // declaration, as "Door, Spring".
    const struct {
        std::string_view text, unbound;
    } cases[] = {
        {R"({"components": {"Probe": {}, "Hinge": {"door": "#", "spring": "#"}}})", ""},
        {R"({"components": {"Probe": {}, "Hinge": {"spring": "#", "stop": "#"}}})", "N2.Hinge: Door"},
        {R"({"components": {"Hinge": {}}})", "N3.Hinge: Door, Spring"},
        {R"({"children": [{"name": "Leaf", "components": {"Probe": {}, "Hinge": {"door": "#", "spring": ""}}}]})",
         "N4/Leaf.Hinge: Spring"},
    };
    PerGame<Scene>();
    int number = 0;
    for (const auto& [text, unbound] : cases) {
        // The number is part of the expected texts (N2, N3, N4/Leaf), so a case put in between
        // shifts those after it.
        const std::string address = fmt::format("bind/N{}", ++number);
        Files.Add(address + ".template.json", std::string(text));
        const std::shared_ptr<Template> made = PerGame<Assets>().Load<Template>(address);
        if (unbound.empty()) {
            EXPECT_NO_THROW(made->Check()) << text;
            EXPECT_NO_THROW(made->RequireBound()) << text;
        } else {
            const auto missing = ThrowsMessage<ContentException>(StartsWith(std::string(unbound) + ": missing"));
            EXPECT_THAT([&] { made->Check(); }, missing) << text;
            EXPECT_THAT([&] { made->RequireBound(); }, missing) << text;
        }
    }
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPoseWhenAsked) {
    const Ref<SceneObject> parent = SceneObject::Create("parent");
    const Ref<SceneObject> child = SceneObject::Create("child");
    parent->SetLocalPosition({0, 0, 50000});
    parent->SetLocalScale({-2, 1, 1});
    child->SetPosition({3, 1, 50001});
    child->SetParent(parent);
    // To stay in place the child gets the local position (3 / -2, 1, 50001 - 50000) = (-1.5, 1,
    // 1). A float holds these numbers exactly, so plain equality will do.
    EXPECT_EQ(child->Position(), Vec3(3, 1, 50001));
    child->SetParent({}, false);
    // With false the local position is kept instead, and without a parent it becomes the one in
    // the world.
    EXPECT_EQ(child->Position(), Vec3(-1.5f, 1, 1));
}

TEST_F(SceneTest, MalformedContentNamesTheFileAndThePlace) {
    // Column 9 is the brace that stands where a value is due, counted from 1 on the second line.
    // In the third case "enabled" passes although Probe does not declare it, and only "lable" is
    // refused.
    const struct {
        std::string_view text, message;
    } cases[] = {
        {"{\n\"name\": }", "parse error at line 2, column 9"},
        {R"({"children": [{"name": "Door", "components": {"Prob": {}}}]})", "Door.Prob: unknown component type"},
        {R"({"components": {"Probe": {"enabled": false, "lable": ""}}})",
         "Probe.lable: unknown key (known: label, offset"},
        {R"({"components": {"Probe": {"friends": ["#Nobody"]}}})", "Probe.friends[0]: there is no object"},
        {R"({"components": {"Probe": {"settings": "Slow"}}})", "Probe.settings: there is no asset \"Slow\""},
        {R"({"components": {"Probe": {"onPress": [{"method": "Fly"}]}}})", "Probe.onPress[0]: the target has no"},
        {R"({"position": "$nowhere"})", "position: unknown parameter"},
        {R"({"postion": 1})", "postion: unknown key"},
    };
    int number = 0;
    for (const auto& [text, message] : cases) {
        const std::string address = fmt::format("bad/N{}", ++number);
        Files.Add(address + ".template.json", std::string(text));
        EXPECT_THAT([&] { (void)LoadTemplate(address); },
                    ThrowsMessage<Exception>(HasSubstr(fmt::format("{}.template.json: {}", address, message))));
    }
    Files.Add("Loop.template.json", R"({"children": [{"extends": "Loop"}]})");
    // The loop has to be noticed while loading, or the template would take itself in without end.
    EXPECT_THAT([] { (void)LoadTemplate("Loop"); }, ThrowsMessage<Exception>(HasSubstr("extends itself")));
}

TEST_F(SceneTest, AsynchronousLoadsEndOnTheNextFrameAndOverlaysExtendWhatTheyHide) {
    Files.Add("T.json", R"({"type": "Tuning", "speed": 1})");
    Files.Add("T.json", R"({"extends": "T", "speed": 4})");
    const AssetHandle good = PerGame<Assets>().LoadAsync("T");
    const AssetHandle missing = PerGame<Assets>().LoadAsync("Nothing");
    EXPECT_FALSE(good.IsDone());
    Game.Step();
    // The second T.json lies over the first, and "extends": "T" inside it means the one beneath,
    // not itself. Its speed of 4 replaces the 1.
    EXPECT_EQ(good.Result<Tuning>()->Speed, 4);
    EXPECT_EQ(missing.Status(), LoadStatus::Failed);
    // Done() tells that the loading is over, not that it worked; a failure shows in Status().
    EXPECT_TRUE(missing.Done().Succeeded());
    good.Release();
    good.Release();
    // Releasing a handle twice counts once, so the handle of the failed load is still the one
    // open.
    EXPECT_EQ(PerGame<Assets>().OpenHandles(), 1);
}

TEST_F(SceneTest, AFileLaidAnewOverTheContentIsLoadedAgainAsItNowLies) {
    Files.Add("T.json", R"({"type": "Tuning", "speed": 1})");
    Files.Add("U.json", R"({"type": "Tuning", "speed": 2})");
    const std::shared_ptr<Tuning> before = PerGame<Assets>().Load<Tuning>("T");
    const std::shared_ptr<Tuning> other = PerGame<Assets>().Load<Tuning>("U");
    ASSERT_EQ(PerGame<Assets>().Load<Tuning>("T"), before) << "loaded once";

    // The new layer makes the loaded T stale without touching the object that is already held; the
    // next load builds another from both layers.
    Files.Add("T.json", R"({"extends": "T", "speed": 4})");
    EXPECT_EQ(PerGame<Assets>().Load<Tuning>("T")->Speed, 4) << "not the stack of before";
    EXPECT_EQ(before->Speed, 1) << "who holds it keeps it";
    EXPECT_EQ(PerGame<Assets>().Load<Tuning>("U"), other) << "what nothing covered stays as it was loaded";
}

TEST_F(SceneTest, WhatIsKeptIsEveryFileThatTheAssetWasMadeOfThoughOneWasLoadedBefore) {
    Files.Add("constants/size.json", R"({"lane": 3})");
    Files.Add("Fast.json", R"({"type": "Tuning", "speed": 9})");
    Files.Add("Slow.json", R"({"type": "Tuning", "speed": 1})");
    Files.Add("Pair.template.json",
              R"({"position": ["=$size.lane", 0, 0], "components": {"Probe": {"settings": "Fast"}}})");
    Files.Add("Row.template.json", R"({"children": [{"name": "Left", "extends": "Pair"}]})");
    Files.Add("Lone.template.json", R"({"components": {"Probe": {"settings": "Slow"}}})");
    // Loaded before, and taken in by the row from what was loaded.
    (void)PerGame<Assets>().Load<Tuning>("Fast");
    (void)LoadTemplate("Lone");

    (void)LoadTemplate("Row");
    // Row itself names only Pair; the constants and Fast are reached through it. Fast was loaded
    // earlier, so it must be counted even though the row took it from what was already there.
    PerGame<Assets>().Keep(*PerGame<Assets>().Load<Template>("Row"));
    for (const std::string_view name :
         {"Row.template.json", "Pair.template.json", "constants/size.json", "Fast.json"}) {
        EXPECT_TRUE(PerGame<Assets>().Kept(name)) << name;
    }
    for (const std::string_view name : {"Lone.template.json", "Slow.json"}) {
        EXPECT_FALSE(PerGame<Assets>().Kept(name)) << name << " is no part of the row";
    }
}

} // namespace kestrel
