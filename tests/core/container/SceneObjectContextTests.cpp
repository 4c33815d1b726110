#include "core/container/SceneObjectContext.h"
#include "core/container/Singleton.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

struct Price {
    int Coins = 0;
};

class PriceTag final : public Component, public IInjectable {
public:
    KESTREL_INJECT(_price)
    void Awake() override { CoinsAtWaking = _price.Coins; }

    int CoinsAtWaking = -1;

private:
    Price _price;
};

/// Binds the price that it is given, for the components below it.
class ItemContext final : public SceneObjectContext, public IInjectable {
public:
    KESTREL_INJECT(_price)

private:
    void RegisterBindings() override { Container().RegisterFromInstance<Price>(_price); }

    Price _price;
};

class SceneContexts : public testing::Test {
protected:
    SceneContexts() {
        _root.RegisterFromInstance<Price>(Price{1});
        _original->AddComponent<SceneBinder>();
        SceneObject::Create("Tag", _original)->AddComponent<PriceTag>();
    }

    static int PriceOf(const Ref<SceneObject>& item) { return item->GetComponentInChildren<PriceTag>()->CoinsAtWaking; }

    DiContainer _root;
    TestRuntime _runtime;
    Ref<SceneObject> _original = SceneObject::Create("Item");
};

TEST_F(SceneContexts, ACopyIsInjectedBeforeItWakesFromTheNearestContext) {
    const auto item = InstantiateWithContext<ItemContext>(_root, _original, {}, false, {ExtraArgument::Of(Price{7})});
    EXPECT_EQ(PriceOf(item), 7);
    EXPECT_EQ(PriceOf(DIHelpers::InstantiateWithContext(*item, _original, item)), 7);
    EXPECT_EQ(PriceOf(DIHelpers::InstantiateWithContext(Context(_root), _original, item)), 1);
}

TEST_F(SceneContexts, ACopyWithoutABinderFailsAndNeverWakes) {
    DestroyImmediate(_original->GetComponent<SceneBinder>());
    EXPECT_THAT([&] { DIHelpers::InstantiateWithContext(Context(_root), _original, {}); },
                testing::ThrowsMessage<SceneBinderNotFoundException>(
                    testing::StrEq("No SceneBinder found on sceneObject: Item")));
    EXPECT_EQ(PriceOf(GetOrCreateInactiveParent()->Child(0)), -1);
}

struct Registry : Singleton<Registry> {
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
    first.Reset();
    EXPECT_NE(&Registry::Instance(), &first);

    const Ref<Bridge> bridge = SceneObject::Create("A")->AddComponent<Bridge>();
    const Ref<Bridge> rival = SceneObject::Create("B")->AddComponent<Bridge>();
    runtime.Step();
    EXPECT_FALSE(rival);
    EXPECT_EQ(Bridge::Instance(), bridge);
    DestroyImmediate(bridge);
    const Ref<Bridge> heir = SceneObject::Create("C")->AddComponent<Bridge>();
    EXPECT_EQ(Bridge::Instance(), heir);
}

} // namespace
} // namespace kestrel
