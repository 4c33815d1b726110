#pragma once

#include <string_view>

/// The string keys of the mailbox that code names; the templates name the rest.
namespace kestrel::ui::MailboxStrings {

constexpr std::string_view TakeSurvey = "ui.screen_mailbox.take_survey";
constexpr std::string_view Claim = "ui.common.claim";

} // namespace kestrel::ui::MailboxStrings
