/*
 * Answers which reward tags may be claimed, given as a prize or counted in the wallet, and maps
 * the shop's text keys to tags. The functions keep no state and differ in how they read a tag:
 * some split it into base and item and so accept a token joined to its rider, others compare the
 * whole tag and so accept the bare token.
 */
#include "gamedata/Grants.h"

#include "engine/base/Strings.h"
#include "gamedata/Currencies.h"
#include "gamedata/DataTags.h"

namespace kestrel::gamedata::Grants {
namespace {

namespace Tag = DataTags::Currencies;

/// "Character.Abrin" is "abrin".
std::string KeyName(DataTag tag) {
    // Cuts after the first dot. A name without a dot stays whole, as npos + 1 wraps to 0.
    const std::string name = DataTags::NameOf(tag);
    return engine::Strings::ToLower(name.substr(name.find('.') + 1));
}

} // namespace

bool IsClaimable(DataTag rewardType) {
    const auto [base, item] = Currencies::GetCurrencyTypes(rewardType);
    if (base == Tag::Coin || base == Tag::Key || base == Tag::GlobalRunBonus) {
        return true;
    }
    // Without its item a token or an unlock belongs to nobody, and the wallet would keep a count that nothing reads.
    return item != DataTag::None && (base == Tag::RiderToken || base == Tag::RiderUnlock || base == Tag::BoardToken ||
                                     base == Tag::BoardUnlock || base == Tag::DistrictUnlock);
}

DataTag BoxOfUnlock(DataTag rewardType) {
    const Currencies::Types types = Currencies::GetCurrencyTypes(rewardType);
    // None comes back both for a tag that is no box unlock and for a box unlock without an item.
    return types.Base == Tag::MysteryBoxUnlock ? types.Item : DataTag::None;
}

bool IsBoxPrize(DataTag rewardType) {
    // Compares whole tags: the bare RiderUnlock passes, one joined to a rider does not.
    return IsGiftPrize(rewardType) || rewardType == Tag::RiderUnlock || rewardType == Tag::BoardUnlock;
}

bool IsGiftPrize(DataTag rewardType) {
    return rewardType == Tag::Coin || rewardType == Tag::Key || rewardType == Tag::RiderToken ||
           rewardType == Tag::BoardToken;
}

bool IsWalletCount(DataTag rewardType) {
    const auto [base, item] = Currencies::GetCurrencyTypes(rewardType);
    return base == Tag::Coin || base == Tag::Key ||
           (item != DataTag::None && (base == Tag::RiderToken || base == Tag::BoardToken));
}

bool IsDailyMissionReward(DataTag rewardType) {
    // SeasonPoint is accepted here although IsWalletCount refuses it.
    return IsWalletCount(rewardType) || rewardType == Tag::SeasonPoint;
}

std::map<std::string, DataTag> ShopItemKeys(std::span<const DataTag> riders, std::span<const DataTag> boards) {
    std::map<std::string, DataTag> keys{{"coins", Tag::Coin},
                                        {"keys", Tag::Key},
                                        // Bought by name, so the token box of the data is the regular one.
                                        {"box_token", DataTags::ShopProducts::MysteryBox_Regular},
                                        {"box_super", DataTags::ShopProducts::MysteryBox_Super},
                                        {"box_ad", DataTags::ShopProducts::MysteryBox_Ad}};
    for (const DataTag rider : riders) {
        // "Character.Abrin" gives "rider_unlock_abrin" and "rider_token_abrin". emplace keeps an
        // existing entry, so if two names differ only in case, the first keeps the key.
        keys.emplace("rider_unlock_" + KeyName(rider), DataTag::Composite(Tag::RiderUnlock, rider));
        keys.emplace("rider_token_" + KeyName(rider), DataTag::Composite(Tag::RiderToken, rider));
    }
    for (const DataTag board : boards) {
        keys.emplace("board_unlock_" + KeyName(board), DataTag::Composite(Tag::BoardUnlock, board));
        keys.emplace("board_token_" + KeyName(board), DataTag::Composite(Tag::BoardToken, board));
    }
    return keys;
}

} // namespace kestrel::gamedata::Grants
