/*
 * Places rectangles by recursion: a query walks up to the canvas, whose size gives the outermost
 * rectangle, and on the way back places each object inside its parent's result. The walk also
 * writes local positions, so const getters such as `LocalRect` can move objects. Setters of
 * anchors, pivot and size only store values, which take effect at the next walk.
 */
#include "engine/canvas/layout/UIRect.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasTree.h"

namespace kestrel::engine {
namespace {

Box2 AnchorsOf(UIAnchor anchor) {
    constexpr float M = 0.5f;
    // In the order of the enumeration.
    static const Box2 Anchors[] = {
        {{M, M}, {M, M}}, {{M, 1}, {M, 1}}, {{M, 0}, {M, 0}}, {{0, M}, {0, M}}, {{1, M}, {1, M}}, {{0, 1}, {0, 1}},
        {{1, 1}, {1, 1}}, {{0, 0}, {0, 0}}, {{1, 0}, {1, 0}}, {{0, 0}, {1, 1}}, {{0, 1}, {1, 1}}, {{0, 0}, {1, 0}},
        {{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}, {{0, M}, {1, M}}, {{M, 0}, {M, 1}},
    };
    // A value outside the enumeration falls back to the first row, the center. A new enumerator
    // needs its row at the same index.
    const auto index = static_cast<std::size_t>(anchor);
    return Anchors[index < std::size(Anchors) ? index : 0];
}

} // namespace

Vec2 AnchorPoint(UIAnchor anchor) {
    return AnchorsOf(anchor).Center();
}

Box2 LocalRectOf(const SceneObject& object) {
    // The walk ends at the object's own canvas, centered on zero: 800 by 600 gives -400 to 400 and
    // -300 to 300.
    if (const Ref<Canvas> canvas = object.GetComponent<Canvas>(); canvas && Canvas::Of(object) == canvas.Get()) {
        return {canvas->Size() / -2.0f, canvas->Size() / 2.0f};
    }
    const Box2 parent = object.Parent() ? LocalRectOf(*object.Parent()) : Box2();
    const Ref<UIRect> rect = object.GetComponent<UIRect>();
    return rect ? rect->Place(parent) : parent;
}

Affine2 ToScreenOf(const SceneObject& object) {
    (void)LocalRectOf(object);
    // Read only after the walk above, which may have moved this object or its ancestors.
    const Mat4& world = object.WorldMatrix();
    const Canvas* canvas = Canvas::Of(object);
    return (canvas ? canvas->ToScreen() : Affine2()) * Affine2{Vec2(world[0]), Vec2(world[1]), Vec2(world[3])};
}

UIRect& UIRect::Of(SceneObject& object) {
    const Ref<UIRect> found = object.GetComponent<UIRect>();
    return found ? *found : *object.AddComponent<UIRect>([](UIRect& rect) { rect._anchor = UIAnchor::Fill; });
}

Vec2 UIRect::AnchorMin() const {
    return _anchorMin.value_or(AnchorsOf(_anchor).Min);
}

Vec2 UIRect::AnchorMax() const {
    return _anchorMax.value_or(AnchorsOf(_anchor).Max);
}

void UIRect::SetAnchors(Vec2 min, Vec2 max) {
    _anchorMin = min;
    _anchorMax = max;
}

void UIRect::SetAnchor(UIAnchor anchor) {
    _anchor = anchor;
    // Explicit anchors and pivot are dropped so that both follow from `anchor`; a custom pivot
    // must be set afterwards.
    _anchorMin = _anchorMax = _pivot = std::nullopt;
}

void UIRect::Stretch() {
    SetAnchor(UIAnchor::Fill);
    SetOffsets(Vec2(0), Vec2(0));
}

Vec2 UIRect::Pivot() const {
    return _pivot.value_or(AnchorPoint(_anchor));
}

void UIRect::SetPivot(Vec2 pivot) {
    _pivot = pivot;
}

Vec2 UIRect::AnchoredPosition() const {
    (void)LocalRect();
    return _position;
}

void UIRect::SetAnchoredPosition(Vec2 position) {
    // Marks the current position as seen; otherwise `Place` could take an earlier outside move as
    // the newer one and overwrite `position`.
    _placedAt = Vec2(Object().LocalPosition());
    _position = position;
    (void)LocalRect();
}

Vec2 UIRect::SizeDelta() const {
    return _size;
}

void UIRect::SetSizeDelta(Vec2 size) {
    _size = size;
}

void UIRect::SetOffsets(Vec2 min, Vec2 max) {
    _inset = Vec4(0);
    _size = max - min;
    // With `min` 10, `max` -10 and a pivot of 0.5, the size is -20 and the position 10 - 10 = 0.
    SetAnchoredPosition(min + _size * Pivot());
}

float UIRect::AnchorSpan(int axis, float parentExtent) const {
    return (AnchorMax()[axis] - AnchorMin()[axis]) * parentExtent - _inset[axis] - _inset[axis + 2];
}

void UIRect::SetSlot(int axis, float start, float size) {
    SetAnchors({0, 1}, {0, 1});
    _inset = Vec4(0);
    _placedAt = Vec2(Object().LocalPosition());
    _size[axis] = size;
    // Slots run downwards while y points up: start 10, height 40 and pivot 0.5 give -10 - 20 =
    // -30, the middle of a child between -10 and -50.
    _position[axis] = axis == 0 ? start + size * Pivot().x : -start - size * (1 - Pivot().y);
}

Box2 UIRect::Place(const Box2& parent) const {
    const Box2 anchors{parent.At(AnchorMin()) + Vec2(_inset[0], _inset[3]),
                       parent.At(AnchorMax()) - Vec2(_inset[2], _inset[1])};
    const Vec2 pivot = Pivot();
    const Vec2 origin = anchors.At(pivot) + Offset;
    const Vec3 current = Object().LocalPosition();
    // A position other than the last one written came from outside, so the anchored position is
    // derived from it. Otherwise the anchored position holds and the object moves to it.
    if (Vec2(current) != _placedAt) {
        _position = Vec2(current) - origin;
    }
    _placedAt = origin + _position;
    if (Vec2(current) != _placedAt) {
        Object().SetLocalPosition(Vec3(_placedAt, current.z));
    }
    // Filling a parent 200 wide with a left inset of 10 gives 190, so -95 to 95 around a centered
    // pivot.
    const Vec2 size = anchors.Size() + _size;
    return {-size * pivot, size * (1.0f - pivot)};
}

Box2 UIRect::LocalRect() const {
    return LocalRectOf(Object());
}

Vec3 UIRect::WorldPosition() const {
    (void)LocalRect();
    return Object().Position();
}

void UIRect::SetWorldPosition(Vec3 position) {
    (void)LocalRect();
    Object().SetPosition(position);
}

std::array<Vec3, 4> UIRect::WorldCorners() const {
    const Box2 rect = LocalRect();
    const auto corner = [&](float x, float y) { return Object().TransformPoint(Vec3(rect.At({x, y}), 0)); };
    return {corner(0, 0), corner(0, 1), corner(1, 1), corner(1, 0)};
}

Box2 UIRect::ScreenBounds() const {
    return ToScreenOf(Object()).BoundsOf(LocalRect());
}

Vec2 UIRect::ScreenToLocal(Vec2 pixel) const {
    return ToScreenOf(Object()).Unmap(pixel);
}

void UIRect::RebuildLayout() {
    CanvasTree().Build(Object());
}

} // namespace kestrel::engine
