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
    return InNamespace(Part().GetDailyMissions(), missionNamespace);
}

} // namespace kestrel::missions
