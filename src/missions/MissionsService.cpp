/*
 * Keeps a family of active missions in memory and mirrors its changes to the progression storage.
 * Progress from both setters runs through `Store`, which caps it, raises the completion event and
 * saves the record; claiming is a separate step open only to complete missions. The constructors
 * of the two concrete services refill the family from the profile, so stored progress is in place
 * before the first call. Missions are held by shared pointers, so references handed out earlier
 * follow later changes.
 */
#include "missions/MissionsService.h"

#include "core/logging/Logs.h"
#include "gamedata/DataTags.h"
#include "gamedata/Grants.h"

namespace kestrel::missions {

template <class T, class Interface>
void MissionsService<T, Interface>::SetMissionProgress(DataTag missionId, int progress, bool write) {
    if (std::shared_ptr<Mission<T>>* mission = _missions.Find(missionId)) {
        Store(**mission, progress, write);
    }
}

// The sum goes through `SaturatingSum` because a plain int addition could overflow for a huge
// `progress`; `Store` then caps the result at the mission's amount.
template <class T, class Interface>
void MissionsService<T, Interface>::AddMissionProgress(DataTag missionId, int progress, bool write) {
    if (std::shared_ptr<Mission<T>>* mission = _missions.Find(missionId)) {
        Store(**mission, SaturatingSum((*mission)->Progress.Progress, progress), write);
    }
}

// The early return freezes a finished mission, which is also what keeps the completion event from
// being raised twice for it.
template <class T, class Interface>
void MissionsService<T, Interface>::Store(Mission<T>& mission, int progress, bool write) {
    if (mission.Progress.IsComplete || mission.Progress.IsClaimed) {
        return;
    }
    // With an amount of 5, a progress of 7 is stored as 5 and completes the mission. An amount of
    // 0 is completed by a progress of 0.
    mission.Progress.Progress = std::min(progress, mission.Data.AmountToComplete);
    mission.Progress.IsComplete = progress >= mission.Data.AmountToComplete;
    if (mission.Progress.IsComplete) {
        // The flags are set before this, so a handler that reports progress on the same mission
        // again meets the early return above.
        this->OnMissionCompletedEvent.Raise(mission.Data);
    }
    if (write) {
        _storage.SetAndWrite(mission.Progress);
    } else {
        _storage.Set(mission.Progress);
    }
}

// The null becomes an empty `MissionGrant`, which skips both the check of the rewards and the
// payment: the mission is only marked as claimed.
template <class T, class Interface>
std::optional<MissionSnapshot> MissionsService<T, Interface>::TryClaimMission(DataTag missionId) {
    return TryClaimMission(missionId, nullptr);
}

template <class T, class Interface>
std::optional<MissionSnapshot> MissionsService<T, Interface>::TryClaimMission(DataTag missionId,
                                                                              const MissionGrant& grant) {
    std::shared_ptr<Mission<T>>* found = _missions.Find(missionId);
    if (!found || !(*found)->Progress.IsComplete || (*found)->Progress.IsClaimed) {
        return std::nullopt;
    }
    // Keep it alive should the grant change the family.
    const std::shared_ptr<Mission<T>> mission = *found;
    // What the family cannot pay would be lost with the claim.
    const auto refused = std::ranges::find_if_not(
        mission->Data.Rewards, [this](const gamedata::Reward& reward) { return _grants(reward.RewardType); });
    // Checked before any payment, so a mission with one payable and one refused reward pays
    // neither and stays claimable. Without a grant nothing is paid, so a refused reward does not
    // matter.
    if (grant && refused != mission->Data.Rewards.end()) {
        Logs::Game().ErrorFormat("The mission {0} is not claimed: {1} is nothing that it can grant",
                                 DataTags::NameOf(missionId), DataTags::NameOf(refused->RewardType));
        return std::nullopt;
    }
    // Payment comes before the flag and the write: `SetAndWrite` below then writes the profile
    // once with both in it. The snapshot given to the grant still shows the mission as unclaimed.
    if (grant) {
        grant(mission->ToSnapshot());
    }
    mission->Progress.IsClaimed = true;
    _storage.SetAndWrite(mission->Progress);
    return mission->ToSnapshot();
}

// Shares ownership with the family, so the result stays valid after the mission is removed, though
// it is then no longer updated.
template <class T, class Interface>
auto MissionsService<T, Interface>::TryGetMission(DataTag id) const -> MissionRef {
    const std::shared_ptr<Mission<T>>* mission = _missions.Find(id);
    return mission ? *mission : nullptr;
}

template <class T, class Interface>
std::optional<T> MissionsService<T, Interface>::TryAddMission(DataTag id) {
    std::optional<T> data = _missionsProvider.TryProvideMission(id);
    if (!data) {
        return std::nullopt;
    }
    auto mission = std::make_shared<Mission<T>>(Mission<T>{{id, 0, false, false}, *data});
    // Erasing first moves a mission that is added again to the end of the order. Holders of the
    // earlier one keep the old object, which the family no longer changes.
    _missions.erase(data->MissionId);
    _missions.Append(data->MissionId, mission);
    _storage.SetAndWrite(mission->Progress);
    return data;
}

// The storage is touched only when the family held the mission, so a stored record of an inactive
// id stays.
template <class T, class Interface>
void MissionsService<T, Interface>::RemoveMission(DataTag id) {
    if (_missions.erase(id)) {
        _storage.Remove(id);
    }
}

template <class T, class Interface>
auto MissionsService<T, Interface>::GetMissions() const -> std::vector<MissionRef> {
    std::vector<MissionRef> missions;
    for (const auto& [id, mission] : _missions) {
        missions.push_back(mission);
    }
    return missions;
}

// Only complete missions can be claimed, so testing completion alone leaves out the claimed ones
// too.
template <class T, class Interface>
auto MissionsService<T, Interface>::GetInProgressMissions() const -> std::vector<MissionRef> {
    std::vector<MissionRef> missions;
    for (const auto& [id, mission] : _missions) {
        if (!mission->Progress.IsComplete) {
            missions.push_back(mission);
        }
    }
    return missions;
}

template <class T, class Interface>
bool MissionsService<T, Interface>::IsAnyMissionCompletedAndNotClaimed() const {
    return std::ranges::any_of(_missions, [](const auto& entry) {
        return entry.second->Progress.IsComplete && !entry.second->Progress.IsClaimed;
    });
}

template <class T, class Interface>
bool MissionsService<T, Interface>::AreMissionsClaimed() const {
    return std::ranges::all_of(_missions, [](const auto& entry) { return entry.second->Progress.IsClaimed; });
}

template <class T, class Interface>
bool MissionsService<T, Interface>::AreMissionsCompleted() const {
    return std::ranges::all_of(_missions, [](const auto& entry) { return entry.second->Progress.IsComplete; });
}

// `GetProgression` takes missions by value in a vector, hence the copies out of the shared
// pointers.
template <class T, class Interface>
MissionsProgression MissionsService<T, Interface>::GetMissionsProgression() const {
    std::vector<Mission<T>> missions;
    for (const auto& [id, mission] : _missions) {
        missions.push_back(*mission);
    }
    return GetProgression(missions);
}

// `Get` returns its records by value, so the loop walks a copy and can remove from the storage as
// it goes. Stored progress is taken as it is, without `Store`: no cap is applied and no completion
// event is raised.
template <class T, class Interface>
void MissionsService<T, Interface>::LoadMissionsFromProfile(DataTagNamespace missionNamespace) {
    for (const auto& [id, progress] : _storage.Get(missionNamespace)) {
        if (std::optional<T> data = _missionsProvider.TryProvideMission(id)) {
            _missions.erase(id);
            _missions.Append(id, std::make_shared<Mission<T>>(Mission<T>{progress, *data}));
        } else {
            // Removed without a write of its own; the change reaches the profile with the next
            // one.
            _storage.Remove(id);
        }
    }
}

// A null `grants` falls back to `IsWalletCount`. The base needs a real function here, since a
// claim calls it for the mission's rewards even when no grant is passed.
GameplayMissionsService::GameplayMissionsService(
    const IMissionsProvider<gamedata::GameplayMissionData>& missionsProvider, IMissionsProgressionStorage& storage,
    MissionGrants grants)
    : MissionsService(missionsProvider, storage, grants ? grants : gamedata::Grants::IsWalletCount) {
    LoadMissionsFromProfile(DataTagNamespace::GameplayMissions);
}

MetaMissionsService::MetaMissionsService(const IMissionsProvider<gamedata::MetaMissionData>& missionsProvider,
                                         IMissionsProgressionStorage& storage, MissionGrants grants)
    : MissionsService(missionsProvider, storage, grants ? grants : gamedata::Grants::IsWalletCount) {
    LoadMissionsFromProfile(DataTagNamespace::MetaMissions);
}

// The member functions are defined in this source file, so other translation units can link only
// against the kinds instantiated here. A further kind of mission needs its own line.
template class MissionsService<gamedata::GameplayMissionData, IGameplayMissionsService>;
template class MissionsService<gamedata::MetaMissionData, IMetaMissionsService>;

} // namespace kestrel::missions
