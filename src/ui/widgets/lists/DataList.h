#pragma once

#include "engine/canvas/controls/ScrollView.h"

#include <functional>

namespace kestrel::ui {

/// A long list seen through a few rows. Rows are copies of one template, filled from the items by `Bind`; only those
/// in view and a margin exist, and they are reused as the list scrolls, so that what the list costs a frame follows
/// the height of its view and not the number of its items. Rows are equally high and stand down from the top of the
/// scroll view's content, whose height the list sets.
class DataList final : public Component {
public:
    /// Fills a row for an item: whenever a row comes to show another item, and for every row by `Refresh`.
    std::function<void(SceneObject& row, int item)> Bind;
    /// A button on a row was clicked; gives the row's item.
    Signal<int> ItemClicked;

    Ref<ScrollView> Scroll;
    Ref<SceneObject> Row; ///< The template of a row.
    float RowHeight = 150;
    float Spacing = 0;
    float Padding = 0; ///< Above the first row and below the last.
    int Margin = 1;    ///< Rows kept beyond each edge of the view.
    bool Snap = true;  ///< The list comes to rest with a row at the top.

    [[nodiscard]] int Count() const { return _count; }
    /// Keeps the rows that still have an item, and fills them all again.
    void SetCount(int count);
    void Refresh();

    /// Brings the item to the top of the view, or as near as the ends allow: at once, or in a short glide.
    void ScrollTo(int item, bool glide = true);
    /// The item whose row is at the top of the view.
    [[nodiscard]] int FirstShown() const;
    /// Rows that exist, in view or in the margin.
    [[nodiscard]] int RowsMade() const { return static_cast<int>(_shown.size()); }
    /// Null unless the item has a row.
    [[nodiscard]] Ref<SceneObject> RowOf(int item) const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    KESTREL_FIELDS(Scroll, Row, RowHeight, Spacing, Padding, Margin, Snap)

private:
    struct Shown {
        int Item = 0;
        Ref<SceneObject> Row;
    };

    [[nodiscard]] float Pitch() const { return RowHeight + Spacing; }
    [[nodiscard]] float Offset() const;
    [[nodiscard]] float Farthest() const;
    void MoveTo(float offset);
    /// Gives each item in view and in the margin a row, and puts it in its place.
    void Lay();
    [[nodiscard]] Ref<SceneObject> MakeRow();
    void Fill(Shown& shown);

    int _count = 0;
    std::vector<Shown> _shown;
    std::vector<Shown> _spare;
    std::optional<float> _glideTo;
    float _glideSpeed = 0;
    Subscription _scrolled;
};

} // namespace kestrel::ui
