#pragma once

#include "gamedata/DataTag.h"
#include "gamedata/records/Nullable.h"

#include <boost/describe/enum.hpp>

namespace kestrel::gamedata {

/// How a rider or a board is won.
enum class UnlockType { XPReward, MysteryBox, AdsBox, SeasonPass };
BOOST_DESCRIBE_ENUM(UnlockType, XPReward, MysteryBox, AdsBox, SeasonPass)

/// One level of a rider or a board. Its costs are the price of the level after it.
struct UpgradeStep {
    int Level = 0;
    int CoinCost = 0;
    int TokenCost = 0;
    float Multiplier = 0;
    int XPBonus = 0;

    void Describe(auto& field) {
        field("level", Level);
        field("coinCost", CoinCost);
        field("tokenCost", TokenCost);
        field("multiplier", Multiplier);
        field("xpBonus", XPBonus);
    }
};

} // namespace kestrel::gamedata
