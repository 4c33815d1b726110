/*
 * Clears, filters and writes the daily progress held in the profile, where both mission families
 * share one container.
 */
#include "missions/daily/DailyMissionsProgressionStorage.h"

namespace kestrel::missions {

void DailyMissionsProgressionStorage::SetAndWrite(const MissionProgress& missionProgress) {
    Set(missionProgress);
    _profileService.Write();
}

void DailyMissionsProgressionStorage::Clear() {
    Part().ClearDailyMissions();
    _profileService.WriteIfDirty();
}

IMissionsProgressionStorage::Records DailyMissionsProgressionStorage::Get(DataTagNamespace missionNamespace) const {
    Records records;
    // The shared container is filtered by the id's namespace, so a caller asking for one family
    // never receives the other's records.
    for (const auto& [id, progress] : Part().GetDailyMissions()) {
        if (BelongsToNamespace(id, missionNamespace)) {
            records.Append(id, progress);
        }
    }
    return records;
}

} // namespace kestrel::missions
