#pragma once

#include <string_view>

/// The string keys of the daily gifts screen that code names; the template names the rest.
namespace kestrel::ui::DailyAdRewardsStrings {

constexpr std::string_view OfflineTitle = "ui.screen_popup_offline.server_offline_title";
constexpr std::string_view OfflineMessage = "ui.screen_popup_offline.server_offline_message";
constexpr std::string_view NoAdsTitle = "ui.screen_popup_no_ads.no_ads_title";
constexpr std::string_view NoAdsMessage = "ui.screen_popup_no_ads.no_ads_message";

} // namespace kestrel::ui::DailyAdRewardsStrings
