#pragma once

#include "engine/base/Format.h"
#include "gamedata/DataTag.h"
#include "ui/localization/Localization.h"

/// The game's vocabulary of string keys. In a key, "{0}" stands for an item's identifier.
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

namespace MissionKeys {
constexpr std::string_view MissionUIPrefix = "ui.screen_missions.";
constexpr std::string_view RewardClaim = "ui.screen_missions.reward_claim";
constexpr std::string_view RewardClaimed = "ui.screen_missions.reward_claimed";
constexpr std::string_view DailyMissions = "ui.screen_missions.daily_missions";
constexpr std::string_view MissionPrefix = "missions.";
constexpr std::string_view MissionDescription = "missions.{0}.description";
constexpr std::string_view MainlineMissions = "ui.screen_missions.mainline_missions";
constexpr std::string_view MainlineMissionsRewardsHeader = "ui.screen_missions.mainline_missions_rewards_header";
constexpr std::string_view MainlineMissionSetRewardsHeader = "ui.screen_missions.mainline_mission_set_rewards_header";
constexpr std::string_view PolaroidName = "ui.screen_missions.mainline_mission_set_{0}_polaroid_name";
constexpr std::string_view NoConnection = "ui.screen_missions.not_connected";
constexpr std::string_view NewMissionsAvailable = "ui.screen_missions.new_mission_available";
} // namespace MissionKeys

namespace MultiplierTooltipKeys {
constexpr std::string_view MultiplierPrefix = "ui.multiplier.";
constexpr std::string_view RiderTitle = "ui.multiplier.title_rider";
constexpr std::string_view BoardTitle = "ui.multiplier.title_board";
constexpr std::string_view RiderDescription = "ui.multiplier.description_rider";
constexpr std::string_view BoardDescription = "ui.multiplier.description_board";
constexpr std::string_view UpgradeText = "ui.multiplier.upgradeText";
} // namespace MultiplierTooltipKeys

namespace MailboxKeys {
constexpr std::string_view MultiplierPrefix = "ui.screen_mailbox.";
constexpr std::string_view TakeSurvey = "ui.screen_mailbox.take_survey";
} // namespace MailboxKeys

namespace SeasonPassKeys {
constexpr std::string_view SeasonPassScreenPrefix = "ui.screen_season_pass.";
constexpr std::string_view MaxProgress = "ui.screen_season_pass.max_progress";
constexpr std::string_view SeasonTitle = "seasons.{0}.title";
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
} // namespace RiderDetailsKeys

namespace BoardDetailKeys {
constexpr std::string_view BoardPrefix = "boards.";
constexpr std::string_view BoardName = "boards.{0}.name";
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

namespace ShopUIKeys {
constexpr std::string_view ShopUIScreenPrefix = "ui.screen_shop.";
constexpr std::string_view WatchAd = "ui.screen_shop.watch_ad";
constexpr std::string_view FreeItem = "ui.screen_shop.free";
constexpr std::string_view ResetTimerIn = "ui.screen_shop.resets_in";
} // namespace ShopUIKeys

namespace TrialKeys {
constexpr std::string_view TrialPrefix = "trials.{0}.";
constexpr std::string_view TrialTitle = "trials.{0}.title";
constexpr std::string_view TrialDescription = "trials.{0}.description";
constexpr std::string_view TrialLockedDescription = "trials.{0}.locked_description";
constexpr std::string_view RiderSelectScreenPrefix = "trials.screen_rider_select.";
constexpr std::string_view TriesLeft = "trials.screen_rider_select.tries_left";
constexpr std::string_view OfflinePopupHeader = "trials.screen_rider_select.offline_header";
constexpr std::string_view OfflinePopupBody = "trials.screen_rider_select.offline_body";
} // namespace TrialKeys

namespace OfflineKeys {
constexpr std::string_view OfflineScreenPrefix = "ui.screen_popup_offline.";
constexpr std::string_view OfflineTitle = "ui.screen_popup_offline.server_offline_title";
constexpr std::string_view OfflineMessage = "ui.screen_popup_offline.server_offline_message";
} // namespace OfflineKeys

namespace AdsKeys {
constexpr std::string_view NoAdsScreenPrefix = "ui.screen_popup_no_ads.";
constexpr std::string_view NoAdsTitle = "ui.screen_popup_no_ads.no_ads_title";
constexpr std::string_view NoAdsMessage = "ui.screen_popup_no_ads.no_ads_message";
} // namespace AdsKeys

namespace DownloadRemoteContetKeys {
constexpr std::string_view DownloadContentScreenPrefix = "ui.screen_popup_download.";
constexpr std::string_view ConfirmDownloadTitle = "ui.screen_popup_download.title_download_confirm";
constexpr std::string_view ConfirmDownloadBody = "ui.screen_popup_download.body_download_environment";
constexpr std::string_view DownloadButtonLabel = "ui.screen_popup_download.button_label";
} // namespace DownloadRemoteContetKeys

} // namespace kestrel::ui::LocalizationHelper
