/*
 * Turns mission data into event parameters and hands them to AnalyticsPostEventHelper. The two
 * assigned overloads differ only in how they find the type and conditions, then meet in
 * PostAssigned. The completed event carries the progress of the whole set beside the one mission
 * that finished. Both kinds of event take the set type given at construction and the creation time
 * read from the profile.
 */
#include "missions/analytics/MissionsAnalyticsService.h"

#include "analytics/events/GameEvents.h"
#include "gamedata/Queries.h"

namespace kestrel::missions {

using namespace analytics;

// Gameplay data has its type and conditions worked out by MissionDataExtensions, where the meta
// overload reads the enum name straight from the record.
void MissionsAnalyticsService::SendMissionAssignedEvent(const gamedata::GameplayMissionData& missionData) {
    PostAssigned(missionData, MissionDataExtensions::GetMissionType(missionData),
                 MissionDataExtensions::GetConditions(missionData));
}

void MissionsAnalyticsService::SendMissionAssignedEvent(const gamedata::MetaMissionData& missionData) {
    PostAssigned(missionData, EnumName(missionData.Type), "");
}

void MissionsAnalyticsService::PostAssigned(const gamedata::IMissionData& missionData, const std::string& type,
                                            const std::string& conditions) const {
    AnalyticsPostEventHelper::PostMissionAssignedEvent(MissionAssignedParameters()
                                                           .SetMissionId(std::to_string(missionData.MissionId.Id()))
                                                           .SetCreationUts(CreationTime())
                                                           .SetType(type)
                                                           .SetSetType(_setType)
                                                           .SetObjectiveVal(missionData.AmountToComplete)
                                                           .SetConditions(conditions));
}

void MissionsAnalyticsService::SendMissionCompletedEvent(const gamedata::IMissionData& missionData,
                                                         const MissionsProgression& missionsProgression,
                                                         bool isMissionSetCompleted) {
    std::vector<Json::Object> missions;
    // One Json object per mission, with its keys appended in the entry's own order. An empty
    // progression gives an empty list and the event is still posted.
    for (const auto& entry : missionsProgression) {
        Json::Object object;
        for (const auto& [key, value] : entry) {
            object.Append(key, value);
        }
        missions.push_back(std::move(object));
    }
    AnalyticsPostEventHelper::PostMissionUpdateEvent(MissionUpdateParameters()
                                                         .SetMissionId(std::to_string(missionData.MissionId.Id()))
                                                         .SetCreationUts(CreationTime())
                                                         .SetMissions(std::move(missions))
                                                         .SetSetType(_setType)
                                                         .SetSetComplete(isMissionSetCompleted));
}

// Read from the profile at the moment of sending, so the reset stamp has to be in place before
// missions are assigned. DailyMissionsService::ResetMissions keeps that order, and stores 0 when
// it has no server time.
int MissionsAnalyticsService::CreationTime() const {
    // Cut to 32 bits, as the event's field is.
    return static_cast<int>(_profileService.PlayerProfile().MissionsProfile().GetDailyMissionsLastResetTimestamp());
}

} // namespace kestrel::missions
