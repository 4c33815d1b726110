/*
 * Defines the whole stored record as one object built from a plain struct for each area. Profile
 * inherits most of the areas, so a ProfilePart can hold a reference to just its own base while all
 * parts work on the same object. Describe then lists the fields flat, under their keys in the
 * file. As the bases share one scope there, two areas must not use the same field name, or
 * Describe becomes ambiguous.
 */
#pragma once

#include "profile/record/ProfileEntries.h"

namespace kestrel::profile {

// Counts here are raised to 0 by MendImpossibleAmounts when a stored one is negative. The nested
// lists get no such check.
struct ProgressionProfile {
    Count TutorialStep = 0;
    Count XP = 0;    ///< Towards the next level.
    Count Level = 0; ///< From 0; the player sees one more.
    Count Runs = 0;
    Count TrialRuns = 0;
    Count BouncedTimes = 0;
    Count BoardActivatedTimes = 0;
    Count StompedTimes = 0;
    DataTag Character;
    // PlayerProgressionProfile adds the 1 on reading and takes it off on writing: a stored 0 reads
    // as 1, and setting 5 stores 4.
    Count GlobalRunBonus = 0; ///< The bonus less 1.
    EntryList<SecretStarProfile> SecretStarProfiles;
    EntryList<RiderLadderClaimed> RiderLaddersClaimed;
    MaybeList<std::string> PlayerLadderClaimed;
    // A nested record, so the check of single counts passes over it; ImpossibleInSnapshot judges
    // it as a whole.
    CoreRunData IncompleteRun;
    MaybeList<DataTag> UnlocksSeen;
};

struct TimersProfile {
    // The key repeats the Identifier inside the entry, and RegisterTimer relies on it to keep one
    // timer for each identifier.
    MaybeMap<int, TimerData> Timers;
};

struct ShopProfile {
    bool HasPurchasedStarterPack = false;
    // Should hold one entry for each currency, since lookups stop at the first.
    // MendImpossibleAmounts merges repeats that a file brings in.
    MaybeList<CurrencyPair> Wallet;
    // Purchases by item identifier. The same number names the item's timer, and the count is
    // dropped when a price is asked for and that timer is gone.
    MaybeMap<int, Count> IncrementalPurchases;
};

struct RidersProfile {
    // An entry can be null, so test it before use, as FindEntry does. When an id occurs twice, the
    // first entry wins.
    EntryList<RiderProfile> RiderProfiles;
};

struct DistrictsProfile {
    EntryList<DistrictProfile> DistrictProfiles;
    DataTag District;
    DataTag DistrictRecentUnlock;
    DataTag Scheduler;
};

// Only AdditionalUnlockedMissionSlots is a Count at the top of the record, so the check for
// negative counts passes over the reset timestamp and the set index.
struct MissionsProfile {
    MaybeMap<DataTag, MissionProgress> DailyMissions;
    MaybeList<DataTag> DailyMissionHistory;
    DateTime DailyMissionNextResetDateTime;
    DateTime DailyMissionLastResetSeen;
    std::int64_t DailyMissionLastResetTimeStamp = 0; ///< Unix seconds.
    MaybeMap<DataTag, MissionProgress> MainlineMissions;
    std::uint32_t CurrentMainlineMissionSetIndex = 0;
    Count AdditionalUnlockedMissionSlots = 0;
    bool IsCurrentMainlineMissionSetClaimed = false;
    bool HasRefreshedDailyMissionsWithAd = false;
};

struct ConsentProfile {
    ConsentData Consent;
};

struct AnalyticsProfile {
    AnalyticsData Analytics;
};

// The choice and the list are separate: a new player has the default board in the list while
// SelectedBoard names nothing.
struct BoardsProfile {
    DataTag SelectedBoard;
    EntryList<BoardProfile> BoardProfiles;
};

struct TrialsProfile {
    MaybeMap<std::string, TrialData> Trials;
    DateTime IntroductionTrialStartDate;
};

struct DailyAdRewardsProfile {
    Count DailyAdRewardsRefreshAmount = 0;
    MaybeList<DailyAdReward> DailyAdRewards;
    bool HasSeenDailyAdRewards = false;
};

// A member of Profile rather than a base, so that general names such as Id and Points stay out of
// the scope that the areas share.
struct SeasonPassProfile {
    std::optional<std::string> Id;
    Count Points = 0;
    bool HasPremiumPass = false;
    MaybeList<std::string> ClaimedRewards;
};

/// Everything that the game stores about the player, made of one record for each area. The game works on it through
/// PlayerProfile. A key that the file lacks reads as zero, not as a new player's value.
struct Profile : ProgressionProfile,
                 TimersProfile,
                 ShopProfile,
                 RidersProfile,
                 DistrictsProfile,
                 MissionsProfile,
                 ConsentProfile,
                 AnalyticsProfile,
                 BoardsProfile,
                 TrialsProfile,
                 DailyAdRewardsProfile {
    SeasonPassProfile SeasonPass;
    MaybeMap<DataTag, std::vector<std::string>> TrialLadderClaimed; ///< Nothing sets it.

    /// The record of a new player.
    [[nodiscard]] static Profile Empty();

    /// The stored document. Throws as KestrelJson does.
    [[nodiscard]] static Profile FromText(std::string_view text);
    /// The stored document, where a field that cannot be read reads as its default and gets a line in `mended`.
    /// Throws as KestrelJson does only when the document as a whole cannot be read.
    [[nodiscard]] static Profile FromStoredText(std::string_view text, std::vector<std::string>& mended,
                                                std::string source = "Stored profile");
    [[nodiscard]] std::string ToText() const;

    // Ties each field to its key in the file. MendImpossibleAmounts walks the same list, so a
    // Count added here is also checked for negative values, while a field left out is neither
    // stored nor checked. The visitor gets the fields by reference and may change them. Changing a
    // key loses the value in files already stored, as a missing key reads as zero.
    void Describe(auto& field) {
        field("runs", Runs);
        field("trialRuns", TrialRuns);
        field("character", Character);
        field("district", District);
        field("districtRecentUnlock", DistrictRecentUnlock);
        field("scheduler", Scheduler);
        field("tutorialStep", TutorialStep);
        field("stompedTimes", StompedTimes);
        field("bouncedTimes", BouncedTimes);
        field("boardActivatedTimes", BoardActivatedTimes);
        field("riderLaddersClaimed", RiderLaddersClaimed);
        field("playerLadderClaimed", PlayerLadderClaimed);
        field("trialLadderClaimed", TrialLadderClaimed);
        field("unlocksSeen", UnlocksSeen);
        field("riderProfiles", RiderProfiles);
        field("boardProfiles", BoardProfiles);
        field("districtProfiles", DistrictProfiles);
        field("secretStarProfiles", SecretStarProfiles);
        field("timers", Timers);
        field("incrementalPurchases", IncrementalPurchases);
        field("consent", Consent);
        field("wallet", Wallet);
        field("analytics", Analytics);
        field("hasPurchasedStarterPack", HasPurchasedStarterPack);
        field("level", Level);
        field("xp", XP);
        // The key differs from the field's name, and the value under it is the bonus less 1.
        field("globalScoreRunMultiplier", GlobalRunBonus);
        field("additionalMissionSlotsAmount", AdditionalUnlockedMissionSlots);
        field("dailyMissions", DailyMissions);
        field("dailyMissionHistory", DailyMissionHistory);
        // Key and field disagree, one saying last and the other next. The key has to stay as it is
        // for stored files to be read.
        field("dailyMissionLastReset", DailyMissionNextResetDateTime);
        field("dailyMissionLastResetSeen", DailyMissionLastResetSeen);
        field("dailyMissionResetTimeStamp", DailyMissionLastResetTimeStamp);
        field("mainlineMissions", MainlineMissions);
        field("currentMainlineMissionSetIndex", CurrentMainlineMissionSetIndex);
        field("isCurrentMainlineMissionSetClaimed", IsCurrentMainlineMissionSetClaimed);
        field("selectedBoard", SelectedBoard);
        field("hasRefreshedDailyMissionsWithAd", HasRefreshedDailyMissionsWithAd);
        field("trials", Trials);
        field("introductionTrialStartDate", IntroductionTrialStartDate);
        field("dailyAdRewards", DailyAdRewards);
        field("dailyAdRewardsRefreshAmount", DailyAdRewardsRefreshAmount);
        field("hasSeenDailyAdRewards", HasSeenDailyAdRewards);
        // The season pass is written flat, with a prefix on each key, and not as a nested object
        // like the incomplete run.
        field("seasonPassId", SeasonPass.Id);
        field("seasonPassPoints", SeasonPass.Points);
        field("seasonPassPurchased", SeasonPass.HasPremiumPass);
        field("seasonPassClaimedRewards", SeasonPass.ClaimedRewards);
        field("incompleteRun", IncompleteRun);
    }
};

/// What the parts answer while the record names nothing.
struct ProfileDefaults {
    static const DataTag Rider, Board, District, Scheduler;
};

} // namespace kestrel::profile
