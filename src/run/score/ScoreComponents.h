#pragma once

#include "engine/base/Count.h"
#include "gamedata/DataTag.h"

#include <algorithm>
#include <cmath>

namespace kestrel::run {

/// The counters of the run, on an entity of their own that lives as long as the `Run` state.
struct RunStatsComponent {
    float Score = 0;
    Count XP = 0;
    float AdditiveMultiplier = 0;
    float MultiplicativeMultiplier = 0;
    Count Coins = 0;
    Count Keys = 0;
    Count CoinBags = 0;
    Count Magnets = 0;
    Count CoinDoublers = 0;
    Count BoardTokens = 0;
    Count SecretStars = 0;
    Count Stompables = 0;
    Count BouncyShields = 0;
    Count Batteries = 0;
    Count SteamVents = 0;
    Count Bubbles = 0;

    [[nodiscard]] float Multiplier() const { return std::max(AdditiveMultiplier * MultiplicativeMultiplier, 1.0f); }
};

/// Marks an entity that stands for one widget flying over the run display.
struct TriggerFeedbackComponent {
    bool IsTriggered = false; ///< The widget has yet to be spawned.
    bool IsCompleted = false; ///< The widget has landed.
};

enum class ScoreFeedbackType { Score, Multiplier, SecretStar };

/// Score or multiplier that is credited when its widget lands.
struct ScoreFeedbackComponent {
    ScoreFeedbackType FeedbackType = ScoreFeedbackType::Score;
    float BaseValue = 0;
    float AdditiveMultiplier = 0;
    float MultiplicativeMultiplier = 0;
    bool ShowVfx = false;
    bool IgnoreDelay = false;

    [[nodiscard]] float Multiplier() const {
        return std::max(AdditiveMultiplier, 1.0f) * std::max(MultiplicativeMultiplier, 1.0f);
    }
    [[nodiscard]] float Value() const { return std::ceil(BaseValue * Multiplier()); }
};

struct SecretStarFeedbackComponent {
    DataTag Tag;
    bool IsNew = false;
};

struct PowerupFeedbackComponent {
    DataTag PowerupTag;
};

} // namespace kestrel::run
