/*
 * Copies template objects whose components take services from a container, and checks which
 * container supplies them and what remains when one cannot. PriceTag shows its price on waking and
 * PriceLabel already in its constructor, so together they cover both moments. Templates are built
 * with the default constructors and copies with the ones that take services. The last test covers
 * singletons, both plain and attached to scene objects.
 */
#include "core/container/SceneObjectContext.h"
#include "core/container/Singleton.h"
#include "engine/scene/Scene.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

struct Price {
    int Coins = 0;
};

// Keeps -1 until it wakes, then shows the price it held at that moment. A copy that woke before
// its services arrived would show 0.
class PriceTag final : public Component {
public:
    using Dependencies = Needs<Price>;
    explicit PriceTag(Price price) : _price(price) {}
    PriceTag() = default;
    void Awake() override { CoinsAtWaking = _price.Coins; }

    int CoinsAtWaking = -1;

private:
    Price _price;
};

class SceneContexts : public testing::Test {
protected:
    // Runs after all members are set, so _original exists. The tag sits on a child of the
    // template, which is why PriceOf searches the children.
    SceneContexts() {
        _root.RegisterFromInstance<Price>(Price{1});
        SceneObject::Create("Tag", _original)->AddComponent<PriceTag>();
    }

    static int PriceOf(const Ref<SceneObject>& item) { return item->GetComponentInChildren<PriceTag>()->CoinsAtWaking; }

    DiContainer _root;
    TestRuntime _runtime;
    Ref<SceneObject> _original = PerGame<Scene>().NewTemplateRoot("Item");
};

TEST_F(SceneContexts, ACopyIsMadeFromTheNearestContextBeforeItWakes) {
    // The last argument adds bindings to the copy's own container, where 7 hides the 1 from _root.
    const auto item = InstantiateWithContext(_root, _original, {}, false,
                                             [](DiContainer& own) { own.RegisterFromInstance<Price>(Price{7}); });
    EXPECT_EQ(PriceOf(item), 7);
    EXPECT_EQ(PriceOf(DIHelpers::InstantiateWithContext(*item, _original, item)), 7);
    // The context passed in decides, not the parent: the copy hangs under item, whose price is 7,
    // yet gets 1 from _root.
    EXPECT_EQ(PriceOf(DIHelpers::InstantiateWithContext(Context(_root), _original, item)), 1);
}

// An empty context has no Price. The half-made copy must remain neither under the inactive parent
// nor under the parent asked for, where it could wake later.
TEST_F(SceneContexts, ACopyWhoseServicesAreMissingFailsAndLeavesNothingToWake) {
    const Ref<SceneObject> parent = SceneObject::Create("Parent");
    EXPECT_THAT([&] { DIHelpers::InstantiateWithContext(Context(), _original, parent); },
                testing::ThrowsMessage<InvalidBindingException>(testing::StrEq("No binding for: Price")));
    EXPECT_EQ(GetOrCreateInactiveParent()->ChildCount(), 0);
    EXPECT_EQ(parent->ChildCount(), 0);
}

/// Takes its price when it is made, as a screen takes its services.
class PriceLabel final : public Component {
public:
    using Dependencies = Needs<const Price&>;
    // The reference is valid here, so the price can be read at once; _price keeps it for later
    // calls.
    explicit PriceLabel(const Price& price) : CoinsWhenMade(price.Coins), _price(price) {}
    PriceLabel() = default;
    // Suffix is listed because copies must carry the template's value. CoinsWhenMade is not, since
    // a copy has to keep what its own constructor read and not the template's -1.
    KESTREL_FIELDS(Suffix)

    void Awake() override { ++Wakes; }
    [[nodiscard]] int Coins() const { return _price->Coins; }

    int CoinsWhenMade = -1;
    int Wakes = 0;
    std::string Suffix;

private:
    // Empty when the default constructor was used, as in a template; using it then throws instead
    // of reading through a null pointer.
    ServiceRef<const Price> _price;
};

class ComponentServicesTest : public testing::Test {
protected:
    ComponentServicesTest() {
        _pattern->AddComponent<PriceLabel>()->Suffix = " coins";
        _root.RegisterFromInstance<Price>(Price{3});
    }

    // Declared before the runtime and so destroyed after it, which keeps the Price alive as long
    // as labels in the scene may refer to it.
    DiContainer _root;
    TestRuntime _runtime;
    Ref<SceneObject> _pattern = PerGame<Scene>().NewTemplateRoot("Label");
};

