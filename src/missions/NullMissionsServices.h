#pragma once
// What is bound while a missions programme is switched off: no missions, nothing to claim, nothing new.

#include "missions/daily/IDailyMissionsService.h"
#include "missions/mainline/IMainlineMissionsService.h"

namespace kestrel::missions {

// Taking the interface as `Base` lets one class serve both the gameplay and the meta family. The
// completion event inherited from it can be subscribed to, but nothing here raises it.
template <class Base>
class NullMissionsService : public Base {
public:
    using typename Base::MissionRef;
    void SetMissionProgress(DataTag, int, bool) override {}
    void AddMissionProgress(DataTag, int, bool) override {}
    std::optional<MissionSnapshot> TryClaimMission(DataTag) override { return std::nullopt; }
    // The grant is not called, so nothing is paid.
    std::optional<MissionSnapshot> TryClaimMission(DataTag, const MissionGrant&) override { return std::nullopt; }
    // Null is also what a real family gives for an inactive id, so callers need no special case.
    MissionRef TryGetMission(DataTag) const override { return nullptr; }
    // `typename` is required because `DataType` depends on the template parameter.
    std::optional<typename Base::DataType> TryAddMission(DataTag) override { return std::nullopt; }
    void RemoveMission(DataTag) override {}
    int GetMissionsCount() const override { return 0; }
    std::vector<MissionRef> GetMissions() const override { return {}; }
    std::vector<MissionRef> GetInProgressMissions() const override { return {}; }
    void ClearMissions() override {}
    bool IsAnyMissionCompletedAndNotClaimed() const override { return false; }
    // True for both this and completion, as `all_of` gives for an empty family in
    // `MissionsService`. A caller must not read it as missions having been done.
    bool AreMissionsClaimed() const override { return true; }
    bool AreMissionsCompleted() const override { return true; }
    MissionsProgression GetMissionsProgression() const override { return {}; }
};

class NullDailyMissionsService final : public IDailyMissionsService {
public:
    int ResetCount() const override { return 0; }
    IGameplayMissionsService& GameplayMissionsService() override { return _gameplay; }
    IMetaMissionsService& MetaMissionsService() override { return _meta; }
    bool IsOnline() const override { return false; }
    std::optional<DateTime> ServerTime() const override { return std::nullopt; }
    // The earliest date, so a comparison with the present finds it already past;
    // `TryResetMissions` still returns false.
    DateTime NextResetTime() const override { return DateTime::MinValue(); }
    bool TryResetMissions() override { return false; }
    void ResetMissions(bool) override {}
    std::vector<MissionSnapshot> GetMissions() const override { return {}; }
    void SetHasRefreshedDailyMissionsWithAd(bool) override {}
    bool HasRefreshedDailyMissionsWithAd() const override { return false; }
    std::vector<gamedata::MissionSlotUnlock> GetAllMissionSlotUnlocks() const override { return {}; }
    int MissionSlotCount() const override { return 0; }
    int BaseMissionSlotAmount() const override { return 0; }
    bool IsUnlocked() const override { return false; }
    bool IsNewMissionSlotAvailable() const override { return false; }
    // An empty optional, not an empty list: no slot was unlocked.
    std::optional<std::vector<MissionSnapshot>> TryUnlockMissionSlot() override { return std::nullopt; }
    bool ClaimMission(DataTag) override { return false; }
    // False without calling the grant, matching the families' empty claim result.
    bool ClaimMission(DataTag, const MissionGrant&) override { return false; }
    bool HasPendingUpdate() const override { return false; }
    bool IsAnyMissionCompleteAndNotClaimed() const override { return false; }
    bool HasMissionsResetWithoutBeingSeen() const override { return false; }
    bool CanRefreshMissionsWithAds() const override { return false; }

private:
    // Members rather than temporaries, because the accessors return references; these stay valid
    // as long as this service lives.
    NullMissionsService<IGameplayMissionsService> _gameplay;
    NullMissionsService<IMetaMissionsService> _meta;
};

class NullMainlineMissionsService final : public IMainlineMissionsService {
public:
    IGameplayMissionsService& GameplayMissionsService() override { return _gameplay; }
    IMetaMissionsService& MetaMissionsService() override { return _meta; }
    // Empty even for the index that `CurrentSetIndex` returns, so callers have to test the result
    // for index 0 too.
    std::optional<MainlineMissionSet> TryGetMissionSet(std::uint32_t) const override { return std::nullopt; }
    // A state has to be returned although no set exists; `InProgress` agrees with the completion
    // queries below, which return false.
    MainlineMissionSet::State GetMissionSetState(std::uint32_t) const override {
        return MainlineMissionSet::State::InProgress;
    }
    std::uint32_t CurrentSetIndex() const override { return 0; }
    // True for each index, so a caller that asks before moving on finds no next set, in line with
    // `HasSetToUnlock`.
    bool IsLastSet(std::uint32_t) const override { return true; }
    // False here although the two families report their missions as completed: the set queries do
    // not derive from them.
    bool IsCurrentSetCompleted() const override { return false; }
    bool IsSetCompleted() const override { return false; }
    bool HasSetToUnlock() const override { return false; }
    void ClaimCurrentSet() override {}
    // The callback is dropped uncalled, and false tells the caller that no rewards were handed
    // over.
    bool ClaimCurrentSet(const std::function<void(const std::vector<gamedata::Reward>&)>&) override { return false; }
    bool TryUnlockNextMissionSet() override { return false; }
    void UnlockNextMissionSet() override {}
    bool IsUnlocked() const override { return false; }
    bool IsAnyMissionCompleteAndNotClaimed() const override { return false; }
    bool HasPendingUpdate() const override { return false; }
    void Reset() override {}

private:
    NullMissionsService<IGameplayMissionsService> _gameplay;
    NullMissionsService<IMetaMissionsService> _meta;
};

} // namespace kestrel::missions
