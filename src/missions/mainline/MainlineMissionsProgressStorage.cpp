/*
 * Keeps gameplay and meta progress together in one profile collection and separates them by the
 * namespace of their ids when they are read. Changes stay in memory until the profile is written.
 */
#include "missions/mainline/MainlineMissionsProgressStorage.h"

namespace kestrel::missions {

void MainlineMissionsProgressStorage::SetAndWrite(const MissionProgress& missionProgress) {
    Set(missionProgress);
    _profileService.Write();
}

// Writes at once, unlike `Set` and `Remove`, which leave the write to the caller.
void MainlineMissionsProgressStorage::Clear() {
    Part().ClearMainlineMission();
    _profileService.Write();
}

IMissionsProgressionStorage::Records MainlineMissionsProgressStorage::Get(DataTagNamespace missionNamespace) const {
    Records records;
    for (const auto& [id, progress] : Part().GetMainlineMissions()) {
        if (BelongsToNamespace(id, missionNamespace)) {
            records.Append(id, progress);
        }
    }
    return records;
}

} // namespace kestrel::missions
