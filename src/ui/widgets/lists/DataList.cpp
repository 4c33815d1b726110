/*
 * Keeps rows for the visible part of a long list. Both scroll events and `LateUpdate` lead to
 * `Lay`, which parks the rows that leave in `_spare` and takes from there before it makes new
 * ones. `ScrollTo` and snapping may set a target in `_glideTo`, which `LateUpdate` follows until
 * it is reached or a drag drops it.
 */
#include "ui/widgets/lists/DataList.h"

#include "engine/base/FrameLoop.h"
#include "engine/canvas/controls/Controls.h"

namespace kestrel::ui {
namespace {

/// Below this speed, in canvas units a second, a list that snaps stops coasting and glides onto a row.
constexpr float SnapSpeed = 400;
constexpr float GlideSeconds = 0.12f;

} // namespace

void DataList::OnEnable() {
    if (Scroll) {
        _scrolled = Scroll->Scrolled.Subscribe([this] { Lay(); });
    }
}

void DataList::OnDisable() {
    _scrolled.Reset();
    _glideTo.reset();
}

float DataList::Offset() const {
    return Scroll->Content->AnchoredPosition().y;
}

// Zero when the content is no higher than the view, so that the clamps to this range stay valid.
float DataList::Farthest() const {
    return std::max(0.0f, Scroll->Content->Size().y - Scroll->Viewport().Size().y);
}

void DataList::MoveTo(float offset) {
    UIRect& content = *Scroll->Content;
    if (offset != content.AnchoredPosition().y) {
        content.SetAnchoredPosition({content.AnchoredPosition().x, offset});
        // Through the subscription this also lays the rows out for the new offset.
        Scroll->Scrolled.Raise();
    }
}

void DataList::SetCount(int count) {
    _count = std::max(count, 0);
    UIRect& content = *Scroll->Content;
    const float rows = static_cast<float>(_count);
    // Three rows of 150 with spacing 10 and padding 20 need 40 + 450 + 20 = 510.
    content.SetSizeDelta({content.SizeDelta().x, 2 * Padding + rows * RowHeight + std::max(rows - 1, 0.0f) * Spacing});
    // A shorter list may end above the old offset.
    MoveTo(std::clamp(Offset(), 0.0f, Farthest()));
    Refresh();
}

void DataList::Refresh() {
    // Rows can swap items here, since `Lay` takes spares from the back. Each one it takes is
    // filled again.
    for (Shown& shown : _shown) {
        _spare.push_back(shown);
    }
    _shown.clear();
    Lay();
}

void DataList::ScrollTo(int item, bool glide) {
    // Padding is left out, so the row comes to stand that far below the top edge, if the ends
    // allow.
    const float offset =
        std::clamp(static_cast<float>(std::clamp(item, 0, std::max(_count - 1, 0))) * Pitch(), 0.0f, Farthest());
    Scroll->Velocity = Vec2(0);
    if (glide) {
        _glideTo = offset;
    } else {
        _glideTo.reset();
        MoveTo(offset);
    }
}

int DataList::FirstShown() const {
    // Rounds to the nearest row: with a pitch of 160, an offset of 250 gives item 2. An empty list
    // gives -1.
    return _count == 0 ? -1 : std::clamp(static_cast<int>(std::floor(Offset() / Pitch() + 0.5f)), 0, _count - 1);
}

Ref<SceneObject> DataList::RowOf(int item) const {
    const auto found = std::ranges::find(_shown, item, &Shown::Item);
    return found == _shown.end() ? Ref<SceneObject>() : found->Row;
}

void DataList::LateUpdate() {
    const float delta = std::min(PerGame<FrameTime>().UnscaledDelta, FrameTime::MaxDelta);
    if (!Scroll || !Scroll->Content || delta <= 0) {
        return;
    }
    if (Scroll->IsDragging()) {
        _glideTo.reset();
    } else if (!_glideTo && Snap && _count > 0 && std::abs(Scroll->Velocity.y) < SnapSpeed) {
        const float offset = Offset();
        // Beyond either end no snapping begins.
        if (offset >= 0 && offset <= Farthest()) {
            // The end need not fall on a row: with a pitch of 150 and a farthest offset of 1000,
            // 990 rounds to 1050 and is cut to 1000.
            const float nearest = std::min(std::round(offset / Pitch()) * Pitch(), Farthest());
            if (std::abs(nearest - offset) > 0.5f) {
                _glideTo = nearest;
                // The glide takes over the coasting speed, so the motion does not jerk.
                _glideSpeed = Scroll->Velocity.y;
            }
        }
    }
    if (_glideTo) {
        Scroll->Velocity = Vec2(0);
        float offset = SmoothDamp(Offset(), *_glideTo, _glideSpeed, GlideSeconds, delta);
        if (std::abs(offset - *_glideTo) < 0.5f) {
            offset = *std::exchange(_glideTo, std::nullopt);
            _glideSpeed = 0;
        }
        MoveTo(offset);
    }
    Lay();
}

Ref<SceneObject> DataList::MakeRow() {
    const Ref<SceneObject> row = Instantiate(Row, Scroll->Content->Object());
    row->SetActive(true);
    if (const Ref<Button> button = row->GetComponentInChildren<Button>()) {
        // The item is looked up at the click, because the same row shows different items over
        // time.
        button->Clicked.Add([this, row = row.Get()] {
            if (const auto shown = std::ranges::find(_shown, row, [](const Shown& s) { return s.Row.Get(); });
                shown != _shown.end()) {
                ItemClicked.Raise(shown->Item);
            }
        });
    }
    UIRect& rect = UIRect::Of(*row);
    rect.SetAnchor(UIAnchor::TopEdge);
    rect.IgnoreLayout = true;
    return row;
}

void DataList::Fill(Shown& shown) {
    UIRect& rect = UIRect::Of(*shown.Row);
    rect.SetSizeDelta({rect.SizeDelta().x, RowHeight});
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, -(Padding + static_cast<float>(shown.Item) * Pitch())});
    if (Bind) {
        Bind(*shown.Row, shown.Item);
    }
}

