/*
 * Adapts the profile's missions part to the storage interface and keeps no copy: each call goes
 * through Part(), so it works on the profile the service returns at that time.
 */
#pragma once

#include "missions/IMissionsProgressionStorage.h"
#include "profile/ProfileService.h"

namespace kestrel::missions {

/// The progress of the daily missions, gameplay and meta together, in the profile's missions part.
class DailyMissionsProgressionStorage final : public IMissionsProgressionStorage {
public:
    explicit DailyMissionsProgressionStorage(profile::IProfileService& profileService)
        : _profileService(profileService) {}

    // Changes the profile without asking for a write; SetAndWrite is the variant that does.
    void Set(const MissionProgress& missionProgress) override { Part().SetDailyMission(missionProgress); }
    void SetAndWrite(const MissionProgress& missionProgress) override;
    void Clear() override;
    int Count() const override { return static_cast<int>(Part().GetDailyMissions().size()); }
    Records Get(DataTagNamespace missionNamespace) const override;
    void Remove(DataTag missionId) override { Part().RemoveDailyMission(missionId); }

private:
    // Const, yet gives a mutable part, because the constness of this object does not extend
    // through the reference member.
    [[nodiscard]] profile::PlayerMissionsProfile& Part() const {
        return _profileService.PlayerProfile().MissionsProfile();
    }

    profile::IProfileService& _profileService;
};

} // namespace kestrel::missions
