#pragma once

#include "engine/canvas/Box2.h"
#include "engine/scene/SceneObject.h"

#include <array>
#include <optional>

namespace kestrel::engine {

/// A place in a rectangle; the last seven stretch over all of it or along one side or middle line.
enum class UIAnchor {
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    Fill,
    TopEdge,
    BottomEdge,
    LeftEdge,
    RightEdge,
    Row,
    Column,
};
BOOST_DESCRIBE_ENUM(UIAnchor, Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight, Fill,
                    TopEdge, BottomEdge, LeftEdge, RightEdge, Row, Column)

/// The place as fractions of a rectangle's width and height.
[[nodiscard]] Vec2 AnchorPoint(UIAnchor anchor);

/// The rectangle of an object on a canvas, in canvas units, y up. An object without one has its parent's rectangle.
///
/// The anchors are two points of the parent's rectangle. `SizeDelta` is added to the distance between them, and the
/// pivot, which is the object's position, lies `AnchoredPosition` away from its place between them. Moving the object
/// itself works too: the anchored position follows.
class UIRect final : public Component {
public:
    /// Added to the position; for clips, since layout groups leave it alone.
    Vec2 Offset{0};
    /// Take the size from the label or layout group on this object.
    bool FitWidth = false;
    bool FitHeight = false;
    /// Share of the room left over in the parent's linear layout; 0 keeps the rectangle's own size.
    float Flex = 0;
    bool IgnoreLayout = false;

    /// The object's rectangle, added (filling the parent) when it has none.
    static UIRect& Of(SceneObject& object);

    [[nodiscard]] Vec2 AnchorMin() const;
    [[nodiscard]] Vec2 AnchorMax() const;
    void SetAnchors(Vec2 min, Vec2 max);
    /// Sets the anchors and the pivot.
    void SetAnchor(UIAnchor anchor);
    /// Covers the parent exactly.
    void Stretch();
    [[nodiscard]] Vec2 Pivot() const;
    void SetPivot(Vec2 pivot);
    [[nodiscard]] Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    [[nodiscard]] Vec2 SizeDelta() const;
    void SetSizeDelta(Vec2 size);
    void SetOffsets(Vec2 min, Vec2 max);

    /// Around the pivot. Follows anchors at once, and layout groups after `RebuildLayout` or a frame.
    [[nodiscard]] Box2 LocalRect() const;
    [[nodiscard]] Vec2 Size() const { return LocalRect().Size(); }
    /// The canvas's world is measured in canvas units from the middle of the screen.
    [[nodiscard]] Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 position);
    /// Lower left, upper left, upper right, lower right.
    [[nodiscard]] std::array<Vec3, 4> WorldCorners() const;
    /// In pixels from the bottom left.
    [[nodiscard]] Box2 ScreenBounds() const;
    [[nodiscard]] Vec2 ScreenToLocal(Vec2 pixel) const;
    [[nodiscard]] bool ContainsScreenPoint(Vec2 pixel) const { return LocalRect().Contains(ScreenToLocal(pixel)); }

    /// Runs the layout groups and fits of this object and all below it now.
    void RebuildLayout();

    KESTREL_FIELDS(_anchor, _anchorMin, _anchorMax, _pivot, _position, _size, _inset, Offset, FitWidth, FitHeight, Flex,
                   IgnoreLayout, _placedAt)

private:
    friend class CanvasTree;
    friend Box2 LocalRectOf(const SceneObject& object);

    /// The rectangle inside `parent`; also brings the object's position and the anchored position into agreement.
    Box2 Place(const Box2& parent) const;
    /// The distance between the anchors.
    [[nodiscard]] float AnchorSpan(int axis, float parentExtent) const;
    /// As a layout group does: `start` is measured from the left or top of the parent.
    void SetSlot(int axis, float start, float size);

    UIAnchor _anchor = UIAnchor::Center;
    std::optional<Vec2> _anchorMin;
    std::optional<Vec2> _anchorMax;
    std::optional<Vec2> _pivot;
    mutable Vec2 _position{0};
    Vec2 _size{0};
    Vec4 _inset{0};            ///< Left, top, right, bottom: moves the anchors inwards.
    mutable Vec2 _placedAt{0}; ///< The object's position as last written here; any other value was set from outside.
};

/// The rectangle of any object on a canvas, around the object's position.
[[nodiscard]] Box2 LocalRectOf(const SceneObject& object);
/// From an object's own canvas units to pixels from the bottom left.
[[nodiscard]] Affine2 ToScreenOf(const SceneObject& object);

} // namespace kestrel::engine
