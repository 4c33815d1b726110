/*
 * Names the string-table keys that DownloadContentFlow looks up for its question and its offline
 * message.
 */
#pragma once

#include <array>
#include <string_view>

/// The texts of the download flow's dialogues.
namespace kestrel::ui::DownloadContentStrings {

// When the estimated size is above zero, the flow formats this text with it, for example " (12
// MB)".
constexpr std::string_view ConfirmDownloadTitle = "ui.screen_popup_download.title_download_confirm";
constexpr std::string_view ConfirmDownloadBody = "ui.screen_popup_download.body_download_environment";
constexpr std::string_view DownloadButtonLabel = "ui.screen_popup_download.button_label";
constexpr std::string_view OfflineTitle = "ui.screen_popup_offline.server_offline_title";
constexpr std::string_view OfflineMessage = "ui.screen_popup_offline.server_offline_message";

// The length is deduced, but a new key must be added here by hand.
constexpr std::array All{ConfirmDownloadTitle, ConfirmDownloadBody, DownloadButtonLabel, OfflineTitle, OfflineMessage};

} // namespace kestrel::ui::DownloadContentStrings
