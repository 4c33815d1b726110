/*
 * Chooses the rider or board that a reward goes to, by narrowing a list to the items that qualify
 * and then drawing one tag from it. For tokens, the unlocked items are gathered with their level
 * and wallet count, and the token provider drops those that need no more. For unlocks, the box's
 * items are taken and the ones that the player has are removed. The free function at the end does
 * the token choice straight from the profile, without the services.
 */
#include "economy/boxes/ItemRewardProviders.h"

#include "economy/Catalogues.h"
#include "economy/boards/BoardService.h"
#include "economy/riders/RiderService.h"
#include "engine/base/Random.h"
#include "gamedata/Currencies.h"
#include "gamedata/DataTags.h"

namespace kestrel::economy {
namespace {

// The empty case returns before the randomizer is touched, so a failed choice does not shift the
// draws that follow.
std::optional<DataTag> Pick(std::span<const DataTag> tags, auto& randomizer) {
    return tags.empty() ? std::nullopt : std::optional(GetRandomDataTag(tags, randomizer));
}

} // namespace

std::optional<DataTag> TokenRewardsProvider::TryGetRandomToken(std::span<const TokenRewardData> candidates) {
    std::vector<DataTag> wanted;
    for (const TokenRewardData& data : candidates) {
        // Tokens already in the wallet count even if they are not yet spent on a level: at level 2
        // of 5 with 30 needed, holding 29 qualifies and holding 30 does not.
        if (data.MaxLevel != data.CurrentLevel && data.CurrentTokenAmount < data.TokensNeededToReachMaxLevel) {
            wanted.push_back(data.TokenDataTag);
        }
    }
    return Pick(wanted, *_randomizer);
}

// Defined in this source file, so it can be instantiated implicitly only here, where both
// providers use it. A call from another source file would need an explicit instantiation.
template <class Service>
TokenRewardData ItemRewardProvider<Service>::Candidate(DataTag item, int maxLevel, int level) const {
    const DataTag token = Currencies::GetTokenCurrencyOrDefault(item);
    return {token, maxLevel, level, _items.GetAmountOfTokensNeededToReachMaxLevel(item),
            _wallet.GetOrAddCurrency(token).Count};
}

std::optional<DataTag> RiderRewardProvider::TryGetRandomUnlockedRiderToken() {
    std::vector<TokenRewardData> candidates;
    for (const Rider& rider : _items.GetAllRiders()) {
        if (const DataTag tag = rider.DataTag; _items.IsRiderUnlocked(tag)) {
            candidates.push_back(Candidate(tag, _items.GetRiderMaxLevel(tag), _items.GetRiderLevel(tag)));
        }
    }
    return _tokens.TryGetRandomToken(candidates);
}

std::optional<DataTag> RiderRewardProvider::TryGetRiderFromMysteryBox(DataTag mysteryBox) {
    std::vector<DataTag> riders = _items.GetAllUnlockedRidersForMysteryBox(mysteryBox);
    // If the player has all of the box's riders, the list ends up empty and the answer is nothing,
    // on which the unlock reward turns to the boards.
    std::erase_if(riders, [this](DataTag rider) { return _items.IsRiderUnlocked(rider); });
    return Pick(riders, *_randomizer);
}

std::optional<DataTag> BoardRewardProvider::TryGetRandomUnlockedBoardToken() {
    std::vector<TokenRewardData> candidates;
    for (const BoardData& board : _items.GetAllBoards()) {
        if (const DataTag tag = board.DataTag; _items.IsBoardUnlocked(tag)) {
            candidates.push_back(Candidate(tag, _items.GetBoardMaxLevel(tag), _items.GetCurrentBoardLevel(tag)));
        }
    }
    return _tokens.TryGetRandomToken(candidates);
}

std::optional<DataTag> BoardRewardProvider::TryGetBoardFromMysteryBox(DataTag mysteryBox) {
    std::vector<DataTag> boards = _items.GetAllUnlockedBoardsForMysteryBox(mysteryBox);
    std::erase_if(boards, [this](DataTag board) { return _items.IsBoardUnlocked(board); });
    return Pick(boards, *_randomizer);
}

DataTag GetRandomNotMaxedOutUnlockedRiderTokenCurrency(std::span<const Rider> riders,
                                                       profile::PlayerProfile& playerProfile) {
    std::vector<DataTag> wanted;
    for (const Rider& rider : riders) {
        const int level = playerProfile.RidersProfile().GetRiderLevel(rider.DataTag);
        const std::vector<UpgradeStep>& steps = rider.RiderUpgradeSteps;
        if (!rider.Available || level == catalogue::MaxLevel(steps)) {
            continue;
        }
        int needed = 0;
        // Sums the steps still ahead. At level 1 with a maximum of 3 and costs 10, 20 and 30, that
        // is 20 + 30 = 50, so a wallet of 49 qualifies and one of 50 does not. The lower bound
        // keeps a negative level from indexing before the first step, and the size check keeps the
        // maximum level from reading past the last.
        for (int i = std::max(level, 0); i < catalogue::MaxLevel(steps) && i < std::ssize(steps); ++i) {
            needed = SaturatingSum(needed, steps[i].TokenCost);
        }
        const DataTag token = Currencies::GetTokenCurrencyOrDefault(rider.DataTag);
        if (playerProfile.ShopProfile().GetOrAddCurrency(token).Count < needed &&
            playerProfile.RidersProfile().IsRiderUnlocked(rider.DataTag)) {
            wanted.push_back(token);
        }
    }
    return Pick(wanted, PerGame<Random>()).value_or(DataTag::None);
}

} // namespace kestrel::economy
