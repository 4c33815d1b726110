#pragma once

#include "economy/rewards/ClaimResult.h"
#include "gamedata/DataTags.h"
#include "gamedata/records/Rewards.h"
#include "ui/library/UILayoutComponents.h"

#include <functional>
#include <vector>

namespace kestrel::ui {

/// What the mystery-box rewards screen presents: rewards already granted, in the order shown, optionally after a box
/// that the player taps open.
struct ScreenMysteryBoxRewardContext final : UIActivationContext {
    std::vector<economy::ClaimResult> ClaimedRewards;
    DataTag mysteryBox;         ///< The box whose opening is shown.
    bool ShowMysteryBox = true; ///< Show the box first and wait for the tap that opens it.
    bool ShowOverview = true;   ///< Keep the screen open after the rewards, with all of them side by side.
    std::function<void()> EndOfSequenceCallback; ///< Runs when the screen is hidden; may be empty.
    /// As though seen and closed: the bar counts the rewards at once.
    void CannotShow() const override;
};

/// What the board-unlock screen presents.
struct BoardUnlockRewardContext final : UIActivationContext {
    DataTag BoardDataTag;
    std::function<void()> OnDisableCallback; ///< Runs when the screen is next hidden; may be empty.
    bool UseTransparentBackground = false;
    void CannotShow() const override {
        if (OnDisableCallback) {
            OnDisableCallback();
        }
    }
};

/// The district that the district-unlock screen previews and, when closed, moves the player into.
struct DistrictUnlockContext final : UIActivationContext {
    DataTag Value;
};

/// The box whose contents and chances the contents screen lists.
struct ScreenMysteryBoxContentActivationContext final : UIActivationContext {
    gamedata::MysteryBox MysteryBox;
};

} // namespace kestrel::ui
