/*
 * Fills each family's catalogue from its own list in the collection, in list order and with the
 * same flag for each record.
 */
#include "missions/daily/DailyMissionsProvider.h"

namespace kestrel::missions {

DailyMissionsProvider::DailyMissionsProvider(const gamedata::DailyMissionCollection& collection) {
    for (const gamedata::GameplayMissionData& mission : collection.GameplayMissions) {
        _gameplay.Add(mission, false);
    }
    for (const gamedata::MetaMissionData& mission : collection.MetaMissions) {
        _meta.Add(mission, false);
    }
}

} // namespace kestrel::missions
