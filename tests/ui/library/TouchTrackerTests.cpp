/*
 * Feeds a TouchTracker touches by hand and checks the gesture that each report gives. The swipe
 * tests build it with 3, the distance from which a movement counts as a swipe; the tap test leaves
 * the default and varies only the time.
 */
#include "ui/library/TouchTracker.h"

#include <gtest/gtest.h>

namespace kestrel::ui {
namespace {

Gesture Feed(TouchTracker& tracker, TouchPhase phase, Vec2 position, float time = 0) {
    return tracker.OnTouch({.Position = position, .Phase = phase}, time).value_or(TouchGesture()).Gesture;
}

TEST(TouchTracker, AReleaseIsASwipeFromTheMinimumDistanceOn) {
    // The longer axis names the swipe, so (-3, 2) is Left. On a tie the vertical one wins: (3, -3)
    // is Down.
    const struct {
        Vec2 movement;
        Gesture gesture;
    } cases[] = {
        {{3, 0}, Gesture::Right}, {{2.99f, 0}, Gesture::SingleTap}, {{-3, 2}, Gesture::Left},
        {{3, -3}, Gesture::Down}, {{-3, 3}, Gesture::Up},
    };
    for (const auto& [movement, gesture] : cases) {
        TouchTracker tracker(3);
        Feed(tracker, TouchPhase::Began, {0, 0});
        EXPECT_EQ(Feed(tracker, TouchPhase::Ended, movement), gesture) << movement.x << "," << movement.y;
    }
}

TEST(TouchTracker, ASwipeIsReportedAtOnceAndOnlyOnce) {
    TouchTracker tracker(3);
    // A release with no Began before it gives nothing, though 9 is past the distance.
    EXPECT_EQ(Feed(tracker, TouchPhase::Ended, {9, 0}), Gesture::None);
    Feed(tracker, TouchPhase::Began, {0, 0});
    EXPECT_EQ(Feed(tracker, TouchPhase::Moved, {0, 2}), Gesture::None);
    EXPECT_EQ(Feed(tracker, TouchPhase::Moved, {0, 4}), Gesture::Up);
    EXPECT_EQ(Feed(tracker, TouchPhase::Moved, {20, 4}), Gesture::None);
    EXPECT_EQ(Feed(tracker, TouchPhase::Ended, {20, 4}), Gesture::None);
}

TEST(TouchTracker, EveryTapIsMeasuredFromTheOneBefore) {
    TouchTracker tracker;
    // The gaps are 0.3, 0.2 and 0.31: measured from the first tap, the one at 0.5 would be single.
    const std::pair<float, Gesture> taps[] = {
        {0, Gesture::SingleTap}, {0.3f, Gesture::DoubleTap}, {0.5f, Gesture::DoubleTap}, {0.81f, Gesture::SingleTap}};
    for (const auto& [time, gesture] : taps) {
        Feed(tracker, TouchPhase::Began, {0, 0}, time);
        EXPECT_EQ(Feed(tracker, TouchPhase::Cancelled, {0, 0}, time), gesture) << time;
    }
}

} // namespace
} // namespace kestrel::ui
