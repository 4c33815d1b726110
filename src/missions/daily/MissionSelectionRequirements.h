#pragma once
// The tests that a daily mission must pass to be given to a slot, in the order in which they are tried.

#include "missions/IMissionsService.h"
#include "missions/history/IMissionHistoryService.h"
#include "profile/PlayerProfile.h"

#include <memory>
#include <vector>

namespace kestrel::missions {

template <class T>
using ActiveMissions = std::vector<std::shared_ptr<const Mission<T>>>;

class IMissionSelectionRequirement {
public:
    virtual ~IMissionSelectionRequirement() = default;
    [[nodiscard]] virtual bool IsRequirementFulfilled(const ActiveMissions<gamedata::GameplayMissionData>& current,
                                                      const gamedata::GameplayMissionData& missionData) const = 0;
    [[nodiscard]] virtual bool IsRequirementFulfilled(const ActiveMissions<gamedata::MetaMissionData>& current,
                                                      const gamedata::MetaMissionData& missionData) const = 0;
};

/// The five tests: not active, not in the history, district unlocked, rider unlocked, no progress type shared with an
/// active mission (for meta missions: no active mission of the same type).
[[nodiscard]] std::vector<std::unique_ptr<IMissionSelectionRequirement>>
MakeSelectionRequirements(const IMissionHistoryService& history, profile::PlayerProfile& playerProfile);

} // namespace kestrel::missions
