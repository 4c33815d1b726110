/*
 * Works out a scrolling run and moves the content along it. `Init` has to come first, as it stores
 * the scroll view, element and count that the run is computed from. `Update` then advances a
 * fraction from 0 to 1, eases it by the curve and places the content between start and target.
 */
#include "ui/widgets/lists/AutoScroller.h"

#include "engine/canvas/layout/LayoutGroups.h"

#include <cmath>
#include <limits>

namespace kestrel::ui {

void AutoScroller::Init(Ref<ScrollView> scroller, Curve curve, Ref<UIRect> element, float scrollStep,
                        int elementCount) {
    _scroller = std::move(scroller);
    _sCurve = std::move(curve);
    _elementRect = std::move(element);
    _scrollStep = scrollStep;
    _elementCount = elementCount;
    _spacing = 0;
    if (const Ref<VerticalLayout> column = _scroller->Content->Object().GetComponent<VerticalLayout>()) {
        _spacing = column->Spacing;
    }
}

void AutoScroller::UpdateScroller() {
    const float n = static_cast<float>(_elementCount);
    const float h = _elementRect->SizeDelta().y;
    const float s = _spacing;
    const float contentHeight = _scroller->Content->SizeDelta().y;
    const float i = static_cast<float>(_scrollItemIndex);

    // Take 10 elements 100 high, spacing 10 and a content height of 600: `half` is 245. Element 2
    // has offset 210, so nothing moves; element 5 has offset 540 and the target 247.5.
    const float offset = h * i + s * (i - 1);
    const float half = (s * (n - 1) + h * n - contentHeight) * 0.5f;
    const float target =
        offset <= half ? contentHeight
                       : std::clamp(1.5f * s + 0.5f * h + 0.5f * half + (contentHeight - offset), 0.0f, contentHeight);
    _scrollT = 0;
    _scrollerPosition = target;
    _scrollerStartPosition = contentHeight;
    // The speed is in runs a second: a distance of 352.5 at 705 units a second gives 2, a run of
    // half a second.
    _velocityScroll =
        target == contentHeight ? std::numeric_limits<float>::infinity() : _scrollStep / (contentHeight - target);
}

void AutoScroller::MoveContent(float height) const {
    UIRect& content = *_scroller->Content;
    content.SetAnchoredPosition({content.AnchoredPosition().x, height});
}

void AutoScroller::Update(float dt, bool allowClamping) {
    // Content of height 0 leaves the start at 0, so the run is worked out again at the next
    // update.
    if (_scrollerStartPosition <= 0) {
        UpdateScroller();
    }
    if (_scrollT >= 1) {
        return;
    }
    if (_velocityScroll <= 0) {
        MoveContent(_scrollerPosition);
        _scrollT = 1;
        return;
    }
    if (allowClamping) {
        dt = dt < 0 ? 0 : std::min(dt, 0.016f);
    }
    // An endless speed, with nowhere to go, ends the run on any frame, even one of no time.
    _scrollT = std::isinf(_velocityScroll) ? 1 : std::clamp(_scrollT + _velocityScroll * dt, 0.0f, 1.0f);
    const float eased = std::clamp(_sCurve.Evaluate(_scrollT), 0.0f, 1.0f);
    MoveContent(_scrollerStartPosition + (_scrollerPosition - _scrollerStartPosition) * eased);
}

} // namespace kestrel::ui
