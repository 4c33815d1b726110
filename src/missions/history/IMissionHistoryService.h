#pragma once

#include "gamedata/records/Missions.h"

#include <span>
#include <vector>

namespace kestrel::missions {

/// The ids of the daily missions already given, oldest first; an id may occur more than once. Changes are mirrored into
/// the profile without a write.
class IMissionHistoryService {
public:
    virtual ~IMissionHistoryService() = default;
    /// Appends, also when the id is there already.
    virtual void AddMissionToHistory(DataTag missionId) = 0;
    [[nodiscard]] virtual bool IsMissionInHistory(DataTag missionId) const = 0;
    [[nodiscard]] virtual bool DoesHistoryContainsAnyOfTheMissions(std::span<const DataTag> missionIds) const = 0;
    /// Removes the first occurrence of each listed id that the history holds.
    virtual void ClearMissionsFromHistory(std::span<const DataTag> missionIds) = 0;
    /// What the profile holds.
    [[nodiscard]] virtual std::vector<DataTag> LoadHistoryFromProfile() const = 0;
};

} // namespace kestrel::missions
