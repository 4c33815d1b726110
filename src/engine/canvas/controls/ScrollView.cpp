/*
 * Scrolls by writing the content's anchored position, which `Limits` bounds on both axes. A drag
 * places the content from where the finger and the content were at its start, and `LateUpdate`
 * meanwhile measures the speed. After the lift, `LateUpdate` coasts on that speed, or springs back
 * when the content is past an end. Moves go through `MoveTo`, which raises `Scrolled` if the
 * position really changed.
 */
#include "engine/canvas/controls/ScrollView.h"

#include "engine/base/FrameLoop.h"

namespace kestrel::engine {
namespace {

// The share of a coasting speed left after one second: 100 units a second become 13.5.
constexpr float SpeedKeptPerSecond = 0.135f;
constexpr float SlowestSpeed = 20;
constexpr float ReturnSeconds = 0.1f;
constexpr float VelocitySmoothing = 18; ///< Per second.
constexpr float WheelStep = 220;

/// How far the content follows a finger that pulls it `pull` past its end: ever less, and never a whole view.
float Resisted(float pull, float view) {
    // In a view of 400, a pull of 200 moves the content about 86 and a pull of 2000 about 293.
    return view <= 0 ? 0 : (1 - 1 / (std::abs(pull) * 0.55f / view + 1)) * view * Sign(pull);
}

} // namespace

UIRect& ScrollView::Viewport() const {
    return UIRect::Of(*Content->Object().Parent());
}

Box2 ScrollView::Limits() const {
    const Box2 view = LocalRectOf(*Content->Object().Parent());
    Box2 content = Content->LocalRect();
    // Content smaller than the view counts as padded around its pivot.
    const Vec2 spare = glm::max(view.Size() - content.Size(), 0.0f);
    content = {content.Min - spare * Content->Pivot(), content.Max + spare * (1.0f - Content->Pivot())};
    // Turns the content's local position into an anchored one, as the rectangles are compared in
    // local units but the result is anchored. For a view from -200 to 200 and content 1000 high,
    // pivoted and anchored at its top, this is -200 and the vertical limits are 0 and 600.
    const Vec2 toAnchored = Content->AnchoredPosition() - Vec2(Content->Object().LocalPosition());
    const Vec2 lowest = view.Max - content.Max + toAnchored;
    // Padded content leaves a single position; the maximum keeps rounding from putting the upper
    // limit below the lower, which `std::clamp` does not allow.
    return {lowest, glm::max(lowest, view.Min - content.Min + toAnchored)};
}

void ScrollView::SetNormalized(int axis, float position) {
    Content->RebuildLayout();
    const Box2 limits = Limits();
    Vec2 anchored = Content->AnchoredPosition();
    // 0 is the bottom or the left end and 1 the top or the right. A position outside that range is
    // not clamped here; `LateUpdate` then springs it back.
    anchored[axis] = LerpUnclamped(limits.Max[axis], limits.Min[axis], position);
    Velocity[axis] = 0;
    MoveTo(anchored);
}

void ScrollView::BringIntoView(const UIRect& row) {
    if (!Content) {
        return;
    }
    Content->RebuildLayout();
    const UIRect& view = Viewport();
    const Box2 pixels = row.ScreenBounds();
    const Vec2 low = view.ScreenToLocal(pixels.Min);
    const Vec2 high = view.ScreenToLocal(pixels.Max);
    const Box2 shown{glm::min(low, high), glm::max(low, high)};
    const Box2 inside = view.LocalRect();
    const Box2 limits = Limits();
    Vec2 position = Content->AnchoredPosition();
    for (const int axis : {0, 1}) {
        if (!Scrolls(axis)) {
            continue;
        }
        // The content moves with its rows: up shows what is below, left what is to the right.
        const float least = inside.Min[axis] - shown.Min[axis];
        const float most = inside.Max[axis] - shown.Max[axis];
        // In a view from 0 to 400, a row from -50 to 50 gives 50 and 350, so it moves by 50; a row
        // already in view moves by 0. A row from -100 to 500 gives 100 above -100, so its top is
        // lined up instead.
        const float move = least <= most ? std::clamp(0.0f, least, most) : axis == 1 ? most : least;
        position[axis] = std::clamp(position[axis] + move, limits.Min[axis], limits.Max[axis]);
    }
    Velocity = Vec2(0);
    MoveTo(position);
}

void ScrollView::MoveTo(Vec2 position) {
    if (position != Content->AnchoredPosition()) {
        Content->SetAnchoredPosition(position);
        Scrolled.Raise();
    }
}

bool ScrollView::AcceptsDrag(Vec2 movement) const {
    // Only the axis of the larger movement counts, so a vertical list leaves a sideways drag to a
    // handler further up.
    return Content && Scrolls(std::abs(movement.x) > std::abs(movement.y) ? 0 : 1);
}

void ScrollView::OnPotentialDrag(const PointerEvent&) {
    Velocity = Vec2(0);
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    _dragging = true;
    // Where the finger was before this event. Measuring from the press would make the content jump
    // by the distance that it took to start the drag.
    _dragFrom = Viewport().ScreenToLocal(event.Position - event.Delta);
    _contentFrom = _previous = Content->AnchoredPosition();
}

void ScrollView::OnDrag(const PointerEvent& event) {
    if (!_dragging) {
        return;
    }
    const Box2 limits = Limits();
    // Worked out afresh from the drag's start, so the resistance past an end does not build up
    // from event to event.
    const Vec2 wanted = _contentFrom + Viewport().ScreenToLocal(event.Position) - _dragFrom;
    const Vec2 inside = glm::clamp(wanted, limits.Min, limits.Max);
    Vec2 position = _contentFrom;
    for (const int axis : {0, 1}) {
        if (Scrolls(axis)) {
            position[axis] = inside[axis] + Resisted(wanted[axis] - inside[axis], Viewport().Size()[axis]);
        }
    }
    MoveTo(position);
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    _dragging = false;
}

void ScrollView::OnWheel(float notches) {
    if (!Content) {
        return;
    }
    const Box2 limits = Limits();
    const int axis = Vertical ? 1 : 0;
    Vec2 position = Content->AnchoredPosition();
    const float step = (Vertical ? -notches : notches) * WheelStep;
    position[axis] = std::clamp(position[axis] + step, limits.Min[axis], limits.Max[axis]);
    Velocity = Vec2(0);
    MoveTo(position);
}

void ScrollView::LateUpdate() {
    const float delta = std::min(PerGame<FrameTime>().UnscaledDelta, FrameTime::MaxDelta);
    if (!Content || delta <= 0) {
        return;
    }
    Vec2 position = Content->AnchoredPosition();
    if (_dragging) {
        // At 60 frames a second each frame takes in 0.3 of the newly measured speed. Holding the
        // finger still before the lift therefore lets the speed die away.
        Velocity = Lerp(Velocity, (position - std::exchange(_previous, position)) / delta, delta * VelocitySmoothing);
        return;
    }
    // Rows added in this frame count: otherwise a position that code has just set would look out of bounds.
    Content->RebuildLayout();
    const Box2 limits = Limits();
    for (const int axis : {0, 1}) {
        float& speed = Velocity[axis];
        const float inside = std::clamp(position[axis], limits.Min[axis], limits.Max[axis]);
        if (!Scrolls(axis)) {
            speed = 0;
        } else if (inside != position[axis]) {
            // Carries on from the coasting speed and updates it through the reference, so content
            // that runs past an end slows and returns smoothly.
            position[axis] = SmoothDamp(position[axis], inside, speed, ReturnSeconds, delta);
            if (std::abs(position[axis] - inside) < 0.5f && std::abs(speed) < SlowestSpeed) {
                position[axis] = inside;
                speed = 0;
            }
        } else {
            // The power of the frame's length makes coasting slow alike at any frame rate. The
            // step may pass an end; the spring above takes over in the next frame.
            speed = std::abs(speed) < SlowestSpeed ? 0 : speed * std::pow(SpeedKeptPerSecond, delta);
            position[axis] += speed * delta;
        }
    }
    MoveTo(position);
}

void ScrollView::OnDisable() {
    // A drag cut off here stays ended: `OnDrag` does nothing until another one begins.
    _dragging = false;
    Velocity = Vec2(0);
}

} // namespace kestrel::engine
