#pragma once

#include "gamedata/records/Missions.h"

#include <optional>
#include <vector>

namespace kestrel::missions {

/// Turns a mission id into its game-data record, for one programme's missions of one kind.
template <class T>
class IMissionsProvider {
public:
    virtual ~IMissionsProvider() = default;
    /// Logs an unknown id and gives nothing.
    [[nodiscard]] virtual std::optional<T> TryProvideMission(DataTag missionTag) const = 0;
    /// Every record, in data order.
    [[nodiscard]] virtual std::vector<T> GetAllMissions() const = 0;
    [[nodiscard]] virtual std::vector<T>
    GetAllMissionsOfDifficultyLevel(gamedata::MissionDifficultyLevel level) const = 0;
};

} // namespace kestrel::missions
