/*
 * Sorts the missions of the given sets into a gameplay and a meta catalogue. The sets are walked
 * in list order, which decides the record kept for a repeated id.
 */
#include "missions/mainline/MainlineMissionsProvider.h"

namespace kestrel::missions {

MainlineMissionsProvider::MainlineMissionsProvider(const std::vector<gamedata::MainlineMissionSetData>& missionSets) {
    for (const gamedata::MainlineMissionSetData& set : missionSets) {
        for (const gamedata::MetaMissionData& mission : set.MetaMissions) {
            _meta.Add(mission, true);
        }
        for (const gamedata::GameplayMissionData& mission : set.GameplayMissions) {
            _gameplay.Add(mission, true);
        }
    }
}

} // namespace kestrel::missions
