#pragma once
// Builds what a gameplay mission needs for one run from its game data: its properties, its notification rules and the
// text of its pop-up.

#include "run/missions/MissionNotificationRules.h"
#include "run/missions/MissionProperties.h"

#include <vector>

namespace kestrel::run::MissionsHelper {

using MissionProperties = std::vector<std::unique_ptr<IMissionProperty>>;
using MissionNotificationRules = std::vector<std::unique_ptr<IMissionNotificationRule>>;

/// One per progress type, in order; types without a property are left out (each logs).
[[nodiscard]] MissionProperties GetProgressProperties(const gamedata::GameplayMissionData& missionData);
/// One per condition type, in order, then the rider's and then the district's when the mission names them.
[[nodiscard]] MissionProperties GetConditionProperties(const gamedata::GameplayMissionData& missionData);
/// The rules of the mission's notifications, for a mission stored at `progress`. A threshold that an earlier run
/// passed is left out, except for the rule of every change.
[[nodiscard]] MissionNotificationRules GetNotificationRules(const gamedata::GameplayMissionData& missionData,
                                                            int progress);
/// "missions.<id>.notification" with the amount for {0}; "unassigned_localization" for a mission without an id.
[[nodiscard]] std::string GetLocalizedNotificationDescription(const gamedata::IMissionData& missionData);

} // namespace kestrel::run::MissionsHelper
