/*
 * Names the shop's texts by key, as compile-time views of string literals that need no set-up and
 * can be used during static initialisation.
 */
#pragma once

#include <string_view>

namespace kestrel::ui::shop::ShopStrings {

inline constexpr std::string_view Free = "ui.screen_shop.free";
inline constexpr std::string_view WatchAd = "ui.screen_shop.watch_ad";
inline constexpr std::string_view ResetsIn = "ui.screen_shop.resets_in";
inline constexpr std::string_view CooldownError = "ui.screen_shop.cooldown_error";
inline constexpr std::string_view OfflineTitle = "ui.screen_shop.offline_title";
inline constexpr std::string_view OfflineMessage = "ui.screen_shop.offline_message";
// These two keys sit under ui.common, outside the prefix that the others share.
inline constexpr std::string_view NotEnoughCoins = "ui.common.not_enough_coins";
inline constexpr std::string_view NotEnoughKeys = "ui.common.not_enough_keys";

} // namespace kestrel::ui::shop::ShopStrings
