/*
 * Checks that a rectangle can be moved over another that has a different parent and anchor, and
 * that its world bounds grow by a given padding.
 */
#include "core/util/UIRectExtensions.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/layout/UIRect.h"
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
    const UIRect& from = AddRect(canvas, UIAnchor::TopLeft, {200, -300}, {100, 40});
    UIRect& to =
        AddRect(AddRect(canvas, UIAnchor::Bottom, {50, 80}, {400, 400}).Object(), UIAnchor::Center, {10, 20}, {60, 60});

    // The result is an anchored position in the terms of to's own parent and anchor, so the world
    // positions meet while from stays put.
    to.SetAnchoredPosition(UIRectExtensions::SwitchToRect(from, to));
    EXPECT_LT(glm::distance(to.WorldPosition(), from.WorldPosition()), 0.01f);
    const Box2 grown = UIRectExtensions::GetWorldRect(to, {20, 0});
    // Half of 60 + 20 is 40 across, and half of 60 is 30 in height.
    EXPECT_LT(glm::distance(grown.Min, Vec2(from.WorldPosition()) - Vec2(40, 30)), 0.01f);
}

} // namespace
} // namespace kestrel
