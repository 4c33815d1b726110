#pragma once

#include "missions/Mission.h"

namespace kestrel::missions {

/// Reports missions given and completed, for one set type ("daily" or "mainline").
class IMissionsAnalyticsService {
public:
    virtual ~IMissionsAnalyticsService() = default;
    /// "mission_assigned".
    virtual void SendMissionAssignedEvent(const gamedata::GameplayMissionData& missionData) = 0;
    virtual void SendMissionAssignedEvent(const gamedata::MetaMissionData& missionData) = 0;
    /// "mission_update"; `missionsProgression` lists the set's missions, `isMissionSetCompleted` whether none is left
    /// in progress.
    virtual void SendMissionCompletedEvent(const gamedata::IMissionData& missionData,
                                           const MissionsProgression& missionsProgression,
                                           bool isMissionSetCompleted) = 0;
};

} // namespace kestrel::missions
