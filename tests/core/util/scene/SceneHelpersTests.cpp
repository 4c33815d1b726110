/*
 * Checks scene helpers on small trees of objects made for each test: placing one rectangle over
 * another, changing layers by component type, and drawing a template away from where it stands.
 * Each test starts a runtime first, and its objects are made while that lives.
 */
#include "core/util/SceneHelpers.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/layout/UIRect.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "support/TestRuntime.h"

namespace kestrel {
namespace {

UIRect& AddRect(const Ref<SceneObject>& parent, UIAnchor anchor, Vec2 position, Vec2 size) {
    UIRect& rect = UIRect::Of(*SceneObject::Create("Rect", parent));
    rect.SetAnchor(anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

TEST(UIRectExtensions, SwitchToRectPutsOneRectangleOverAnother) {
    const TestRuntime game;
    const Ref<SceneObject> canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    // The two rectangles differ in parent, anchor and size, so the anchored position of one would
    // be wrong if simply copied to the other.
    const UIRect& from = AddRect(canvas, UIAnchor::TopLeft, {200, -300}, {100, 40});
    UIRect& to =
        AddRect(AddRect(canvas, UIAnchor::Bottom, {50, 80}, {400, 400}).Object(), UIAnchor::Center, {10, 20}, {60, 60});

    to.SetAnchoredPosition(UIRectExtensions::SwitchToRect(from, to));
    EXPECT_LT(glm::distance(to.WorldPosition(), from.WorldPosition()), 0.01f);
    const Box2 grown = UIRectExtensions::GetWorldRect(to, {20, 0});
    // The padding is added to the whole size: 60 + 20 makes 80 wide, so Min lies 40 left of the
    // centre and, with the height unchanged, 30 below it.
    EXPECT_LT(glm::distance(grown.Min, Vec2(from.WorldPosition()) - Vec2(40, 30)), 0.01f);
}

TEST(SceneObjectExtensions, OnlyUnmarkedObjectsOfTheTypeChangeLayer) {
    const TestRuntime game;
    const Ref<SceneObject> root = SceneObject::Create("Root");
    const Ref<SceneObject> marked = SceneObject::Create("Marked", root);
    const Ref<SceneObject> inner = SceneObject::Create("Inner", marked);
    marked->AddComponent<IgnoreSetLayer>();
    marked->AddComponent<MeshRenderer>();
    inner->AddComponent<MeshRenderer>();
    SceneObjectExtensions::SetLayerRecursivelyForType<MeshRenderer>(*root, 6);
    // The root has no MeshRenderer and the marked object is exempt, yet the walk goes on below it
    // and reaches inner.
    EXPECT_THAT((std::vector{root->Layer(), marked->Layer(), inner->Layer()}), testing::ElementsAre(0, 0, 6));
}

TEST(RenderHelpers, ATemplateIsDrawnAsIfItStoodAtTheOrigin) {
    const TestRuntime game;
    const Ref<SceneObject> original = SceneObject::Create("Template");
    const Ref<SceneObject> part = SceneObject::Create("Part", original);
    const Ref<SceneObject> origin = SceneObject::Create("Origin");
    original->AddComponent<MeshRenderer>();
    part->AddComponent<MeshRenderer>()->Mesh = std::make_shared<Mesh>();
    part->SetLocalPosition({0, 0, 1});
    original->SetPosition({50, 0, 0});
    original->SetActive(false);
    origin->SetPosition({0, 0, 10});

    RenderHelpers::RenderTemplate(nullptr, original, *origin, {0, 3, 0}, Euler({0, 90, 0}), Vec3(2));
    const auto& drawn = PerGame<RenderWorld>().LooseMeshes();
    // The template's own renderer has no mesh, so only the part is drawn, although the template is
    // inactive.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_LT(glm::distance(Vec3(drawn[0].Matrix[3]), Vec3(2, 3, 10)), 0.001f);
}

} // namespace
} // namespace kestrel
