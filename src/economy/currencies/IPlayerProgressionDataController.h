#pragma once

#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "gamedata/DataTag.h"

#include <string>

namespace kestrel::profile {
enum class XpSource;
}

namespace kestrel::economy {

/// What a counter or a bar is to show.
struct ProgressionModel {
    gamedata::DataTag DataTag;
    int Level = 0; ///< Counted from 1; 0 when the counter has none.
    int StartValue = 0;
    int TargetValue = 0;
    bool UseInterpolation = false; ///< Count up with particles, rather than show the target at once.
    int MaxRangeValue = 0;         ///< 0 when the counter is at its maximum.
    std::string MaxLabel;
    Vec3 StartPosition{0}; ///< On the canvas: where the particles fly from.
};

/// Changes the player's numbers in a way that the screens can show.
class IPlayerProgressionDataController {
public:
    virtual ~IPlayerProgressionDataController() = default;

    Signal<const ProgressionModel&> OnViewModelUpdate;

    /// Announces coins, keys, level and experience as they are.
    virtual void UpdateAllPlayerProgressionData() = 0;
    virtual void AddCurrencyWithInterpolationFromPosition(DataTag dataTag, int added, Vec3 start) = 0;
    /// Does not check the balance.
    virtual void SpendCurrency(DataTag dataTag, int amount) = 0;
    virtual void AddXPWithInterpolationFromPosition(int added, Vec3 start, profile::XpSource xpSource) = 0;
    /// Does nothing between seasons.
    virtual void AddSeasonPointsWithInterpolationFromPosition(int added, Vec3 start) = 0;
};

} // namespace kestrel::economy
