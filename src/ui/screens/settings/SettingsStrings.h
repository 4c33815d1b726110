/*
 * Fixed log lines for the ads-consent and data-deletion flows: two error headings, two detail
 * lines, and an answered and a refused line for each request.
 */
#pragma once

#include <string_view>

/// The lines that the settings log; the template names their texts.
namespace kestrel::ui::SettingsStrings {

constexpr std::string_view ConsentError = "Error while presenting settings ads consent:";
constexpr std::string_view DeleteDataError = "Error while presenting settings delete data:";
// Holds a {0} placeholder to be filled by formatting, while ErrorMessage ends in a space with its
// text to follow.
constexpr std::string_view ErrorType = " - Type: {0}";
constexpr std::string_view ErrorMessage = " - Message: ";
constexpr std::string_view DeleteSent = "DeleteDataRequest completed successfully.";
constexpr std::string_view DeleteRefused = "DeleteDataRequest was unsuccessful, try again later.";
constexpr std::string_view StatusAnswered = "DeleteDataStatusRequest completed successfully.";
constexpr std::string_view StatusRefused = "DeleteDataStatusRequest was unsuccessful, try again later.";

} // namespace kestrel::ui::SettingsStrings
