#pragma once
// The daily missions: one gameplay mission per slot, replaced every day at 16:00 server time. More slots open with the
// player's level; once a day, with enough of them claimed, an advert replaces the whole set.

#include "missions/IMissionsService.h"

#include <optional>
#include <vector>

namespace kestrel::missions {

class IDailyMissionsService {
public:
    virtual ~IDailyMissionsService() = default;

    /// Raised after every replacement of the missions (the daily reset, the advert refresh), so that a screen that
    /// lists them builds its cards again. The stored reset time can repeat, so it is no test of a reset.
    Signal<> OnMissionsReset;
    /// How many replacements this game has seen; grows with each `OnMissionsReset`.
    [[nodiscard]] virtual int ResetCount() const = 0;

    [[nodiscard]] virtual IGameplayMissionsService& GameplayMissionsService() = 0;
    [[nodiscard]] virtual IMetaMissionsService& MetaMissionsService() = 0;

    /// Online and with a known server time. Without a server time the game counts as offline: no reset, no countdown,
    /// no refresh.
    [[nodiscard]] virtual bool IsOnline() const = 0;
    /// The server's time (UTC) while `IsOnline`, else nothing.
    [[nodiscard]] virtual std::optional<DateTime> ServerTime() const = 0;
    /// When the missions are next replaced, as stored.
    [[nodiscard]] virtual DateTime NextResetTime() const = 0;

    /// Replaces the missions when the server time has passed the stored reset time; true when it did.
    virtual bool TryResetMissions() = 0;
    /// Replaces the missions now; writes the profile at the end when `writeProfile`.
    virtual void ResetMissions(bool writeProfile) = 0;
    /// Copies of the gameplay missions, then of the meta missions.
    [[nodiscard]] virtual std::vector<MissionSnapshot> GetMissions() const = 0;
    /// Without a write.
    virtual void SetHasRefreshedDailyMissionsWithAd(bool hasRefreshed) = 0;
    [[nodiscard]] virtual bool HasRefreshedDailyMissionsWithAd() const = 0;
    [[nodiscard]] virtual std::vector<gamedata::MissionSlotUnlock> GetAllMissionSlotUnlocks() const = 0;
    /// The base slots and the unlocked ones, the stored count held to the slots that exist (a damaged profile may store
    /// a negative count or one above them).
    [[nodiscard]] virtual int MissionSlotCount() const = 0;
    [[nodiscard]] virtual int BaseMissionSlotAmount() const = 0;
    [[nodiscard]] virtual bool IsUnlocked() const = 0;
    [[nodiscard]] virtual bool IsNewMissionSlotAvailable() const = 0;
    /// Unlocks every slot that the player's level allows and fills each; the missions given (a slot whose selection
    /// failed stays empty), or nothing when no slot was available.
    virtual std::optional<std::vector<MissionSnapshot>> TryUnlockMissionSlot() = 0;
    /// Marks the mission claimed and writes the profile; true when it did. Pays nothing.
    virtual bool ClaimMission(DataTag missionId) = 0;
    /// Pays through `grant`, marks the mission claimed and writes the profile once; `grant` runs only when the claim
    /// succeeds, so a stale card or a second tap pays nothing.
    virtual bool ClaimMission(DataTag missionId, const MissionGrant& grant) = 0;
    [[nodiscard]] virtual bool HasPendingUpdate() const = 0;
    [[nodiscard]] virtual bool IsAnyMissionCompleteAndNotClaimed() const = 0;
    [[nodiscard]] virtual bool HasMissionsResetWithoutBeingSeen() const = 0;
    [[nodiscard]] virtual bool CanRefreshMissionsWithAds() const = 0;
};

} // namespace kestrel::missions
