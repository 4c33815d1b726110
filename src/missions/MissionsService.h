#pragma once

#include "missions/IMissionsProgressionStorage.h"
#include "missions/IMissionsProvider.h"
#include "missions/IMissionsService.h"

namespace kestrel::missions {

/// What a family's missions may pay: a claim of a mission whose reward is anything else takes nothing.
using MissionGrants = bool (*)(DataTag rewardType);

/// A family over its provider and its storage, which both outlive it.
template <class T, class Interface = IMissionsService<T>>
class MissionsService : public Interface {
public:
    using typename Interface::MissionRef;

    MissionsService(const IMissionsProvider<T>& missionsProvider, IMissionsProgressionStorage& storage,
                    MissionGrants grants)
        : _missionsProvider(missionsProvider), _storage(storage), _grants(grants) {}

    void SetMissionProgress(DataTag missionId, int progress, bool write) override;
    void AddMissionProgress(DataTag missionId, int progress, bool write) override;
    std::optional<MissionSnapshot> TryClaimMission(DataTag missionId) override;
    std::optional<MissionSnapshot> TryClaimMission(DataTag missionId, const MissionGrant& grant) override;
    MissionRef TryGetMission(DataTag id) const override;
    std::optional<T> TryAddMission(DataTag id) override;
    void RemoveMission(DataTag id) override;
    int GetMissionsCount() const override { return static_cast<int>(_missions.size()); }
    std::vector<MissionRef> GetMissions() const override;
    std::vector<MissionRef> GetInProgressMissions() const override;
    void ClearMissions() override { _missions.clear(); }
    bool IsAnyMissionCompletedAndNotClaimed() const override;
    bool AreMissionsClaimed() const override;
    bool AreMissionsCompleted() const override;
    MissionsProgression GetMissionsProgression() const override;

protected:
    /// Takes the stored missions of the namespace that the provider knows, and drops the others from the storage.
    void LoadMissionsFromProfile(DataTagNamespace missionNamespace);

private:
    void Store(Mission<T>& mission, int progress, bool write);

    OrderedMap<DataTag, std::shared_ptr<Mission<T>>> _missions;
    const IMissionsProvider<T>& _missionsProvider;
    IMissionsProgressionStorage& _storage;
    MissionGrants _grants;
};

class GameplayMissionsService final : public MissionsService<gamedata::GameplayMissionData, IGameplayMissionsService> {
public:
    /// A mainline family pays into the wallet alone; the daily one names what it pays.
    GameplayMissionsService(const IMissionsProvider<gamedata::GameplayMissionData>& missionsProvider,
                            IMissionsProgressionStorage& storage, MissionGrants grants = nullptr);
};

class MetaMissionsService final : public MissionsService<gamedata::MetaMissionData, IMetaMissionsService> {
public:
    MetaMissionsService(const IMissionsProvider<gamedata::MetaMissionData>& missionsProvider,
                        IMissionsProgressionStorage& storage, MissionGrants grants = nullptr);
};

} // namespace kestrel::missions
