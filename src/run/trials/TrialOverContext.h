#pragma once

#include "ui/library/UILayouts.h"

#include <functional>

namespace kestrel::run {

/// What a trial's try earned, handed to the trial over screen when the trial's end shows it.
struct TrialOverContext final : ui::UIActivationContext {
    int CoinsEarned = 0;
    int ScoreEarned = 0;
    int XpEarned = 0;

    /// Where the screen cannot be shown, so that the game goes home as its continue button would.
    std::function<void()> OnCannotShow;

    TrialOverContext(int coins, int score, int xp) : CoinsEarned(coins), ScoreEarned(score), XpEarned(xp) {}
    void CannotShow() const override {
        if (OnCannotShow) {
            OnCannotShow();
        }
    }
};

} // namespace kestrel::run
