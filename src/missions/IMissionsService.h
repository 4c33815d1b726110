#pragma once

#include "engine/base/Signal.h"
#include "missions/Mission.h"

#include <memory>
#include <optional>
#include <vector>

namespace kestrel::missions {

/// One family of active missions of one kind, each with its stored progress. The only place where mission progress
/// changes. Ids that are not active are ignored, never errors. Main thread only.
template <class T>
class IMissionsService {
public:
    using DataType = T;
    using MissionRef = std::shared_ptr<const Mission<T>>;

    virtual ~IMissionsService() = default;

    /// Raised once per mission, on the change that completes it, before its record is stored.
    Signal<const gamedata::IMissionData&> OnMissionCompletedEvent;

    /// Clamped to the amount to complete; a complete or claimed mission no longer changes. `write` writes the profile.
    virtual void SetMissionProgress(DataTag missionId, int progress, bool write) = 0;
    virtual void AddMissionProgress(DataTag missionId, int progress, bool write) = 0;
    /// Claims a complete, unclaimed mission and writes the profile; nothing when it is not claimable. Claiming pays
    /// nothing: see the overload below.
    virtual std::optional<MissionSnapshot> TryClaimMission(DataTag missionId) = 0;
    /// As above, but pays through `grant` first, so that the one write holds both the payment and the claim. `grant`
    /// runs only when the mission is claimed, so a stale or second claim pays nothing.
    virtual std::optional<MissionSnapshot> TryClaimMission(DataTag missionId, const MissionGrant& grant) = 0;
    /// The live mission, or null.
    [[nodiscard]] virtual MissionRef TryGetMission(DataTag id) const = 0;
    /// Starts the mission at 0 from its game data, replacing an active one of that id, and writes its record. Nothing
    /// when the provider does not know the id.
    virtual std::optional<T> TryAddMission(DataTag id) = 0;
    /// Drops the mission and its stored record, without a write.
    virtual void RemoveMission(DataTag id) = 0;
    [[nodiscard]] virtual int GetMissionsCount() const = 0;
    /// In the order in which they were added.
    [[nodiscard]] virtual std::vector<MissionRef> GetMissions() const = 0;
    [[nodiscard]] virtual std::vector<MissionRef> GetInProgressMissions() const = 0;
    /// Empties the family only; the stored records stay for the owner to clear.
    virtual void ClearMissions() = 0;
    [[nodiscard]] virtual bool IsAnyMissionCompletedAndNotClaimed() const = 0;
    /// True for an empty family.
    [[nodiscard]] virtual bool AreMissionsClaimed() const = 0;
    /// True for an empty family.
    [[nodiscard]] virtual bool AreMissionsCompleted() const = 0;
    [[nodiscard]] virtual MissionsProgression GetMissionsProgression() const = 0;
};

/// Missions completed during runs.
class IGameplayMissionsService : public IMissionsService<gamedata::GameplayMissionData> {};

/// Missions completed in the menus.
class IMetaMissionsService : public IMissionsService<gamedata::MetaMissionData> {};

} // namespace kestrel::missions
