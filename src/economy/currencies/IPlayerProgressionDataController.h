#pragma once

#include "engine/base/Math.h"
#include "profile/parts/PlayerProgressionProfile.h"

namespace kestrel::economy {

/// A number for the screens to show, or to count up to.
struct ProgressionModel {
    gamedata::DataTag DataTag; ///< A currency or a player statistic.
    int Level = 0;             ///< Shown beside a bar, from 1.
    int StartValue = 0;
    int TargetValue = 0;
    bool UseInterpolation = false;
    int MaxRangeValue = 0;
    std::string MaxLabel; ///< For when the range is exhausted.
    Vec3 StartPosition;   ///< Where the reward's particles start, in the world of the UI.
};

/// Changes the player's numbers where the change is to be seen, and tells the bars and counters.
class IPlayerProgressionDataController {
public:
    virtual ~IPlayerProgressionDataController() = default;

    Signal<const ProgressionModel&> OnViewModelUpdate;

    virtual void UpdateAllPlayerProgressionData() = 0;
    virtual void AddCurrencyWithInterpolationFromPosition(DataTag currency, int added, Vec3 start) = 0;
    /// Tells the bars that a payment (economy::Pay) took from `currency`, which held `before`.
    virtual void CurrencySpent(DataTag currency, engine::Count before) = 0;
    virtual void AddXPWithInterpolationFromPosition(int added, Vec3 start, profile::XpSource source) = 0;
    virtual void AddSeasonPointsWithInterpolationFromPosition(int added, Vec3 start) = 0;
};

} // namespace kestrel::economy
