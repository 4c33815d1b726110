/*
 * Opens a box in two stages: first it settles which table entries are given, then the strategy
 * turns each into a concrete reward with an amount and a receiver. The jackpot table is tried
 * first if the calculator says so, and the regular table serves otherwise. All stages share one
 * randomizer, so adding, removing or reordering a draw changes the results that follow for the
 * same random sequence.
 */
#include "economy/boxes/MysteryBoxes.h"

#include "core/random/WeightedRandom.h"
#include "economy/Catalogues.h"
#include "gamedata/DataTags.h"
#include "gamedata/Grants.h"

namespace kestrel::economy {

namespace Tag = DataTags::Currencies;

// The upper bound of Range is exclusive, hence the added 1: a prize of 2 to 4 draws from Range(2,
// 5). The sum saturates so that the largest int does not wrap to a negative bound. A fixed amount
// uses up no draw.
int RewardFromWeightedRewardStrategy::GetRandomAmount(const WeightedReward& weightedReward) const {
    return weightedReward.AmountMin == weightedReward.AmountMax
               ? weightedReward.AmountMin
               : _randomizer->Range(weightedReward.AmountMin, SaturatingSum(weightedReward.AmountMax, 1));
}

Reward RewardFromWeightedRewardStrategy::Tokens(const WeightedReward& weightedReward, bool ridersFirst) const {
    // Drawn before the receiver is known, so the draw is used up even when the coins below replace
    // the tokens.
    const int amount = GetRandomAmount(weightedReward);
    // The preferred kind comes first and the other is the substitute: a rider token prize becomes
    // a board token when no unlocked rider can use more.
    for (const bool riders : {ridersFirst, !ridersFirst}) {
        if (const auto token =
                riders ? _riders.TryGetRandomUnlockedRiderToken() : _boards.TryGetRandomUnlockedBoardToken()) {
            return {*token, amount};
        }
    }
    return {Tag::Coin, FallbackAmountOfCoins};
}

std::optional<Reward> RewardFromWeightedRewardStrategy::Unlock(DataTag mysteryBox, bool ridersFirst) const {
    for (const bool riders : {ridersFirst, !ridersFirst}) {
        if (const auto item = riders ? _riders.TryGetRiderFromMysteryBox(mysteryBox)
                                     : _boards.TryGetBoardFromMysteryBox(mysteryBox)) {
            // The composite tag carries both the kind of unlock and the item. It follows the kind
            // that was found, so a rider prize that falls back to a board is marked as a board
            // unlock.
            return Reward{DataTag::Composite(riders ? Tag::RiderUnlock : Tag::BoardUnlock, *item), 1};
        }
    }
    return std::nullopt;
}

std::optional<Reward> RewardFromWeightedRewardStrategy::TryGetReward(const WeightedReward& weightedReward,
                                                                     DataTag mysteryBox) const {
    constexpr int CoinRounder = 50;
    switch (const DataTag type = weightedReward.RewardType) {
    case Tag::Coin:
        // Integer division rounds down to a multiple of 50: 149 / 50 * 50 gives 100.
        return Reward{type, GetRandomAmount(weightedReward) / CoinRounder * CoinRounder};
    case Tag::Key:
        return Reward{type, GetRandomAmount(weightedReward)};
    case Tag::RiderToken:
    case Tag::BoardToken:
        return Tokens(weightedReward, type == Tag::RiderToken);
    case Tag::RiderUnlock:
    case Tag::BoardUnlock:
        return Unlock(mysteryBox, type == Tag::RiderUnlock);
    default:
        return std::nullopt;
    }
}

std::optional<std::string> WhyBoxGrantsNothing(const MysteryBox& box) {
    constexpr int Guaranteed = 100;
    bool drawable = false;
    for (const std::span<const WeightedReward> table : {std::span(box.Rewards), std::span(box.JackpotRewards)}) {
        for (const WeightedReward& prize : table) {
            // Both tables are checked whatever the probability of the prize, so a single bad entry
            // is reported even if no draw would pick it.
            if (!gamedata::Grants::IsBoxPrize(prize.RewardType)) {
                return fmt::format("its prize {} is nothing that a box can grant", DataTags::NameOf(prize.RewardType));
            }
            if (prize.AmountMin < 0 || prize.AmountMax < prize.AmountMin) {
                return fmt::format("its prize {} is {} to {}", DataTags::NameOf(prize.RewardType), prize.AmountMin,
                                   prize.AmountMax);
            }
        }
    }
    // Only the regular prizes count here: the jackpot falls back on them when it draws nothing.
    for (const WeightedReward& prize : box.Rewards) {
        // Must agree with GetRewards, which gives entries at 100 outright, draws among those from
        // 1 to 99 and passes over the rest.
        drawable |= prize.Probability > 0 && prize.Probability <= Guaranteed;
    }
    if (!drawable) {
        return std::string("it holds no prize that a draw can pick");
    }
    return std::nullopt;
}

MysteryBoxProvider::MysteryBoxProvider(const MysteryBoxCollection& collection) {
    for (const MysteryBox& box : collection.MysteryBoxes) {
        catalogue::Add(_boxes, box);
    }
}

const MysteryBox* MysteryBoxProvider::TryGetMysteryBox(DataTag mysteryBox) const {
    return catalogue::Find(_boxes, mysteryBox);
}

std::vector<Reward> MysteryBoxRewardProvider::GetRewardsFromMysteryBox(const MysteryBox& mysteryBox) {
    if (_calculator->WonJackpot(*_randomizer, mysteryBox)) {
        // An empty jackpot is not returned, for instance when its one prize is an unlock of
        // something that the player already has. The regular prizes are then drawn instead.
        if (auto jackpot = GetRewards(mysteryBox.JackpotRewards, mysteryBox.DataTag); !jackpot.empty()) {
            return jackpot;
        }
    }
    return GetRewards(mysteryBox.Rewards, mysteryBox.DataTag);
}

std::vector<Reward> MysteryBoxRewardProvider::GetRewards(std::span<const WeightedReward> table,
                                                         DataTag mysteryBox) const {
    constexpr int Guaranteed = 100;
    std::vector<WeightedEntry<const WeightedReward*>> candidates;
    // Points into the table, which the caller must keep unchanged until the rewards are made.
    std::vector<const WeightedReward*> given;
    for (const WeightedReward& entry : table) {
        if (entry.Probability == Guaranteed) {
            given.push_back(&entry);
        } else if (entry.Probability > 0 && entry.Probability < Guaranteed) {
            candidates.push_back({static_cast<float>(entry.Probability), &entry});
        }
    }
    if (!candidates.empty()) {
        // The drawn entry goes in front of the guaranteed ones, so it is also the first to draw
        // its amount and receiver. With probabilities of 100, 30 and 10, the last two compete by
        // weight for one place and the first is given in addition.
        given.insert(given.begin(),
                     WeightedRandomNonRepeatingList<const WeightedReward*>(candidates, _randomizer).Next());
    }
    std::vector<Reward> rewards;
    for (const WeightedReward* entry : given) {
        // An entry that yields nothing is left out and not drawn again, so the result can be
        // shorter than the list of entries.
        if (const auto reward = _strategy.TryGetReward(*entry, mysteryBox)) {
            rewards.push_back(*reward);
        }
    }
    return rewards;
}

} // namespace kestrel::economy
