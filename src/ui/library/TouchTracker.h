#pragma once

#include "engine/base/Enum.h"
#include "engine/input/Touch.h"

#include <optional>

namespace kestrel::ui {

enum class Gesture { None, Up, Down, Left, Right, SingleTap, DoubleTap };
BOOST_DESCRIBE_ENUM(Gesture, None, Up, Down, Left, Right, SingleTap, DoubleTap)

struct TouchGesture {
    ui::Gesture Gesture = Gesture::None;
    bool WasOverUI = false; ///< Where the touch began.
    Vec2 Began{0};
    Vec2 Ended{0};
};

namespace Gestures {

/// `None` below the minimum; an exact diagonal is vertical.
[[nodiscard]] Gesture DetectSwipe(Vec2 movement, float minimumSwipeDistanceSquared);
[[nodiscard]] inline Gesture DetectSwipe(Vec2 from, Vec2 to, float minimumSwipeDistanceSquared) {
    return DetectSwipe(to - from, minimumSwipeDistanceSquared);
}
[[nodiscard]] inline Gesture DetectTap(float lastTapTime, float currentTapTime, float doubletapTimeframe) {
    return currentTapTime - lastTapTime <= doubletapTimeframe ? Gesture::DoubleTap : Gesture::SingleTap;
}

} // namespace Gestures

/// Turns the samples of one finger into at most one gesture per touch. A swipe is reported as soon as it is long
/// enough.
class TouchTracker {
public:
    static constexpr float DefaultMinimumSwipeDistance = 1;
    static constexpr float DefaultDoubletapTimeframe = 0.3f;

    explicit TouchTracker(float minimumSwipeDistance = DefaultMinimumSwipeDistance,
                          float doubletapTimeframe = DefaultDoubletapTimeframe)
        : MinimumSwipeDistance(minimumSwipeDistance), _doubletapTimeframe(doubletapTimeframe) {}
    virtual ~TouchTracker() = default;

    /// In projected units.
    float MinimumSwipeDistance;

    [[nodiscard]] std::optional<TouchGesture> OnTouch(const Touch& touch, float time);

protected:
    [[nodiscard]] virtual Vec2 ProjectCoordinate(Vec2 pixel) const { return pixel; }
    [[nodiscard]] virtual bool IsOverUI(int /*fingerId*/) const { return false; }

private:
    float _doubletapTimeframe;
    bool _touching = false;
    Vec2 _touchBegan{0};
    bool _touchBeganOverUI = false;
    float _lastTapTime = std::numeric_limits<float>::lowest();
};

/// Measures in canvas units and real time.
class UITouchTracker final : public TouchTracker {
public:
    using TouchTracker::OnTouch;
    using TouchTracker::TouchTracker;

    [[nodiscard]] std::optional<TouchGesture> OnTouch(const Touch& touch);

protected:
    Vec2 ProjectCoordinate(Vec2 pixel) const override;
    bool IsOverUI(int fingerId) const override;
};

} // namespace kestrel::ui
