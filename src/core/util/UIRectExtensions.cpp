/*
 * Computes where UI rectangles lie in world and screen space and tests touches against them,
 * without changing any rectangle.
 */
#include "core/util/UIRectExtensions.h"

#include "engine/base/Runtime.h"
#include "engine/canvas/layout/UIRect.h"
#include "engine/input/Input.h"

namespace kestrel::core {

namespace {

/// From the rectangle's position to its pivot, in its own coordinates.
Vec2 PivotOffset(const UIRect& rect) {
    return rect.LocalRect().Min + rect.Size() * rect.Pivot();
}

} // namespace

Box2 UIRectExtensions::GetWorldRect(const UIRect& rect, Vec2 sizeAddition) {
    const Vec2 scale = rect.Object().WorldScale();
    // The corner moves out by half of the scaled addition, and the full addition is then part of
    // the size, so the centre stays put. At scale 2, an addition of 10 moves each edge by 10 world
    // units.
    const Vec2 corner = Vec2(rect.WorldCorners().front()) - sizeAddition * scale * 0.5f;
    return {corner, corner + scale * (sizeAddition + rect.Size())};
}

Vec2 UIRectExtensions::SwitchToRect(const UIRect& from, const UIRect& to) {
    const Box2 screen = from.ScreenBounds();
    const Vec2 pivotOnScreen = screen.Min + screen.Size() * from.Pivot() + PivotOffset(from);
    // The anchored position shifts by the gap between the pivot of `to` and the target point, both
    // in the coordinates of `to`.
    return to.AnchoredPosition() + to.ScreenToLocal(pivotOnScreen) - PivotOffset(to);
}

bool UIRectExtensions::IsTouchOverRect(const UIRect& rect) {
    return std::ranges::any_of(PerGame<Input>().Touches(),
                               [&](const auto& touch) { return rect.ContainsScreenPoint(touch.Position); });
}

} // namespace kestrel::core
