#pragma once

#include "gamedata/records/Rewards.h"

namespace kestrel::economy {

/// What a claim really granted, which can differ from what was asked for.
struct ClaimResult {
    Reward ClaimedReward;
    DataTag ClaimType; ///< The base currency that it was granted under; None when nothing was.

    bool operator==(const ClaimResult& other) const {
        return ClaimedReward.RewardType == other.ClaimedReward.RewardType &&
               ClaimedReward.Value == other.ClaimedReward.Value && ClaimType == other.ClaimType;
    }
};

} // namespace kestrel::economy
