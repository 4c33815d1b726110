/*
 * Holds the records for fixed rewards and for the lists from which weighted rewards are drawn, in
 * ad slots and in mystery boxes. Each `Describe` hands its members to a caller's `field` callable,
 * one call per member, so the pairing of keys and members lives here while the work done on them
 * lives in the callable. Lists are passed on whole, and their elements are left to that callable.
 */
#pragma once

#include "gamedata/DataTag.h"
#include "gamedata/records/Nullable.h"

namespace kestrel::gamedata {

/// An amount of a currency or of a currency composite.
struct Reward {
    DataTag RewardType;
    int Value = 0;

    void Describe(auto& field) {
        field("rewardType", RewardType);
        field("value", Value);
    }
};

/// A candidate of a weighted draw; the amount is drawn between the two bounds.
struct WeightedReward {
    DataTag RewardType;
    int AmountMin = 0;
    int AmountMax = 0;
    // Counts relative to the other candidates of the same list: 1 beside 3 is one draw in four.
    int Probability = 0; ///< The weight, not a percentage.

    void Describe(auto& field) {
        field("rewardType", RewardType);
        field("amountMin", AmountMin);
        field("amountMax", AmountMax);
        field("probability", Probability);
    }
};

struct AdSlot {
    NullableArray<WeightedReward> Rewards;

    void Describe(auto& field) { field("rewards", Rewards); }
};

struct DailyAdRewardData {
    NullableArray<AdSlot> AdSlots;
    int AmountOfRefreshesAllowed = 0;
    int HourOfTheDayToRefresh = 0;

    void Describe(auto& field) {
        field("adSlots", AdSlots);
        field("amountOfRefreshesAllowed", AmountOfRefreshesAllowed);
        field("hourOfTheDayToRefresh", HourOfTheDayToRefresh);
    }
};

struct MysteryBox {
    // The type is qualified because the member takes its name: inside the struct a plain `DataTag`
    // means this member.
    gamedata::DataTag DataTag;
    int JackpotPercentage = 0;
    NullableArray<WeightedReward> Rewards;
    NullableArray<WeightedReward> JackpotRewards;

    void Describe(auto& field) {
        field("dataTag", DataTag);
        field("jackpotPercentage", JackpotPercentage);
        field("rewards", Rewards);
        field("jackpotRewards", JackpotRewards);
    }
};

struct MysteryBoxCollection {
    NullableArray<MysteryBox> MysteryBoxes;

    void Describe(auto& field) { field("mysteryBoxes", MysteryBoxes); }
};

} // namespace kestrel::gamedata
