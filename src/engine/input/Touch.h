#pragma once

#include "engine/base/Math.h"

namespace kestrel::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

/// One sample of one finger.
struct Touch {
    int FingerId = 0;
    Vec2 Position{0}; ///< Pixels from the bottom left.
    Vec2 Delta{0};    ///< Pixels since the finger's previous sample.
    TouchPhase Phase = TouchPhase::Began;
    bool ReachesControls = true; ///< False for a swipe made by a key, which the canvas never sees.

    [[nodiscard]] bool IsLifted() const { return Phase == TouchPhase::Ended || Phase == TouchPhase::Cancelled; }
};

enum class SwipeDirection { Left, Right, Up, Down };

} // namespace kestrel::engine
