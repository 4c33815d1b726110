/*
 * Keys for localized rider texts: a pattern that takes the level, and the maximum-level label.
 */
#pragma once

#include <string_view>

namespace kestrel::ui::RiderSelectionStrings {

inline constexpr std::string_view RiderLevel = "ui.screen_rider_selection.rider_level";
inline constexpr std::string_view RiderMaxLevel = "ui.screen_rider_selection.rider_max_level";

} // namespace kestrel::ui::RiderSelectionStrings
