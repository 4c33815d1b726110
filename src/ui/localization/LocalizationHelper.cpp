/*
 * Turns tabs and data tags into the keys of the string tables. Tabs are looked up by position and
 * tags in maps built on first use; a value without an entry is logged and gets a fallback instead
 * of an exception. Only the tab's GetString goes on to fetch the text, while the tag lookups leave
 * that to their callers.
 */
#include "ui/localization/LocalizationHelper.h"

#include "core/logging/Logs.h"
#include "gamedata/DataTags.h"

#include <map>

namespace kestrel::ui {

// The enumerator's value is the index, so the prefixes must keep the order of Tab: Districts is 2
// and gives "districts". A value outside the list, a negative one included once it is cast, is
// logged and gives an empty prefix.
std::string_view LocalizationHelper::GetTabId(Tab tab) {
    // "secretsstars" is spelled so in the string tables.
    constexpr std::array<std::string_view, 9> Prefixes{"ui",        "characters", "districts", "secretsstars", "perks",
                                                       "countries", "currencies", "missions",  "trials"};
    if (const auto index = static_cast<size_t>(tab); index < Prefixes.size()) {
        return Prefixes[index];
    }
    Logs::Localization().Error("Undefined tab lookup error.");
    return {};
}

std::string LocalizationHelper::GetString(Tab tab, std::string_view subjectKey, std::string_view subfieldKey) {
    // Perks with "magnet" and "title" looks up "perks.magnet.title"; an undefined tab leaves a key
    // that starts with a dot.
    return GetStringWithFormatKey("{0}.{1}.{2}", GetTabId(tab), subjectKey, subfieldKey);
}

std::string LocalizationHelper::RewardTitle::GetRewardTitle(DataTag tag) {
    static const std::map<DataTag, std::string_view> Suffixes{
        {DataTags::Currencies::Coin, "coin"},
        {DataTags::Currencies::Key, "key"},
        {DataTags::Currencies::RiderToken, "rider_token"},
        {DataTags::Currencies::GlobalRunBonus, "global_run_bonus"},
        {DataTags::Currencies::RiderUnlock, "rider_unlock"},
        {DataTags::Currencies::DistrictUnlock, "district_unlock"},
        {DataTags::Currencies::BoardUnlock, "board_unlock"},
        {DataTags::Currencies::BoardToken, "board_token"},
    };
    if (const auto found = Suffixes.find(tag); found != Suffixes.end()) {
        // Coin gives "currencies.reward.coin", which the caller still has to look up.
        return std::string(RewardPrefix).append(found->second);
    }
    Logs::Game().ErrorFormat("Was trying to find Reward Title for DataTag {0}, but no Reward Title was found", tag);
    return "No Title";
}

std::string_view LocalizationHelper::MysteryBoxKeys::GetKeyFromDataTag(DataTag tag) {
    static const std::map<DataTag, std::string_view> Keys{
        {DataTags::ShopProducts::MysteryBox_Super, SuperBox},
        {DataTags::ShopProducts::MysteryBox_Regular, Regular},
        {DataTags::ShopProducts::MysteryBox_Ad, Adbox},
        {DataTags::ShopProducts::MysteryBox_RiderToken, RiderTokenBox},
        {DataTags::ShopProducts::MysteryBox_BoardToken, BoardTokenBox},
    };
    if (const auto found = Keys.find(tag); found != Keys.end()) {
        // The view refers to a constant of the header, so it stays valid after the call.
        return found->second;
    }
    Logs::Game().ErrorFormat("Was trying to find Mystery Box Title for DataTag {0}, but no Mystery Box Title was found",
                             tag);
    return UnassignedLocalization;
}

} // namespace kestrel::ui