TEST_F(ComponentServicesTest, ACopyIsBuiltWithItsServicesAndTheTemplatesFields) {
    ContainerServices services(_root);
    const Ref<PriceLabel> label = Instantiate(_pattern, {}, &services)->GetComponent<PriceLabel>();
    EXPECT_EQ(label->CoinsWhenMade, 3);
    EXPECT_EQ(label->Suffix, " coins");
    EXPECT_EQ(_pattern->GetComponent<PriceLabel>()->CoinsWhenMade, -1) << "the template's pattern takes no services";

    const auto item = InstantiateWithContext(_root, _pattern, {}, false,
                                             [](DiContainer& own) { own.RegisterFromInstance<Price>(Price{8}); });
    // The label is made with 8, not 3, so the copy's own bindings must be in place before its
    // components are constructed.
    EXPECT_EQ(item->GetComponent<PriceLabel>()->CoinsWhenMade, 8);
    EXPECT_EQ(DIHelpers::InstantiateWithContext(*item, _pattern, item)->GetComponent<PriceLabel>()->CoinsWhenMade, 8);
}

TEST_F(ComponentServicesTest, BuildingOneWithoutServicesFailsAndLeavesNothing) {
    const Ref<SceneObject> parent = SceneObject::Create("Parent");
    // Counted after the parent is made, so any object left over from a failed attempt shows as a
    // difference.
    const int objects = PerGame<Scene>().ObjectCount();
    EXPECT_THAT([&] { Instantiate(_pattern, parent); },
                testing::ThrowsMessage<MissingServicesException>(testing::HasSubstr("PriceLabel takes services")));
    // Adding the component directly is refused as well, and the parent keeps no half-added
    // component.
    EXPECT_THAT([&] { parent->AddComponent<PriceLabel>(); }, testing::Throws<MissingServicesException>());
    EXPECT_EQ(PerGame<Scene>().ObjectCount(), objects);
    EXPECT_EQ(parent->ChildCount(), 0);
    EXPECT_EQ(parent->Components().size(), 0U);

    DiContainer empty;
    // Services are given here but lack a Price, so the error is the container's own and not the
    // one for missing services.
    ContainerServices unbound(empty);
    EXPECT_THAT([&] { Instantiate(_pattern, parent, &unbound); }, testing::Throws<InvalidBindingException>());
    EXPECT_EQ(parent->ChildCount(), 0);
}

TEST_F(ComponentServicesTest, APatternNeverWakesAndUsingAServiceOfItThrows) {
    PriceLabel& pattern = *_pattern->GetComponent<PriceLabel>();
    // Activating a template does not wake its components; only the copy made below wakes, once.
    _pattern->SetActive(true);
    EXPECT_EQ(pattern.Wakes, 0);
    EXPECT_THAT([&] { (void)pattern.Coins(); },
                testing::ThrowsMessage<MissingServicesException>(testing::HasSubstr("Price")));

    ContainerServices services(_root);
    const Ref<PriceLabel> copy = Instantiate(_pattern, {}, &services)->GetComponent<PriceLabel>();
    EXPECT_EQ(copy->Wakes, 1);
    EXPECT_EQ(copy->Coins(), 3);
}

struct Registry : Singleton<Registry> {
    // Counts only if Instance() already returns this object during Initialize. The 1 expected
    // below thus shows both that it ran once and that the instance was in place before it ran.
    void Initialize() override { Initializations += &Instance() == this ? 1 : 0; }
    int Initializations = 0;
};

struct Bridge : SingletonSceneBehaviour<Bridge> {
    void Initialize() override {}
};

TEST(Singletons, OneInstanceServesUntilItIsResetOrDestroyed) {
    TestRuntime runtime;
    Registry& first = Registry::Instance();
    EXPECT_EQ(Registry::Instance().Initializations, 1);
    // Giving up the instance makes the next Instance() call create another one.
    first.Reset();
    EXPECT_NE(&Registry::Instance(), &first);

    const Ref<Bridge> bridge = SceneObject::Create("A")->AddComponent<Bridge>();
    const Ref<Bridge> rival = SceneObject::Create("B")->AddComponent<Bridge>();
    // The second bridge is gone after this step, and a Ref to a destroyed component tests false.
    // The first one made stays the instance.
    runtime.Step();
    EXPECT_FALSE(rival);
    EXPECT_EQ(Bridge::Instance(), bridge);
    // Destroying the instance frees its place, so a bridge made later is not treated as a rival.
    DestroyImmediate(bridge);
    const Ref<Bridge> heir = SceneObject::Create("C")->AddComponent<Bridge>();
    EXPECT_EQ(Bridge::Instance(), heir);
}

} // namespace
} // namespace kestrel
