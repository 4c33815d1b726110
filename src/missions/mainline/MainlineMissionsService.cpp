/*
 * Leads the player through the mission sets, with the position kept in the profile as a set index
 * and a claimed flag. Opening a set adds its missions to the gameplay and meta services and starts
 * listeners for the meta ones. Progress and mission claims live in those services, so the state of
 * the current set is worked out from them on each question. Claiming the set pays and sets the
 * flag; unlocking then moves the index, clears the flag and adds the next missions.
 */
#include "missions/mainline/MainlineMissionsService.h"

#include "core/logging/Logs.h"
#include "gamedata/DataTags.h"
#include "gamedata/Grants.h"

#include <fmt/format.h>

namespace kestrel::missions {
namespace {

/// Copies of the family's missions that the set lists, in the set's order.
template <class T>
std::vector<MissionSnapshot> MissionsOf(const std::vector<T>& records, const IMissionsService<T>& missionsService) {
    std::vector<MissionSnapshot> missions;
    for (const T& record : records) {
        // A mission that the service does not hold is logged and left out, so the result can be
        // shorter than `records`.
        if (const auto mission = missionsService.TryGetMission(record.MissionId)) {
            missions.push_back(mission->ToSnapshot());
        } else {
            Logs::Game().Error(fmt::format("Failed to load mainline mission {}", record.MissionId.Id()));
        }
    }
    return missions;
}

} // namespace

MainlineMissionsService::MainlineMissionsService(MainlineMissionsCollaborators collaborators)
    : _c(std::move(collaborators)) {
    // Both subscriptions are made before `InitializeMissions`, so a completion raised while
    // missions are added is reported too.
    const auto onCompleted = [this](const gamedata::IMissionData& data) { OnMissionCompleted(data); };
    _onMetaCompleted = _c.MetaMissions.OnMissionCompletedEvent.Subscribe(onCompleted);
    _onGameplayCompleted = _c.GameplayMissions.OnMissionCompletedEvent.Subscribe(onCompleted);
    InitializeMissions();
}

void MainlineMissionsService::InitializeMissions() {
    // The reader of the file cannot know how many sets the game data holds; a set past the last is read as the first.
    if (CurrentSetIndex() >= SetCount() && SetCount() > 0) {
        // With 5 sets, a stored index of 7 becomes 0 and the claimed flag is cleared with it;
        // otherwise the first set would pass as claimed. With no sets at all the index is left
        // alone.
        Logs::Profile().Warning(fmt::format("Stored profile: currentMainlineMissionSetIndex {} lies past the last of "
                                            "the {} mission sets, read as 0",
                                            CurrentSetIndex(), SetCount()));
        Part().SetCurrentMainlineMissionSetIndex(0);
        Part().SetCurrentMainlineMissionSetClaimed(false);
    }
    // No mission of either kind means that no set was ever opened, so the first one is given and
    // the steps for a returning player are skipped.
    if (_c.GameplayMissions.GetMissionsCount() == 0 && _c.MetaMissions.GetMissionsCount() == 0) {
        AddMissionsFromSet(0);
        return;
    }
    // Listeners exist only in memory and must be started again in each session. Finished missions
    // need none.
    for (const auto& mission : _c.MetaMissions.GetInProgressMissions()) {
        _c.MetaMissionHandlers.TryAddHandler(mission->Data, _c.MetaMissions, DataTags::UnlockEntries::MainlineMissions);
    }
    // A set that a game-data update appended after the last one was claimed opens now; otherwise the claimed last
    // set would stay current for good.
    if (Part().IsCurrentMainlineMissionSetClaimed() && HasSetToUnlock()) {
        UnlockNextMissionSet();
        // `UnlockNextMissionSet` changes the profile only in memory, so the write is made here.
        _c.ProfileService.Write();
    }
}

void MainlineMissionsService::AddMissionsFromSet(std::uint32_t setIndex) {
    if (setIndex >= SetCount()) {
        return;
    }
    const gamedata::MainlineMissionSetData& set = _c.MissionSets[setIndex];
    for (const gamedata::GameplayMissionData& mission : set.GameplayMissions) {
        AddMission(mission, _c.GameplayMissions);
    }
    for (const gamedata::MetaMissionData& mission : set.MetaMissions) {
        AddMission(mission, _c.MetaMissions);
    }
    // Listeners start in a second pass, after both services were given the missions of the set, so
    // an early event does not arrive halfway through the adding.
    for (const gamedata::MetaMissionData& mission : set.MetaMissions) {
        _c.MetaMissionHandlers.TryAddHandler(mission, _c.MetaMissions, DataTags::UnlockEntries::MainlineMissions);
    }
}

template <class T>
void MainlineMissionsService::AddMission(const T& mission, IMissionsService<T>& missionsService) {
    // The assignment is reported only for a mission that was really added. A refusal is logged and
    // the rest of the set goes on.
    if (const std::optional<T> data = missionsService.TryAddMission(mission.MissionId)) {
        _c.Analytics.SendMissionAssignedEvent(*data);
    } else {
        Logs::Game().Warning(fmt::format("Failed to add mainline mission {}", mission.MissionId.Id()));
    }
}

std::optional<MainlineMissionSet> MainlineMissionsService::TryGetMissionSet(std::uint32_t setIndex) const {
    if (setIndex >= SetCount()) {
        return std::nullopt;
    }
    const gamedata::MainlineMissionSetData& data = _c.MissionSets[setIndex];
    MainlineMissionSet set;
    set.MissionSetRewards = data.Rewards;
    set.Index = setIndex;
    set.IsLastSet = IsLastSet(setIndex);
    set.MissionState = GetMissionSetState(setIndex);
    set.MetaMissions = MissionsOf<gamedata::MetaMissionData>(data.MetaMissions, _c.MetaMissions);
    set.GameplayMissions = MissionsOf<gamedata::GameplayMissionData>(data.GameplayMissions, _c.GameplayMissions);
    return set;
}

// With current index 2, sets 0 and 1 are `Claimed` whatever the flag says. Set 2 is `Claimed` once
// the flag is set; before that it is `Completed` when its missions are claimed, else `InProgress`.
MainlineMissionSet::State MainlineMissionsService::GetMissionSetState(std::uint32_t setIndex) const {
    if (setIndex < CurrentSetIndex() || Part().IsCurrentMainlineMissionSetClaimed()) {
        return MainlineMissionSet::State::Claimed;
    }
    return IsCurrentSetCompleted() ? MainlineMissionSet::State::Completed : MainlineMissionSet::State::InProgress;
}

// Opening a set removes no missions, so those of earlier sets are still held and count here too.
// The result stays true after the set itself is claimed, which is where it differs from
// `IsSetCompleted`.
bool MainlineMissionsService::IsCurrentSetCompleted() const {
    return _c.GameplayMissions.AreMissionsClaimed() && _c.MetaMissions.AreMissionsClaimed();
}

bool MainlineMissionsService::IsSetCompleted() const {
    return GetMissionSetState(CurrentSetIndex()) == MainlineMissionSet::State::Completed;
}

bool MainlineMissionsService::ClaimCurrentSet(const std::function<void(const std::vector<gamedata::Reward>&)>& grant) {
    // The index test protects the lookups below: with no sets, index 0 is not below a count of 0
    // and the claim ends here.
    if (!IsSetCompleted() || CurrentSetIndex() >= SetCount()) {
        return false;
    }
    // The set pays into the wallet; what the wallet cannot hold would be lost with the claim.
    const std::vector<gamedata::Reward>& rewards = _c.MissionSets[CurrentSetIndex()].Rewards;
    // The whole list is checked before anything is paid. If one of three rewards is refused, none
    // is granted, and the set stays unclaimed.
    if (const auto refused = std::ranges::find_if_not(
            rewards, [](const gamedata::Reward& reward) { return gamedata::Grants::IsWalletCount(reward.RewardType); });
        refused != rewards.end()) {
        // The log counts sets from 1, so index 0 appears as set 1.
        Logs::Game().ErrorFormat("The mission set {0} is not claimed: {1} is nothing that it can grant",
                                 CurrentSetIndex() + 1, DataTags::NameOf(refused->RewardType));
        return false;
    }
    // An empty `grant` pays nothing, but the set is still marked claimed.
    if (grant) {
        grant(_c.MissionSets[CurrentSetIndex()].Rewards);
    }
    // Payment and claimed flag both come before the single write, so the file receives them
    // together.
    ClaimCurrentSet();
    _c.ProfileService.Write();
    return true;
}

// Leaves the write to the caller.
bool MainlineMissionsService::TryUnlockNextMissionSet() {
    if (!IsCurrentSetCompleted() || !HasSetToUnlock()) {
        return false;
    }
    UnlockNextMissionSet();
    return true;
}

void MainlineMissionsService::UnlockNextMissionSet() {
    // The zero test keeps the unsigned subtraction from wrapping. With 3 sets the index goes from
    // 0 to 1 and from 1 to 2, then stays at 2.
    const std::uint32_t last = SetCount() == 0 ? 0 : SetCount() - 1;
    const std::uint32_t next = CurrentSetIndex() >= last ? last : CurrentSetIndex() + 1;
    // The index moves before the missions are added, because `OnMissionCompleted` reads it to find
    // the set that it reports.
    Part().SetCurrentMainlineMissionSetIndex(next);
    Part().SetCurrentMainlineMissionSetClaimed(false);
    AddMissionsFromSet(next);
}

bool MainlineMissionsService::IsUnlocked() const {
    return economy::UnlocksCollectionHelper::IsUnlocked(_c.Unlocks, DataTags::UnlockEntries::MainlineMissions,
                                                        _c.ProfileService.PlayerProfile());
}

bool MainlineMissionsService::IsAnyMissionCompleteAndNotClaimed() const {
    return _c.MetaMissions.IsAnyMissionCompletedAndNotClaimed() ||
           _c.GameplayMissions.IsAnyMissionCompletedAndNotClaimed();
}

bool MainlineMissionsService::HasPendingUpdate() const {
    return IsUnlocked() && (IsSetCompleted() || IsAnyMissionCompleteAndNotClaimed());
}

// The clearing must come before `AddMissionsFromSet`; done afterwards, it would drop the missions
// and listeners of the first set just given.
void MainlineMissionsService::Reset() {
    _c.GameplayMissions.ClearMissions();
    _c.MetaMissions.ClearMissions();
    _c.MetaMissionHandlers.ClearHandlers();
    _c.Storage.Clear();
    Part().SetCurrentMainlineMissionSetIndex(0);
    Part().SetCurrentMainlineMissionSetClaimed(false);
    AddMissionsFromSet(0);
}

// Serves both kinds of mission. It sends the progress of the current set, gameplay first and then
// meta, or an empty list when the index fits no set.
void MainlineMissionsService::OnMissionCompleted(const gamedata::IMissionData& missionData) {
    MissionsProgression progression;
    if (const std::optional<MainlineMissionSet> set = TryGetMissionSet(CurrentSetIndex())) {
        progression = GetProgression(set->GameplayMissions);
        const MissionsProgression meta = GetProgression(set->MetaMissions);
        progression.insert(progression.end(), meta.begin(), meta.end());
    }
    // Looks at completed, not claimed, missions, so it is already true when the last mission is
    // finished and its reward still waits.
    const bool setComplete = _c.MetaMissions.AreMissionsCompleted() && _c.GameplayMissions.AreMissionsCompleted();
    _c.Analytics.SendMissionCompletedEvent(missionData, progression, setComplete);
}

} // namespace kestrel::missions
