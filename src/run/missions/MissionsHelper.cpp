/*
 * Assembles the objects and the text that a gameplay mission uses in a run. Progress and condition
 * types go through the same factory, and the conditions gain a rider or district test when the
 * mission has such a tag. Notification rules are filtered against the stored progress and then
 * initialised with it, so they come back ready to be asked. The returned lists own their elements
 * and contain no null.
 */
#include "run/missions/MissionsHelper.h"

#include "engine/base/Format.h"
#include "ui/localization/LocalizationHelper.h"

namespace kestrel::run::MissionsHelper {
namespace {

MissionProperties PropertiesOf(const gamedata::NullableArray<gamedata::GameplayMissionPropertyType>& types) {
    MissionProperties properties;
    for (const gamedata::GameplayMissionPropertyType type : types) {
        // Skipping a null means that positions in the result need not match positions in the game
        // data.
        if (auto property = MissionPropertyStrategyHelper::GetProperty(type)) {
            properties.push_back(std::move(property));
        }
    }
    return properties;
}

} // namespace

MissionProperties GetProgressProperties(const gamedata::GameplayMissionData& missionData) {
    return PropertiesOf(missionData.ProgressProperties);
}

MissionProperties GetConditionProperties(const gamedata::GameplayMissionData& missionData) {
    MissionProperties properties = PropertiesOf(missionData.ConditionProperties);
    // None stands for no restriction; a property for it would demand that the run's rider be None.
    if (missionData.RiderTag != DataTag::None) {
        properties.push_back(std::make_unique<PropertyPlayingAsRider>(missionData.RiderTag));
    }
    if (missionData.DistrictTag != DataTag::None) {
        properties.push_back(std::make_unique<PropertyInDistrict>(missionData.DistrictTag));
    }
    return properties;
}

MissionNotificationRules GetNotificationRules(const gamedata::GameplayMissionData& missionData, int progress) {
    MissionNotificationRules rules;
    const int goal = missionData.AmountToComplete;
    for (const gamedata::MissionNotification& notification : missionData.Notifications) {
        auto rule = GetNotificationRule(notification.Type, static_cast<float>(notification.Threshold));
        if (!rule) {
            continue;
        }
        // Strictly below, so a value rule for 10 is dropped at progress 11 but kept at 10. The
        // kept one stays silent while progress rises, since Init makes 10 its baseline and it
        // needs a step from below.
        const bool passedBefore = rule->CalculateThreshold(progress, goal) < progress;
        if (notification.Type != gamedata::MissionNotificationType::Everything && passedBefore) {
            continue;
        }
        rule->Init(progress, goal);
        rules.push_back(std::move(rule));
    }
    return rules;
}

std::string GetLocalizedNotificationDescription(const gamedata::IMissionData& missionData) {
    if (missionData.LocalizationId.empty()) {
        return std::string(ui::LocalizationHelper::UnassignedLocalization);
    }
    const std::string text = ui::Localization::GetString(
        gamedata::ShownTexts::Key(gamedata::ShownTexts::MissionNotification, missionData.LocalizationId));
    return Format(text, ToText(missionData.AmountToComplete, "N0"));
}

} // namespace kestrel::run::MissionsHelper
