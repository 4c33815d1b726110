#pragma once

#include "engine/base/Format.h"
#include "gamedata/ContentNames.h"
#include "gamedata/DataTag.h"
#include "ui/localization/Localization.h"

/// The string keys that many screens and the services share; a screen's own keys stand beside it. In a key, "{0}"
/// stands for an item's identifier.
namespace kestrel::ui::LocalizationHelper {

enum class Tab { UI, Characters, Districts, Secretstars, Perks, Countries, Currencies, Missions, Trials };

constexpr std::string_view UnassignedLocalization = "unassigned_localization";
constexpr std::string_view NotificationKey = "notification";

/// The prefix of the tab's keys.
[[nodiscard]] std::string_view GetTabId(Tab tab);
/// The text of "tab.subject.subfield".
[[nodiscard]] std::string GetString(Tab tab, std::string_view subjectKey, std::string_view subfieldKey);

/// Fills the key, then looks it up.
template <class... Values>
[[nodiscard]] std::string GetStringWithFormatKey(std::string_view key, const Values&... values) {
    return Localization::GetString(Format(key, values...));
}

/// Looks the key up, then fills the text.
template <class... Values>
[[nodiscard]] std::string GetStringFormat(std::string_view key, const Values&... values) {
    return Format(Localization::GetString(key), values...);
}

namespace CommonKeys {
constexpr std::string_view CommonPrefix = "ui.common.";
constexpr std::string_view Claim = "ui.common.claim";
constexpr std::string_view Continue = "ui.common.continue";
constexpr std::string_view MaxLavel = "ui.common.max_level";
} // namespace CommonKeys

namespace SeasonPassKeys {
constexpr std::string_view SeasonPassScreenPrefix = "ui.screen_season_pass.";
constexpr std::string_view MaxProgress = "ui.screen_season_pass.max_progress";
constexpr std::string_view SeasonTitle = gamedata::ShownTexts::SeasonTitle;
} // namespace SeasonPassKeys

namespace RewardTitle {
constexpr std::string_view RewardPrefix = "currencies.reward.";
/// The key of the title, or "No Title".
[[nodiscard]] std::string GetRewardTitle(DataTag tag);
} // namespace RewardTitle

namespace RiderDetailsKeys {
constexpr std::string_view RiderDetailsUIScreenPrefix = "ui.screen_rider_details.";
constexpr std::string_view UnlockedByXP = "ui.screen_rider_details.unlock_requirement_xp";
constexpr std::string_view UnlockedByMysteryBox = "ui.screen_rider_details.unlock_requirement_mystery_box";
constexpr std::string_view UnlockedByAdsBox = "ui.screen_rider_details.unlock_requirement_ads_box";
constexpr std::string_view UnlockedBySeasonPass = "ui.screen_rider_details.unlock_requirement_season_pass";
constexpr std::string_view UnlockedByLevel = "ui.screen_rider_details.unlock_requirement_level";
constexpr std::string_view UnlockedByLevelReward = "ui.screen_rider_details.unlock_requirement_level_reward";
} // namespace RiderDetailsKeys

namespace BoardDetailKeys {
constexpr std::string_view BoardPrefix = "boards.";
constexpr std::string_view BoardName = gamedata::ShownTexts::BoardName;
constexpr std::string_view BoardSelectionUIScreenPrefix = "ui.screen_board_selection.";
constexpr std::string_view UnlockedByXP = "ui.screen_board_selection.unlock_requirement_xp";
constexpr std::string_view UnlockedByMysteryBox = "ui.screen_board_selection.unlock_requirement_mystery_box";
constexpr std::string_view UnlockedByAdsBox = "ui.screen_board_selection.unlock_requirement_ads_box";
constexpr std::string_view UnlockedBySeasonPass = "ui.screen_board_selection.unlock_requirement_season_pass";
} // namespace BoardDetailKeys

namespace MysteryBoxKeys {
constexpr std::string_view MysteryBoxPrefix = "ui.screen_mystery_box_contents.";
constexpr std::string_view Chance = "ui.screen_mystery_box_contents.chance";
constexpr std::string_view AndSeparator = "ui.screen_mystery_box_contents.and_separator";
constexpr std::string_view OrSeparator = "ui.screen_mystery_box_contents.or_separator";
constexpr std::string_view SuperBox = "ui.screen_mystery_box_contents.super";
constexpr std::string_view Regular = "ui.screen_mystery_box_contents.regular";
constexpr std::string_view Adbox = "ui.screen_mystery_box_contents.adbox";
constexpr std::string_view RiderTokenBox = "ui.screen_mystery_box_contents.rider_token";
constexpr std::string_view BoardTokenBox = "ui.screen_mystery_box_contents.board_token";
/// The key of the title of a shop product.
[[nodiscard]] std::string_view GetKeyFromDataTag(DataTag tag);
} // namespace MysteryBoxKeys

} // namespace kestrel::ui::LocalizationHelper
