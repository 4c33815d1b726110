/*
 * Gives the game's features access to their sections of the stored profile. Most setters go
 * through Change(), which marks the section for saving, while getters read _record directly.
 * Present() supplies a container where the stored one is absent, so missions can be read and
 * edited without a check; trials test for absence themselves. The consent and analytics parts hand
 * out a reference to the stored data instead of having setters.
 */
#pragma once
// Plain stores for one feature each. The season pass, the consent and the analytics flags never cause a write by
// themselves: their users write the profile, or leave it to the next change.

#include "profile/parts/ProfilePart.h"

namespace kestrel::profile {

// Holds the daily missions and the mainline set side by side, each keyed by mission id, with the
// reset times and flags that belong to them.
class PlayerMissionsProfile : public ProfilePart<MissionsProfile> {
public:
    using ProfilePart::ProfilePart;
    using Missions = OrderedMap<DataTag, MissionProgress>;

    // The mission's own id is the key, so setting a mission again replaces its earlier progress.
    void SetDailyMission(const MissionProgress& progress) { Present(Change().DailyMissions)[progress.Id] = progress; }
    void RemoveDailyMission(DataTag missionId) { Present(Change().DailyMissions).erase(missionId); }
    // Leaves an empty map, not an absent one. The history and the reset times stay as they are.
    void ClearDailyMissions() { Change().DailyMissions.emplace(); }
    // Returns a copy; progress changed in it is stored only through SetDailyMission.
    [[nodiscard]] Missions GetDailyMissions() const { return Present(_record.DailyMissions); }
    void SetDailyMissionsHistory(std::vector<DataTag> history) { Change().DailyMissionHistory = std::move(history); }
    [[nodiscard]] std::vector<DataTag> GetDailyMissionsHistory() const { return Present(_record.DailyMissionHistory); }

    void SetDailyMissionsResetDateTime(DateTime time) { Change().DailyMissionNextResetDateTime = time; }
    [[nodiscard]] DateTime GetDailyMissionsNextResetDateTime() const { return _record.DailyMissionNextResetDateTime; }
    // True while the coming reset is the one last marked as seen. With the next reset on day 5 and
    // day 5 marked, day 4 gives true and day 6 gives false. Moving the reset to day 6 gives false
    // until SetDailyMissionsResetSeen is called again.
    [[nodiscard]] bool WasDailyMissionsResetSeen(DateTime now) const {
        return now <= _record.DailyMissionNextResetDateTime &&
               _record.DailyMissionNextResetDateTime == _record.DailyMissionLastResetSeen;
    }
    void SetDailyMissionsResetSeen() {
        // Without this test each repeated call would mark the profile as changed and cause a
        // needless write.
        if (_record.DailyMissionLastResetSeen != _record.DailyMissionNextResetDateTime) {
            Change().DailyMissionLastResetSeen = _record.DailyMissionNextResetDateTime;
        }
    }
    [[nodiscard]] std::int64_t GetDailyMissionsLastResetTimestamp() const {
        return _record.DailyMissionLastResetTimeStamp;
    }
    void SetDailyMissionsLastResetTimeStamp(std::int64_t seconds) { Change().DailyMissionLastResetTimeStamp = seconds; }

    void SetMainlineMission(const MissionProgress& progress) {
        Present(Change().MainlineMissions)[progress.Id] = progress;
    }
    void RemoveMainlineMission(DataTag missionId) { Present(Change().MainlineMissions).erase(missionId); }
    // Touches only the missions: the set index and the claimed flag keep their values and have
    // their own setters.
    void ClearMainlineMission() { Change().MainlineMissions.emplace(); }
    [[nodiscard]] Missions GetMainlineMissions() const { return Present(_record.MainlineMissions); }
    [[nodiscard]] std::uint32_t GetCurrentMainlineMissionSetIndex() const {
        return _record.CurrentMainlineMissionSetIndex;
    }
    void SetCurrentMainlineMissionSetIndex(std::uint32_t value) { Change().CurrentMainlineMissionSetIndex = value; }
    [[nodiscard]] bool IsCurrentMainlineMissionSetClaimed() const { return _record.IsCurrentMainlineMissionSetClaimed; }
    void SetCurrentMainlineMissionSetClaimed(bool flag) { Change().IsCurrentMainlineMissionSetClaimed = flag; }

