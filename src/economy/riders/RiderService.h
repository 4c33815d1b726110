#pragma once

#include "core/events/MetaEventBus.h"
#include "gamedata/records/Ladders.h"
#include "gamedata/records/Riders.h"
#include "profile/ProfileService.h"

namespace kestrel::economy {

/// What the meta-game needs to know of the configured characters.
class IRiderNames {
public:
    virtual ~IRiderNames() = default;
    [[nodiscard]] virtual std::vector<DataTag> RiderTags() const = 0;
    /// The tag itself when it is configured, else the default character's.
    [[nodiscard]] virtual DataTag ValidRiderOrDefault(DataTag rider) const = 0;
    [[nodiscard]] virtual std::string PlainName(DataTag rider) const = 0;
    [[nodiscard]] virtual std::string LocalizedName(DataTag rider) const = 0;
};

/// The playable riders: their catalogue, and what the player has of each.
class IRiderService : public profile::IInitialRiders {
public:
    [[nodiscard]] virtual std::span<const Rider> GetAllRiders() const = 0;
    /// Throws KeyNotFoundException for a configured character without game data.
    [[nodiscard]] virtual Rider GetRider(DataTag rider) const = 0;
    /// Unlocking raises an UnlockEvent, also for a rider that was unlocked already.
    virtual void SetRiderUnlocked(DataTag rider, bool unlocked) = 0;
    [[nodiscard]] virtual bool IsRiderUnlocked(DataTag rider) const = 0;
    virtual void SetRiderSeen(DataTag rider, bool seen) = 0;
    [[nodiscard]] virtual bool WasRiderSeen(DataTag rider) const = 0;
    virtual void SetSelectedRider(DataTag rider) = 0;
    [[nodiscard]] virtual bool IsRiderSelected(DataTag rider) const = 0;
    [[nodiscard]] virtual int GetRiderLevel(DataTag rider) const = 0;
    [[nodiscard]] virtual int GetRiderMaxLevel(DataTag rider) const = 0;
    [[nodiscard]] virtual int GetAmountOfTokensNeededToReachMaxLevel(DataTag rider) const = 0;
    [[nodiscard]] virtual std::string GetRiderName(DataTag rider) const = 0;
    [[nodiscard]] virtual DataTag GetSelectedRider() const = 0;
    [[nodiscard]] virtual std::vector<DataTag> GetAllRidersOfUnlockType(UnlockType unlockType) const = 0;
    /// The riders that this box can unlock, whether the player has them or not.
    [[nodiscard]] virtual std::vector<DataTag> GetAllUnlockedRidersForMysteryBox(DataTag mysteryBox) const = 0;
    [[nodiscard]] virtual UnlockType GetUnlockTypeForRider(DataTag rider) const = 0;
    [[nodiscard]] virtual std::string GetLocalizedUnlockedMessageForRider(DataTag rider) const = 0;
};

class RiderService final : public IRiderService {
public:
    /// With debugging, configured characters that have no game data get a placeholder record. The level rewards tell a
    /// locked rider's message at which level the rider waits.
    RiderService(profile::PlayerProfile& profile, std::span<const Rider> riders,
                 std::shared_ptr<const IRiderNames> names, IMetaEventBus& eventBus, bool enableDebugging,
                 std::span<const gamedata::LadderStep> levelRewards = {});

    std::span<const Rider> GetAllRiders() const override { return _allRiderData; }
    Rider GetRider(DataTag rider) const override;
    void SetRiderUnlocked(DataTag rider, bool unlocked) override;
    bool IsRiderUnlocked(DataTag rider) const override { return _profile.RidersProfile().IsRiderUnlocked(rider); }
    void SetRiderSeen(DataTag rider, bool seen) override { _profile.RidersProfile().SetRiderSeen(rider, seen); }
    bool WasRiderSeen(DataTag rider) const override { return _profile.RidersProfile().WasRiderSeen(rider); }
    void SetSelectedRider(DataTag rider) override { _profile.ProgressionProfile().SetCharacter(rider); }
    bool IsRiderSelected(DataTag rider) const override { return GetSelectedRider() == rider; }
    int GetRiderLevel(DataTag rider) const override { return _profile.RidersProfile().GetRiderLevel(rider); }
    int GetRiderMaxLevel(DataTag rider) const override;
    int GetAmountOfTokensNeededToReachMaxLevel(DataTag rider) const override;
    void UnlockInitialRiders() override;
    std::string GetRiderName(DataTag rider) const override { return _names->LocalizedName(rider); }
    DataTag GetSelectedRider() const override { return _profile.ProgressionProfile().Character(); }
    std::vector<DataTag> GetAllRidersOfUnlockType(UnlockType unlockType) const override;
    std::vector<DataTag> GetAllUnlockedRidersForMysteryBox(DataTag mysteryBox) const override;
    UnlockType GetUnlockTypeForRider(DataTag rider) const override;
    std::string GetLocalizedUnlockedMessageForRider(DataTag rider) const override;

private:
    profile::PlayerProfile& _profile;
    std::vector<Rider> _allRiderData;
    std::shared_ptr<const IRiderNames> _names;
    IMetaEventBus& _eventBus;
    std::unordered_map<DataTag, int> _levelOfRider; ///< The level whose reward unlocks the rider.
};

/// Stands in until the game data has been loaded.
class EmptyRiderService final : public IRiderService {
public:
    std::span<const Rider> GetAllRiders() const override { return {}; }
    Rider GetRider(DataTag) const override { return {}; }
    void SetRiderUnlocked(DataTag, bool) override {}
    bool IsRiderUnlocked(DataTag) const override { return false; }
    void SetRiderSeen(DataTag, bool) override {}
    bool WasRiderSeen(DataTag) const override { return true; }
    void SetSelectedRider(DataTag) override {}
    bool IsRiderSelected(DataTag) const override { return false; }
    int GetRiderLevel(DataTag) const override { return 0; }
    int GetRiderMaxLevel(DataTag) const override { return 0; }
    int GetAmountOfTokensNeededToReachMaxLevel(DataTag) const override { return 0; }
    void UnlockInitialRiders() override {}
    std::string GetRiderName(DataTag) const override { return {}; }
    DataTag GetSelectedRider() const override { return DataTag::None; }
    std::vector<DataTag> GetAllRidersOfUnlockType(UnlockType) const override { return {}; }
    std::vector<DataTag> GetAllUnlockedRidersForMysteryBox(DataTag) const override { return {}; }
    UnlockType GetUnlockTypeForRider(DataTag) const override { return UnlockType::XPReward; }
    std::string GetLocalizedUnlockedMessageForRider(DataTag) const override { return {}; }
};

/// Whether the player has unlocked a rider, other than those that everyone starts with, and not yet seen it.
[[nodiscard]] bool CheckAnyRidersWasntSeen(std::span<const Rider> riders, profile::PlayerProfile& profile);

} // namespace kestrel::economy
