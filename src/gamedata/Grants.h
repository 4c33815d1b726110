#pragma once
// What each payer of the game can grant. The game-data rules refuse a reward, a prize or a product that its payer
// would promise, or take a price for, and never give; the payers ask the same before they take a price or record a
// claim, so that a package edited after cooking cannot take anything for nothing either.

#include "gamedata/DataTag.h"

#include <map>
#include <span>
#include <string>

namespace kestrel::gamedata::Grants {

/// What the reward service grants by itself: coins, keys, the run bonus, and a rider's or a board's tokens or unlock or
/// a district, each named with its item. A box unlock is not among them: the caller opens the box.
[[nodiscard]] bool IsClaimable(DataTag rewardType);

/// The unlock of a box, `Currencies.MysteryBoxUnlock^ShopProducts.NAME`: None for anything else.
[[nodiscard]] DataTag BoxOfUnlock(DataTag rewardType);

/// What a box's draw turns into a grant, named by the base currency alone: coins, keys, tokens of a rider or board
/// that the player owns, and the unlock of one of the box's riders or boards.
[[nodiscard]] bool IsBoxPrize(DataTag rewardType);

/// What a daily gift's draw grants: a box's prizes less the unlocks, which only a box can pick.
[[nodiscard]] bool IsGiftPrize(DataTag rewardType);

/// What a mission pays straight into the wallet: coins, keys, and a rider's or a board's tokens.
[[nodiscard]] bool IsWalletCount(DataTag rewardType);

/// What a daily mission pays: what goes into the wallet, and season points, which the season pass adds up.
[[nodiscard]] bool IsDailyMissionReward(DataTag rewardType);

/// The item keys of the daily shop, lower case, and what each grants: `coins`, `keys`, `box_token`, `box_super` and
/// `box_ad` (the boxes by their tags), and `rider_unlock_NAME`, `rider_token_NAME`, `board_unlock_NAME` and
/// `board_token_NAME` for the riders and boards given.
[[nodiscard]] std::map<std::string, DataTag> ShopItemKeys(std::span<const DataTag> riders,
                                                          std::span<const DataTag> boards);

} // namespace kestrel::gamedata::Grants
