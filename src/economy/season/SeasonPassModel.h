/*
 * Holds one season as plain values: tiers with a premium and a free reward, the player's place
 * among them, and the total points. Screens read the derived answers, while ToProfile turns the
 * model back into the record that is stored. Only the id, the total, the pass and the claimed ids
 * survive that step, so the place among the tiers has to be worked out again on loading.
 */
#pragma once

#include "gamedata/records/Rewards.h"
#include "profile/record/Profile.h"

namespace kestrel::economy {

enum class SeasonRewardState { Locked, Available, Claimed };
enum class SeasonTierState { Locked, Unlocked, Current };
enum class SeasonTierRewardType { Premium, Free };

struct SeasonRewardModel {
    gamedata::Reward Reward;
    std::string Id;
    // Value-initialised to the first enumerator, so a reward is Locked until told otherwise.
    SeasonRewardState State{};

    [[nodiscard]] DataTag Type() const { return Reward.RewardType; }
    [[nodiscard]] int Value() const { return Reward.Value; }
    [[nodiscard]] bool IsClaimed() const { return State == SeasonRewardState::Claimed; }
};

struct SeasonTierModel {
    SeasonRewardModel PremiumReward;
    SeasonRewardModel FreeReward;

    [[nodiscard]] const SeasonRewardModel& GetReward(SeasonTierRewardType type) const {
        return type == SeasonTierRewardType::Premium ? PremiumReward : FreeReward;
    }
    [[nodiscard]] bool HasRewardBeenClaimed(SeasonTierRewardType type) const { return GetReward(type).IsClaimed(); }
    // Changes this model alone; the claim reaches the profile once the record from ToProfile is
    // stored.
    void SetRewardAsClaimed(SeasonTierRewardType type) {
        (type == SeasonTierRewardType::Premium ? PremiumReward : FreeReward).State = SeasonRewardState::Claimed;
    }
};

/// The stored season as the screens show it. Change the points or claim a reward, then hand it to the service.
struct SeasonPassModel {
    struct TopTierRewards {
        DataTag FreeRewardDataTag;    ///< The rider.
        DataTag PremiumRewardDataTag; ///< The board.
    };

    std::string Id;
    std::string Title; ///< A key of the string table.
    // The start of the season listed next, or the maximum date when there is none to go by.
    DateTime EndDate;
    std::vector<SeasonTierModel> Tiers;
    // Counts from zero. It is -1 when the service builds a season that has no tiers.
    int CurrentTierIndex = 0;
    int TierRelativePoints = 0;
    int NextTierRequiredPoints = 0;
    bool HasPremiumPass = false;
    // The total over the whole season. It is the value that gets stored, so a change to
    // TierRelativePoints alone is lost.
    int AccumulatedPoints = 0;

    [[nodiscard]] static SeasonPassModel DefaultValues() { return {"default", "Default", DateTime::MaxValue()}; }

    // With 10 tiers this holds at index 9. The default model has no tiers and index 0, so it does
    // not count as maximized.
    [[nodiscard]] bool IsMaximized() const { return std::ssize(Tiers) == CurrentTierIndex + 1; }
    [[nodiscard]] float NormalizedProgress() const;
    [[nodiscard]] std::string ProgressAsString() const;
    [[nodiscard]] std::string GetNextTierLabel() const;
    [[nodiscard]] SeasonTierState GetTierState(int index) const;
    /// The first tier with something to claim, or else the current one.
    [[nodiscard]] int GetFocusTierIndex() const;
    [[nodiscard]] bool HasAvailableReward() const;
    [[nodiscard]] std::optional<TopTierRewards> TryGetTopTierRewardsDataTags() const;
    [[nodiscard]] std::vector<std::string> GetClaimedRewardsAsList() const;
    [[nodiscard]] profile::SeasonPassProfile ToProfile() const {
        return {Id, AccumulatedPoints, HasPremiumPass, GetClaimedRewardsAsList()};
    }

private:
    [[nodiscard]] std::optional<int> FirstTierToClaim() const;
};

} // namespace kestrel::economy