void DataList::Lay() {
    if (!Scroll || !Scroll->Content || !Row) {
        return;
    }
    const float offset = Offset() - Padding;
    const float view = Scroll->Viewport().Size().y;
    // With a pitch of 100, no padding, an offset of 250, a view of 400 and a margin of 1, a long
    // list gets items 1 to 7.
    const int first = std::clamp(static_cast<int>(std::floor(offset / Pitch())) - Margin, 0, _count);
    const int end = std::clamp(static_cast<int>(std::ceil((offset + view) / Pitch())) + Margin, first, _count);
    // Rows that leave the range become spare first, so that the ones coming in take them over.
    std::erase_if(_shown, [&](const Shown& shown) {
        // A row whose object is gone leaves too, and its item gets another one below.
        const bool leaves = shown.Item < first || shown.Item >= end || !shown.Row;
        if (leaves && shown.Row) {
            _spare.push_back(shown);
        }
        return leaves;
    });
    for (int item = first; item < end; ++item) {
        if (std::ranges::find(_shown, item, &Shown::Item) != _shown.end()) {
            continue;
        }
        Shown shown{item, {}};
        if (!_spare.empty()) {
            shown.Row = _spare.back().Row;
            _spare.pop_back();
            shown.Row->SetActive(true);
        } else {
            shown.Row = MakeRow();
        }
        Fill(shown);
        _shown.push_back(shown);
    }
    // Hidden last, so that a row reused in this pass is not switched off and on again.
    for (const Shown& spare : _spare) {
        if (spare.Row) {
            spare.Row->SetActive(false);
        }
    }
}

} // namespace kestrel::ui
