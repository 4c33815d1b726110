#pragma once

#include "missions/MissionsCatalogue.h"

namespace kestrel::missions {

/// The missions of every mainline set; when two sets list one id, the later set's record is kept.
class MainlineMissionsProvider {
public:
    explicit MainlineMissionsProvider(const std::vector<gamedata::MainlineMissionSetData>& missionSets);

    [[nodiscard]] const IMissionsProvider<gamedata::GameplayMissionData>& Gameplay() const { return _gameplay; }
    [[nodiscard]] const IMissionsProvider<gamedata::MetaMissionData>& Meta() const { return _meta; }

private:
    MissionsCatalogue<gamedata::GameplayMissionData> _gameplay;
    MissionsCatalogue<gamedata::MetaMissionData> _meta;
};

} // namespace kestrel::missions
