#pragma once

#include <string_view>

namespace kestrel::ui {

/// Words over every screen, made without any template: for when the screens themselves cannot be loaded. The notice
/// stays for the rest of the game; showing it again only changes its words.
namespace UIPlainNotice {

/// What the player is told when home cannot be shown.
inline constexpr std::string_view DamagedFiles =
    "Some of the game's files are damaged, so it cannot show its screens.\n\nPlease reinstall the game.";

void Show(std::string_view text);

} // namespace UIPlainNotice

} // namespace kestrel::ui
