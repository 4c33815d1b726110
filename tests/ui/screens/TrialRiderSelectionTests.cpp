/*
 * Checks the order in which ChoosePlayButtonState weighs its flags, with one table of flags and
 * expected states. An ended trial comes before everything, then a locked rider, then a spent one.
 */
#include "ui/screens/trials/ScreenTrialRiderSelectionPresenter.h"

#include <gtest/gtest.h>

namespace kestrel::ui {
namespace {

TEST(TrialRiderSelection, ThePlayAreaPutsAnEndedTrialFirstThenALockedRiderThenASpentOne) {
    using enum PlayButtonState;
    // For an unlocked, spent rider an advert already watched gives Spent, online or not. Without
    // one the connection decides between WatchAd and WatchAdOffline. The last row sets every flag
    // against a locked rider and still expects Expired.
    const struct {
        bool unlocked, spent, watched, online, expired;
        PlayButtonState expected;
    } cases[] = {
        {true, false, false, true, false, Playable},
        {true, false, false, false, false, Playable},
        {true, false, true, true, false, Playable}, // an advert watched earlier leaves tickets playable
        {false, false, false, true, false, Locked},
        {false, true, false, true, false, Locked}, // no advert may play a locked rider
        {false, true, false, false, false, Locked},
        {true, true, false, true, false, WatchAd},
        {true, true, false, false, false, WatchAdOffline},
        {true, true, true, true, false, Spent},
        {true, true, true, false, false, Spent},
        {true, false, false, true, true, Expired},
        {false, true, true, true, true, Expired},
    };
    for (const auto& [unlocked, spent, watched, online, expired, expected] : cases) {
        const UpdatePlayButtonContext context{.RiderUnlocked = unlocked,
                                              .RiderSpent = spent,
                                              .HasWatchedAd = watched,
                                              .IsOnline = online,
                                              .IsExpired = expired};
        // Prints the five flags as digits, so 11010 names the row that expects WatchAd.
        EXPECT_EQ(ChoosePlayButtonState(context), expected) << unlocked << spent << watched << online << expired;
    }
}

} // namespace
} // namespace kestrel::ui
