#pragma once

#include "ui/library/UILayouts.h"

namespace kestrel::run {

/// What a trial's try earned, handed to the trial over screen when the trial's end shows it.
struct TrialOverContext final : ui::UIActivationContext {
    int CoinsEarned = 0;
    int ScoreEarned = 0;
    int XpEarned = 0;

    TrialOverContext(int coins, int score, int xp) : CoinsEarned(coins), ScoreEarned(score), XpEarned(xp) {}
};

} // namespace kestrel::run
