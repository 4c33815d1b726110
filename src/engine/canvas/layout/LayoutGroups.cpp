/*
 * Measures and places children one axis at a time, in a line or a grid. Measure gives the extent
 * that the children and padding need, and Arrange writes each slot's start, and its size where the
 * layout decides it. A grid without a set column count must be arranged horizontally before its
 * vertical pass, which uses the number of columns found there.
 */
#include "engine/canvas/layout/LayoutGroups.h"

namespace kestrel::engine {

// Vertical starts count down from the top, hence the flipped anchor. An extent of 200 with 10 of
// padding on each side and a size of 100, centred, starts at 10 + 80 * 0.5 = 50.
float LayoutGroup::AlignedStart(int axis, float extent, float size) const {
    const Vec2 align = AnchorPoint(Align);
    return Padding[axis] + (extent - PaddingAlong(axis) - size) * (axis == 0 ? align.x : 1 - align.y);
}

float LinearLayout::Measure(int axis, std::span<const LayoutSlot> children) const {
    float size = 0;
    for (const LayoutSlot& child : children) {
        // Flexible children add nothing along the main axis but their spacing.
        size = axis == MainAxis() ? size + (child.Flex > 0 ? 0 : child.Size) : std::max(size, child.Size);
    }
    if (axis == MainAxis() && !children.empty()) {
        size += Spacing * static_cast<float>(children.size() - 1);
    }
    return size + PaddingAlong(axis);
}

void LinearLayout::Arrange(int axis, float extent, std::span<LayoutSlot> children) {
    if (axis != MainAxis()) {
        for (LayoutSlot& child : children) {
            child.Size = Stretch ? extent - PaddingAlong(axis) : child.Size;
            child.Start = AlignedStart(axis, extent, child.Size);
        }
        return;
    }
    float flex = 0;
    for (const LayoutSlot& child : children) {
        flex += child.Flex;
    }
    const float needed = Measure(axis, children);
    // In 300 with spacing 10, a fixed child of 100 and flexes of 1 and 3 need 120; the spare 180
    // is split into 45 and 135.
    const float spare = flex > 0 ? std::max(0.0f, extent - needed) : 0;
    float at = AlignedStart(axis, extent, needed + spare - PaddingAlong(axis));
    for (std::size_t i = 0; i < children.size(); ++i) {
        LayoutSlot& child = children[Reverse ? children.size() - 1 - i : i];
        child.Size = child.Flex > 0 ? spare * child.Flex / flex : child.Size;
        child.Start = at;
        at += child.Size + Spacing;
    }
}

float GridLayout::Measure(int axis, std::span<const LayoutSlot> children) const {
    const int count = static_cast<int>(children.size());
    const int columns = Columns > 0 ? Columns : axis == 0 ? std::max(1, count) : _fittingColumns;
    const int cells = axis == 0 ? columns : (count + columns - 1) / columns;
    // Without children the trailing spacing would make this negative.
    return std::max(0.0f, static_cast<float>(cells) * (CellSize[axis] + Spacing[axis]) - Spacing[axis]) +
           PaddingAlong(axis);
}

void GridLayout::Arrange(int axis, float extent, std::span<LayoutSlot> children) {
    const float pitch = CellSize[axis] + Spacing[axis];
    if (axis == 0) {
        constexpr float Slack = 0.01f;
        // The last column needs no spacing after it, so one is added before dividing: 320 with
        // cells of 100 and spacing 10 gives 330 / 110 = 3. The slack keeps rounding from losing
        // that third column.
        _fittingColumns = std::max(1, FloorToInt((extent - PaddingAlong(0) + Spacing.x + Slack) / pitch));
    }
    const int columns = Columns > 0 ? Columns : _fittingColumns;
    const int count = static_cast<int>(children.size());
    // A row with fewer children than columns is aligned by the cells it really has; rows round up,
    // so 7 children in 3 columns take 3.
    const int cells = axis == 0 ? std::min(columns, count) : (count + columns - 1) / columns;
    const float start = AlignedStart(axis, extent, static_cast<float>(cells) * pitch - Spacing[axis]);
    for (int i = 0; i < count; ++i) {
        children[i].Size = CellSize[axis];
        children[i].Start = start + static_cast<float>(axis == 0 ? i % columns : i / columns) * pitch;
    }
}

} // namespace kestrel::engine
