#pragma once

#include "ui/localization/LocalizationHelper.h"

#include <string>
#include <string_view>

/// The keys of the trials list. In the first three, "{0}" stands for a trial's localization key.
namespace kestrel::ui::TrialsStrings {

constexpr std::string_view Title = "trials.{0}.title";
constexpr std::string_view Description = "trials.{0}.description";
constexpr std::string_view LockedDescription = "trials.{0}.locked_description";
constexpr std::string_view ReachLevelForDistrict = "ui.screen_trials.locked_district_level";
constexpr std::string_view ClaimDistrict = "ui.screen_trials.locked_district_claim";
/// Why the list is empty: the player is below the trials' level, offline, or between trials.
constexpr std::string_view EmptyBeforeUnlock = "trials.screen_trials.empty";
constexpr std::string_view EmptyOffline = "trials.screen_trials.offline";
constexpr std::string_view EmptyBetweenTrials = "trials.screen_trials.none";

/// A trial's name, as every screen of the trials shows it.
[[nodiscard]] inline std::string TrialTitle(std::string_view localizationKey) {
    return LocalizationHelper::GetStringWithFormatKey(Title, localizationKey);
}

} // namespace kestrel::ui::TrialsStrings