    [[nodiscard]] int GetAdditionalUnlockedMissionSlots() const { return _record.AdditionalUnlockedMissionSlots; }
    void SetAdditionalUnlockedMissionSlots(int value) { Change().AdditionalUnlockedMissionSlots = value; }
    [[nodiscard]] bool HasRefreshedDailyMissionsWithAd() const { return _record.HasRefreshedDailyMissionsWithAd; }
    void SetHasRefreshedDailyMissionsWithAd(bool flag) { Change().HasRefreshedDailyMissionsWithAd = flag; }
};

// Stores trials by id. Reads give copies, so a changed trial has to be handed back through
// SetTrial.
class PlayerTrialsProfile : public ProfilePart<TrialsProfile> {
public:
    using ProfilePart::ProfilePart;

    [[nodiscard]] std::vector<TrialData> GetTrials() const {
        std::vector<TrialData> trials;
        // Reading leaves an absent map absent, so that the stored profile does not change by being read.
        if (_record.Trials) {
            for (const auto& [id, trial] : *_record.Trials) {
                trials.push_back(trial);
            }
        }
        return trials;
    }
    // Gives nullopt both when no trial was ever stored and when this id is unknown.
    [[nodiscard]] std::optional<TrialData> TryGetTrial(std::string_view id) const {
        const TrialData* trial = _record.Trials ? _record.Trials->Find(id) : nullptr;
        return trial ? std::optional(*trial) : std::nullopt;
    }
    // Trials without an Id share one fallback key, so a later one replaces an earlier one.
    void SetTrial(const TrialData& trial) { Present(Change().Trials)[trial.Id.value_or("")] = trial; }
    /// Saved with the next write that something else causes.
    void RemoveTrial(std::string_view trialId) {
        if (_record.Trials) {
            _record.Trials->erase(trialId);
        }
    }
    void Clear() {
        // With no map there is nothing to clear, and skipping Change() keeps the profile unmarked.
        if (_record.Trials) {
            Change().Trials->clear();
        }
    }
    [[nodiscard]] int GetProgress(std::string_view id) const { return Read(id).Progress; }
    // An unknown trial and a known one without tickets both give an empty list, so callers cannot
    // tell them apart here.
    [[nodiscard]] std::vector<Count> GetTickets(std::string_view id) const {
        return Read(id).Tickets.value_or(std::vector<Count>());
    }
    [[nodiscard]] std::vector<Count> GetTicketsUsed(std::string_view id) const {
        return Read(id).TicketsUsed.value_or(std::vector<Count>());
    }
    [[nodiscard]] DateTime GetIntroductionTrialStartDate() const { return _record.IntroductionTrialStartDate; }
    void SetIntroductionTrialStartDate(DateTime startDate) { Change().IntroductionTrialStartDate = startDate; }

private:
    // An unknown id reads as a default TrialData, which lets the getters above do without a check.
    [[nodiscard]] TrialData Read(std::string_view id) const { return TryGetTrial(id).value_or(TrialData()); }
};

class PlayerDailyAdRewardsProfile : public ProfilePart<DailyAdRewardsProfile> {
public:
    using ProfilePart::ProfilePart;

    // Refers to the stored list itself, so it shows what a later SetProfileValues puts there; copy
    // it to keep the old rewards.
    [[nodiscard]] const MaybeList<DailyAdReward>& GetRewards() const { return _record.DailyAdRewards; }
    [[nodiscard]] int GetDailyRefreshAmount() const { return _record.DailyAdRewardsRefreshAmount; }
    [[nodiscard]] bool HasSeenDailyAdRewards() const { return _record.HasSeenDailyAdRewards; }
    void SetProfileValues(std::vector<DailyAdReward> rewards, int refreshAmount) {
        // This one Change() covers the amount set on the next line as well. HasSeenDailyAdRewards
        // is not reset here.
        Change().DailyAdRewards = std::move(rewards);
        _record.DailyAdRewardsRefreshAmount = refreshAmount;
    }
    void SetHasSeenDailyAdRewards(bool hasSeen) { Change().HasSeenDailyAdRewards = hasSeen; }
};

class PlayerSeasonPassProfile : public ProfilePart<SeasonPassProfile> {
public:
    using ProfilePart::ProfilePart;
    // Replaces the whole record, so a caller that wants to alter one field must pass the others
    // along with it.
    void SetSeasonPassProfile(SeasonPassProfile season) { Change() = std::move(season); }
};

class PlayerConsentProfile : public ProfilePart<ConsentProfile> {
public:
    using ProfilePart::ProfilePart;
    // An edit through this reference bypasses Change(), so it does not mark the profile; the
    // caller has to see to the write.
    [[nodiscard]] ConsentData& Consent() const { return _record.Consent; }
};

class PlayerAnalyticsProfile : public ProfilePart<AnalyticsProfile> {
public:
    using ProfilePart::ProfilePart;
    // As with Consent(), edits through the reference leave the profile unmarked.
    [[nodiscard]] AnalyticsData& Analytics() const { return _record.Analytics; }
};

} // namespace kestrel::profile
