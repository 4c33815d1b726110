#pragma once

#include "missions/IMissionsService.h"

namespace kestrel::missions {

/// One programme's listeners that turn meta-game events into progress of its meta missions.
class IMetaMissionsHandlerService {
public:
    virtual ~IMetaMissionsHandlerService() = default;
    /// Starts a listener for the mission, which counts only while `missionUnlockEntry` holds. False for a mission type
    /// without one.
    virtual bool TryAddHandler(const gamedata::MetaMissionData& metaMissionData, IMetaMissionsService& missionsService,
                               DataTag missionUnlockEntry) = 0;
    /// Stops and drops every listener.
    virtual void ClearHandlers() = 0;
};

} // namespace kestrel::missions
