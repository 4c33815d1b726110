/*
 * Turns the samples of a touch into a swipe or a tap. OnTouch stores where the touch began and
 * compares each later sample with that point; the first gesture clears _touching, so nothing more
 * is reported until another touch begins. UITouchTracker supplies the clock, the projection and
 * the test for UI under the finger.
 */
#include "ui/library/TouchTracker.h"

#include "engine/base/FrameLoop.h"
#include "ui/library/UIRoot.h"

namespace kestrel::ui {

Gesture Gestures::DetectSwipe(Vec2 movement, float minimumSwipeDistanceSquared) {
    // Both sides are squared, which spares a square root: with a minimum of 1, a movement of (0.6,
    // 0.9) gives 1.17 and passes.
    if (glm::dot(movement, movement) < minimumSwipeDistanceSquared) {
        return Gesture::None;
    }
    if (std::abs(movement.y) >= std::abs(movement.x)) {
        return movement.y >= 0 ? Gesture::Up : Gesture::Down;
    }
    return movement.x >= 0 ? Gesture::Right : Gesture::Left;
}

std::optional<TouchGesture> TouchTracker::OnTouch(const Touch& touch, float time) {
    if (touch.Phase == TouchPhase::Began) {
        _touching = true;
        _touchBegan = ProjectCoordinate(touch.Position);
        _touchBeganOverUI = IsOverUI(touch.FingerId);
        return std::nullopt;
    }
    // After a swipe this also drops the lift, which would otherwise be able to count as a tap.
    if (!_touching || touch.Phase == TouchPhase::Stationary) {
        return std::nullopt;
    }

    const Vec2 position = ProjectCoordinate(touch.Position);
    Gesture gesture = Gestures::DetectSwipe(_touchBegan, position, MinimumSwipeDistance * MinimumSwipeDistance);
    if (gesture == Gesture::None) {
        if (!touch.IsLifted()) {
            return std::nullopt;
        }
        // Taps at 1.0, 1.2 and 1.4 seconds give SingleTap, DoubleTap and DoubleTap with the
        // default timeframe, as each is compared with the one before.
        gesture = Gestures::DetectTap(_lastTapTime, time, _doubletapTimeframe);
        _lastTapTime = time;
    }
    _touching = false;
    return TouchGesture{gesture, _touchBeganOverUI, _touchBegan, position};
}

std::optional<TouchGesture> UITouchTracker::OnTouch(const Touch& touch) {
    return OnTouch(touch, static_cast<float>(PerGame<FrameTime>().UnscaledTotal));
}

Vec2 UITouchTracker::ProjectCoordinate(Vec2 pixel) const {
    return UIRoot::ProjectScreenCoordinate(pixel);
}

bool UITouchTracker::IsOverUI(int fingerId) const {
    return UIRoot::IsPointerOverUI(fingerId);
}

} // namespace kestrel::ui
