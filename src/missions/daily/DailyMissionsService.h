#pragma once

#include "core/events/MetaEventBus.h"
#include "economy/unlocks/UnlockService.h"
#include "missions/IMissionsProgressionStorage.h"
#include "missions/analytics/IMissionsAnalyticsService.h"
#include "missions/daily/IDailyMissionSelector.h"
#include "missions/daily/IDailyMissionsService.h"
#include "missions/history/IMissionHistoryService.h"
#include "missions/meta/IMetaMissionsHandlerService.h"
#include "net/connection/INetworkService.h"
#include "profile/ProfileService.h"
#include "profile/level/PlayerLevelService.h"

namespace kestrel::missions {

/// Everything the daily programme works with; each outlives the service.
struct DailyMissionsCollaborators {
    IGameplayMissionsService& GameplayMissions;
    IMetaMissionsService& MetaMissions;
    IMetaMissionsHandlerService& MetaMissionHandlers;
    IDailyMissionSelector& Selector;
    IMissionHistoryService& History;
    IMissionsProgressionStorage& Storage;
    const net::INetworkService& Network;
    profile::IProfileService& ProfileService;
    const IMetaEventBus& MetaEventBus;
    gamedata::DailyMissionCollection GameData;
    const economy::UnlocksCollectionConfig& Unlocks;
    const profile::IPlayerLevelService& Levels;
    IMissionsAnalyticsService& Analytics;
    /// Raised with true when the internet becomes available.
    Signal<bool>& InternetAvailability;
};

/// The reset hour is judged on the server's clock, never the device's; without a server time nothing resets.
class DailyMissionsService final : public IDailyMissionsService {
public:
    static constexpr int ServerResetHour = 16;

    /// Gives a player without missions a set at once, even offline, then resets when due.
    explicit DailyMissionsService(DailyMissionsCollaborators collaborators);
    ~DailyMissionsService() override;

    int ResetCount() const override { return _resetCount; }
    IGameplayMissionsService& GameplayMissionsService() override { return _c.GameplayMissions; }
    IMetaMissionsService& MetaMissionsService() override { return _c.MetaMissions; }
    bool IsOnline() const override { return _c.Network.IsOnline() && _c.Network.HasServerTime(); }
    std::optional<DateTime> ServerTime() const override;
    DateTime NextResetTime() const override { return Part().GetDailyMissionsNextResetDateTime(); }
    bool TryResetMissions() override;
    void ResetMissions(bool writeProfile) override;
    std::vector<MissionSnapshot> GetMissions() const override;
    void SetHasRefreshedDailyMissionsWithAd(bool hasRefreshed) override {
        Part().SetHasRefreshedDailyMissionsWithAd(hasRefreshed);
    }
    bool HasRefreshedDailyMissionsWithAd() const override { return Part().HasRefreshedDailyMissionsWithAd(); }
    std::vector<gamedata::MissionSlotUnlock> GetAllMissionSlotUnlocks() const override {
        return _c.GameData.MissionSlotUnlocks;
    }
    int MissionSlotCount() const override {
        return SaturatingSum(_c.GameData.BaseMissionSlotAmount, AdditionalSlots());
    }
    int BaseMissionSlotAmount() const override { return _c.GameData.BaseMissionSlotAmount; }
    bool IsUnlocked() const override;
    bool IsNewMissionSlotAvailable() const override;
    std::optional<std::vector<MissionSnapshot>> TryUnlockMissionSlot() override;
    bool ClaimMission(DataTag missionId) override { return ClaimMission(missionId, nullptr); }
    bool ClaimMission(DataTag missionId, const MissionGrant& grant) override;
    bool HasPendingUpdate() const override;
    bool IsAnyMissionCompleteAndNotClaimed() const override;
    bool HasMissionsResetWithoutBeingSeen() const override;
    bool CanRefreshMissionsWithAds() const override;

    /// The next reset after `serverTime`: 16:00 of its day while that is still ahead, else 16:00 of the next day.
    [[nodiscard]] static DateTime NextResetAfter(DateTime serverTime);

private:
    [[nodiscard]] profile::PlayerMissionsProfile& Part() const {
        return _c.ProfileService.PlayerProfile().MissionsProfile();
    }
    [[nodiscard]] int PlayerLevel() const { return SaturatingSum(_c.Levels.LevelIndex(), 1); }
    /// The stored count held to the slots that exist.
    [[nodiscard]] int AdditionalSlots() const;
    DataTag AddNewMissionAtMissionSlotIndex(unsigned missionSlotIndex);
    /// Puts right stamps that lie further ahead of `now` than a day allows; true when there were any.
    bool HealResetStamps(DateTime now);
    void OnMissionCompleted(const gamedata::IMissionData& missionData);

    DailyMissionsCollaborators _c;
    int _resetCount = 0;
    Subscription _onInternet;
    Subscription _onMetaCompleted;
    Subscription _onGameplayCompleted;
};

} // namespace kestrel::missions
