#pragma once

#include "missions/IMissionsService.h"

namespace kestrel::missions {

/// Picks the mission for a daily slot among the catalogue's missions of the slot's difficulty, cycling through them
/// by the history. Draws from the game's random source, so one seed gives one sequence.
class IDailyMissionSelector {
public:
    virtual ~IDailyMissionSelector() = default;
    /// The chosen id for the family that will receive it, or None when no mission fits.
    [[nodiscard]] virtual DataTag TrySelectMission(const IGameplayMissionsService& missionsService,
                                                   unsigned missionSlotIndex) = 0;
    [[nodiscard]] virtual DataTag TrySelectMission(const IMetaMissionsService& missionsService,
                                                   unsigned missionSlotIndex) = 0;
};

} // namespace kestrel::missions
