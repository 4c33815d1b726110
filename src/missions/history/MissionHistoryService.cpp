/*
 * Answers questions about past daily missions from a list in memory, and copies that whole list
 * into the profile after each change. The list is filled from the profile once, at construction,
 * so a later change made directly in the profile is not seen and is overwritten by the next store.
 */
#include "missions/history/MissionHistoryService.h"

#include <algorithm>

namespace kestrel::missions {

// The history is loaded through `_profileService`, so that member must stay declared before
// `_history`.
MissionHistoryService::MissionHistoryService(profile::IProfileService& profileService)
    : _profileService(profileService), _history(LoadHistoryFromProfile()) {}

void MissionHistoryService::AddMissionToHistory(DataTag missionId) {
    _history.push_back(missionId);
    StoreHistory();
}

bool MissionHistoryService::IsMissionInHistory(DataTag missionId) const {
    return std::ranges::find(_history, missionId) != _history.end();
}

bool MissionHistoryService::DoesHistoryContainsAnyOfTheMissions(std::span<const DataTag> missionIds) const {
    return std::ranges::any_of(missionIds, [this](DataTag id) { return IsMissionInHistory(id); });
}

void MissionHistoryService::ClearMissionsFromHistory(std::span<const DataTag> missionIds) {
    for (const DataTag id : missionIds) {
        // With a history of 5, 7, 5, clearing 5 leaves 7, 5, and the mission still counts as
        // given; listing 5 twice removes both.
        if (const auto found = std::ranges::find(_history, id); found != _history.end()) {
            _history.erase(found);
        }
    }
    StoreHistory();
}

std::vector<DataTag> MissionHistoryService::LoadHistoryFromProfile() const {
    return _profileService.PlayerProfile().MissionsProfile().GetDailyMissionsHistory();
}

void MissionHistoryService::StoreHistory() {
    _profileService.PlayerProfile().MissionsProfile().SetDailyMissionsHistory(_history);
}

} // namespace kestrel::missions
