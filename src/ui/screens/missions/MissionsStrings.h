#pragma once

#include "gamedata/ContentNames.h"

#include <string_view>

/// The string keys of the missions screen and its cards.
namespace kestrel::ui::MissionsStrings {

constexpr std::string_view DailyMissions = "ui.screen_missions.daily_missions";
constexpr std::string_view MainlineMissions = "ui.screen_missions.mainline_missions";
constexpr std::string_view NotConnected = "ui.screen_missions.not_connected";
constexpr std::string_view NewMissionAvailable = "ui.screen_missions.new_mission_available";
constexpr std::string_view RewardClaim = "ui.screen_missions.reward_claim";
constexpr std::string_view RewardClaimed = "ui.screen_missions.reward_claimed";
constexpr std::string_view LockedLevel = "ui.screen_missions.locked_level";
constexpr std::string_view MissionsRewardsHeader = "ui.screen_missions.mainline_missions_rewards_header";
constexpr std::string_view MissionSetRewardsHeader = "ui.screen_missions.mainline_mission_set_rewards_header";
/// Filled with the set's index, then looked up.
constexpr std::string_view PolaroidName = "ui.screen_missions.mainline_mission_set_{0}_polaroid_name";
/// Filled with the mission's localization id, then looked up and filled with its amount. The game data's rules make
/// the same key of each mission, so that a set whose missions have no text is refused.
constexpr std::string_view Description = gamedata::ShownTexts::MissionDescription;
/// Where the advert that refreshes the daily missions is asked for.
constexpr std::string_view AdScreenName = "screen_missions";

} // namespace kestrel::ui::MissionsStrings
