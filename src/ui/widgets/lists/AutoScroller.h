#pragma once

#include "engine/base/Curve.h"
#include "engine/canvas/controls/ScrollView.h"

namespace kestrel::ui {

/// Eases a vertical scroll view from the end of its content towards one element of an evenly spaced list, along a
/// curve over 0..1. Its owner calls `Update` once a frame; `Reset` arms a new run, which is worked out at the next
/// update.
class AutoScroller {
public:
    /// `scrollStep` is the speed in content units a second; 0 or less jumps straight to the element.
    void Init(Ref<ScrollView> scroller, Curve curve, Ref<UIRect> element, float scrollStep, int elementCount);
    void ResetScrollerTo(int index) { _scrollItemIndex = index; }
    void Reset() {
        _scrollerStartPosition = 0;
        _scrollT = 0;
    }
    /// With `allowClamping` a long frame counts as 0.016 s, so that the glide is seen whole.
    void Update(float dt, bool allowClamping);

    [[nodiscard]] bool IsDone() const { return _scrollT >= 1; }
    [[nodiscard]] float Progress() const { return _scrollT; }

private:
    void UpdateScroller();
    void MoveContent(float height) const;

    Ref<ScrollView> _scroller;
    Curve _sCurve;
    Ref<UIRect> _elementRect;
    float _scrollStep = 0;
    int _elementCount = 0;
    float _spacing = 0;

    float _scrollT = 0;
    float _scrollerPosition = 0;
    float _scrollerStartPosition = 0; ///< 0 or less: the run is still to be worked out.
    float _velocityScroll = 0;
    int _scrollItemIndex = 0;
};

} // namespace kestrel::ui
