#pragma once

#include "missions/history/IMissionHistoryService.h"
#include "profile/ProfileService.h"

namespace kestrel::missions {

/// Works on a copy of the profile's history, read once, and stores the whole list after each change.
class MissionHistoryService final : public IMissionHistoryService {
public:
    explicit MissionHistoryService(profile::IProfileService& profileService);

    void AddMissionToHistory(DataTag missionId) override;
    bool IsMissionInHistory(DataTag missionId) const override;
    bool DoesHistoryContainsAnyOfTheMissions(std::span<const DataTag> missionIds) const override;
    void ClearMissionsFromHistory(std::span<const DataTag> missionIds) override;
    std::vector<DataTag> LoadHistoryFromProfile() const override;

private:
    void StoreHistory();

    profile::IProfileService& _profileService;
    std::vector<DataTag> _history;
};

} // namespace kestrel::missions
