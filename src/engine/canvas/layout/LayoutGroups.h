#pragma once

#include "engine/canvas/layout/UIRect.h"

#include <span>

namespace kestrel::engine {

/// What a layout group knows of one child along one axis.
struct LayoutSlot {
    float Size = 0;
    float Flex = 0;
    float Start = 0; ///< Set by the group: the distance from its left or top edge.
};

/// Places the active children of its object, in sibling order. Axis 0 is x and axis 1 is y.
class LayoutGroup : public Component {
public:
    Vec4 Padding{0}; ///< Left, top, right, bottom.
    UIAnchor Align = UIAnchor::Center;

    /// The room that the children need. Widths are settled before heights.
    [[nodiscard]] virtual float Measure(int axis, std::span<const LayoutSlot> children) const = 0;
    virtual void Arrange(int axis, float extent, std::span<LayoutSlot> children) = 0;

    KESTREL_FIELDS(Padding, Align)

protected:
    [[nodiscard]] float PaddingAlong(int axis) const { return Padding[axis] + Padding[axis + 2]; }
    /// Where something of this size starts inside `extent`.
    [[nodiscard]] float AlignedStart(int axis, float extent, float size) const;
};

/// Children one after another.
class LinearLayout : public LayoutGroup {
public:
    float Spacing = 0;
    /// Make the children as wide as a column, or as high as a row.
    bool Stretch = false;
    bool Reverse = false;

    [[nodiscard]] float Measure(int axis, std::span<const LayoutSlot> children) const override;
    void Arrange(int axis, float extent, std::span<LayoutSlot> children) override;

    KESTREL_FIELDS_AFTER(LayoutGroup, Spacing, Stretch, Reverse)

private:
    [[nodiscard]] virtual int MainAxis() const = 0;
};

/// From left to right.
class HorizontalLayout : public LinearLayout {
    [[nodiscard]] int MainAxis() const override { return 0; }
};

/// From top to bottom.
class VerticalLayout : public LinearLayout {
    [[nodiscard]] int MainAxis() const override { return 1; }
};

/// Equal cells in rows.
class GridLayout : public LayoutGroup {
public:
    Vec2 CellSize{100};
    Vec2 Spacing{0};
    int Columns = 0; ///< 0 takes as many as fit.

    /// The columns that it lays out: as many as fitted when it was last laid out, unless they are set.
    [[nodiscard]] int ColumnCount() const { return Columns > 0 ? Columns : _fittingColumns; }

    [[nodiscard]] float Measure(int axis, std::span<const LayoutSlot> children) const override;
    void Arrange(int axis, float extent, std::span<LayoutSlot> children) override;

    KESTREL_FIELDS_AFTER(LayoutGroup, CellSize, Spacing, Columns)

private:
    int _fittingColumns = 1;
};

} // namespace kestrel::engine
