/*
 * Declares the analytics sender for one mission set, which keeps a set type of its own and reads
 * the player profile when an event is sent.
 */
#pragma once

#include "missions/analytics/IMissionsAnalyticsService.h"
#include "profile/ProfileService.h"

#include <string>

namespace kestrel::missions {

/// Stamps each event with the time of the last daily reset, which is what the missions given since share.
class MissionsAnalyticsService final : public IMissionsAnalyticsService {
public:
    MissionsAnalyticsService(profile::IProfileService& profileService, std::string setType)
        : _profileService(profileService), _setType(std::move(setType)) {}

    void SendMissionAssignedEvent(const gamedata::GameplayMissionData& missionData) override;
    void SendMissionAssignedEvent(const gamedata::MetaMissionData& missionData) override;
    void SendMissionCompletedEvent(const gamedata::IMissionData& missionData,
                                   const MissionsProgression& missionsProgression, bool isMissionSetCompleted) override;

private:
    // Common end of both assigned overloads; the set type and creation time are added here, so
    // callers pass only what differs by mission family.
    void PostAssigned(const gamedata::IMissionData& missionData, const std::string& type,
                      const std::string& conditions) const;
    [[nodiscard]] int CreationTime() const;

    // Held by reference, so the profile service must outlive this object.
    profile::IProfileService& _profileService;
    // Fixed for the object's lifetime; each set type needs its own instance.
    std::string _setType;
};

} // namespace kestrel::missions
