#pragma once
// The nested records of the stored profile. Their keys, odd ones included, are the file format.

#include "engine/base/Count.h"
#include "engine/json/DateTimeJson.h"
#include "gamedata/DataTag.h"

namespace kestrel::profile {

/// The file tells an absent collection (null) from an empty one.
template <class T>
using MaybeList = std::optional<std::vector<T>>;
template <class Key, class T>
using MaybeMap = std::optional<OrderedMap<Key, T>>;
/// A list in which a stored entry may itself be null.
template <class T>
using EntryList = MaybeList<std::optional<T>>;

struct CurrencyPair {
    gamedata::DataTag DataTag;
    engine::Count Count = 0;

    void Describe(auto& field) {
        field("dataTag", DataTag);
        field("count", Count);
    }
};

/// The snapshot of a run that has not been credited yet.
struct CoreRunData {
    float Time = 0; ///< Seconds; there is a snapshot only when this is above 0.
    Count Score = 0;
    Count Coins = 0;
    Count Keys = 0;
    Count XP = 0;
    Count Level = 0;

    void Describe(auto& field) {
        field("time", Time);
        field("score", Score);
        field("coins", Coins);
        field("keys", Keys);
        field("xp", XP);
        field("level", Level);
    }
};

struct TimerData {
    int Identifier = 0;
    std::int64_t ServerTimeAsTicks = 0;
    std::int64_t CooldownAsTicks = 0;

    void Describe(auto& field) {
        field("identifier", Identifier);
        field("serverTimerAsTicks", ServerTimeAsTicks);
        field("cooldownAsTicks", CooldownAsTicks);
    }
};

struct RiderLadderClaimed {
    DataTag Id;
    MaybeList<std::string> LadderClaimedRewards;

    void Describe(auto& field) {
        field("id", Id);
        field("ladderClaimedRewards", LadderClaimedRewards);
    }
};

struct RiderProfile {
    DataTag Id;
    Count Level = 0;
    bool IsUnlocked = false;
    bool WasSeen = false;
    Count Highscore = 0;

    void Describe(auto& field) {
        field("id", Id);
        field("level", Level);
        field("isUnlocked", IsUnlocked);
        field("wasSeen", WasSeen);
        field("highScore", Highscore);
    }
};

struct BoardProfile {
    DataTag Id;
    Count Level = 0;
    bool IsUnlocked = false;
    bool WasSeen = false;

    void Describe(auto& field) {
        field("id", Id);
        field("level", Level);
        field("isUnlocked", IsUnlocked);
        field("wasSeen", WasSeen);
    }
};

struct DistrictProfile {
    DataTag Id;
    bool IsUnlocked = false;
    bool WasSeen = false;

    void Describe(auto& field) {
        field("id", Id);
        field("isUnlocked", IsUnlocked);
        field("wasSeen", WasSeen);
    }
};

/// For a star, `WasSeen` means that the player has acquired it.
using SecretStarProfile = DistrictProfile;

struct MissionProgress {
    DataTag Id;
    Count Progress = 0;
    bool IsComplete = false;
    bool IsClaimed = false;

    void Describe(auto& field) {
        field("id", Id);
        field("progress", Progress);
        field("isComplete", IsComplete);
        field("isClaimed", IsClaimed);
    }
};

/// The three arrays hold one element for each rider of the trial, in the trial's order.
struct TrialData {
    std::optional<std::string> Id;
    DataTag TypeTag;
    Count Progress = 0;
    MaybeList<Count> Tickets;
    MaybeList<Count> TicketsUsed;
    MaybeList<bool> WatchedAds;
    MaybeList<std::string> RewardsClaimed;
    bool WasSeen = false;
    KESTREL_FIELDS(Id, TypeTag, Progress, Tickets, TicketsUsed, WatchedAds, RewardsClaimed, WasSeen)
};

struct DailyAdReward {
    DataTag RewardType;
    Count RewardValue = 0;
    bool Claimed = false;
    KESTREL_FIELDS(RewardType, RewardValue, Claimed)
};

/// The state of a request to delete the player's personal data. The zero value is `Queued`, not `None`.
enum class DataProcessingJobState { None = -1, Queued, Done };
BOOST_DESCRIBE_ENUM(DataProcessingJobState, None, Queued, Done)

struct ConsentData {
    DataProcessingJobState DataProcessingState{};

    void Describe(auto& field) { field("dataProcessingState", DataProcessingState); }
};

/// Milestones that are reported once.
struct AnalyticsData {
    bool HomeScreenSeen = false;
    bool AnyRewardClaimed = false;
    bool RiderDetailsSeen = false;
    bool AnyRiderUpgraded = false;

    void Describe(auto& field) {
        field("homeScreenShownOnce", HomeScreenSeen);
        field("anyRewardClaimed", AnyRewardClaimed);
        field("riderDetailsSeen", RiderDetailsSeen);
        field("anyRiderUpgraded", AnyRiderUpgraded);
    }
};

} // namespace kestrel::profile
