#include "missions/mainline/MainlineMissionsProgressStorage.h"

namespace kestrel::missions {

void MainlineMissionsProgressStorage::SetAndWrite(const MissionProgress& missionProgress) {
    Set(missionProgress);
    _profileService.Write();
}

void MainlineMissionsProgressStorage::Clear() {
    Part().ClearMainlineMission();
    _profileService.Write();
}

IMissionsProgressionStorage::Records MainlineMissionsProgressStorage::Get(DataTagNamespace missionNamespace) const {
    return InNamespace(Part().GetMainlineMissions(), missionNamespace);
}

} // namespace kestrel::missions
