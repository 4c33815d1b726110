/*
 * Nests a season pass as records: seasons hold tiers, and a tier pairs a point threshold with a
 * free and a premium reward. Each level describes its own members to the caller's callable.
 */
#pragma once

#include "gamedata/ContentNames.h"
#include "gamedata/records/Rewards.h"

namespace kestrel::gamedata {

// Both rewards of a tier use this record, each with its own id, so a claim can be stored for one
// without the other. Changing an id in the data parts the reward from claims already stored.
struct SeasonRewardGameData {
    NullableText Id; ///< Profiles store the ids of claimed rewards.
    gamedata::Reward Reward;

    void Describe(auto& field) {
        field("id", Id);
        field("reward", Reward);
    }
};

struct SeasonTierGameData {
    int RequiredPoints = 0;
    SeasonRewardGameData FreeReward;
    SeasonRewardGameData PremiumReward;

    void Describe(auto& field) {
        field("requiredPoints", RequiredPoints);
        field("freeReward", FreeReward);
        field("premiumReward", PremiumReward);
    }
};

struct SeasonGameData {
    Naming<NullableText, Names::Texts<ShownTexts::SeasonTitle>> LocalizationKey;
    // Editing this text therefore changes the season's id as well.
    NullableText StartDate; ///< The season's id derives from it.
    NullableArray<SeasonTierGameData> Tiers;

    void Describe(auto& field) {
        field("localizationKey", LocalizationKey);
        field("startDate", StartDate);
        field("tiers", Tiers);
    }
};

struct SeasonPassGameData {
    NullableArray<SeasonGameData> Seasons;

    void Describe(auto& field) { field("seasons", Seasons); }
};

} // namespace kestrel::gamedata
