#pragma once

#include "engine/assets/Asset.h"
#include "engine/base/Fields.h"

namespace kestrel::run {

/// The score of one kind of pickup, and how it is shown.
struct ScoreStat {
    float Value = 0;
    bool ShowScoreWidget = false; ///< The score then counts only when its widget has landed.
    bool ShowVfx = false;
    bool IgnoreDelay = false;
    KESTREL_FIELDS(Value, ShowScoreWidget, ShowVfx, IgnoreDelay)

    [[nodiscard]] ScoreStat SilentFromAmount(float amount) const { return {Value * amount}; }
    [[nodiscard]] ScoreStat FromAmount(float amount) const { return {Value * amount, true, true}; }
};

struct StatsConfig : Asset {
    float ScoreRunMultiplier = 0.1f; ///< Points per metre.
    ScoreStat ScorePerCoin{3};
    ScoreStat ScorePerCoinSack{25, true};
    ScoreStat ScorePerBoardCharge{5};
    ScoreStat ScorePerBuriedItem{150, true};
    ScoreStat ScorePerMagnet{30, true, true};
    ScoreStat ScorePerCoinDoubler{50, true, true};
    ScoreStat ScorePerBouncyShield{80, true, true};
    ScoreStat ScorePerBattery{50, true, true};
    ScoreStat ScorePerBubble{50, true, false, true};
    float ScoreXPMultiplier = 0; ///< Experience per second.
    float MultiplierOnBoard = 1;
    int FirstRunSpillOver = 1; ///< What the first run earns beyond the first level.
    KESTREL_FIELDS(ScoreRunMultiplier, ScorePerCoin, ScorePerCoinSack, ScorePerBoardCharge, ScorePerBuriedItem,
                   ScorePerMagnet, ScorePerCoinDoubler, ScorePerBouncyShield, ScorePerBattery, ScorePerBubble,
                   ScoreXPMultiplier, MultiplierOnBoard, FirstRunSpillOver)
};

} // namespace kestrel::run
