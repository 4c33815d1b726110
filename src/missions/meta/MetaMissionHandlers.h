/*
 * Declares one final handler for each kind of mission, and the template argument of the base picks
 * the event type that the handler receives. Handlers that check their data or set a starting
 * progress declare a constructor; the others inherit the base's. Progress then moves only through
 * the OnMetaEvent overrides, by adding for counts and by setting for levels.
 */
#pragma once
// The six kinds of meta mission and the events that move them.

#include "missions/meta/MetaMissionHandler.h"

namespace kestrel::profile {
// A forward declaration is enough, as the header only names a reference to it; the source file
// includes the full definition.
class IPlayerLevelService;
}

namespace kestrel::missions {

/// Spending of one currency.
class UseCurrencyMissionHandler final : public MetaMissionHandler<core::CurrencySpentEvent> {
public:
    // Declared instead of inherited because it also checks that the mission names a currency.
    UseCurrencyMissionHandler(const gamedata::MetaMissionData& metaMissionData, IMetaMissionsService& missionsService,
                              profile::IProfileService& profileService, const core::IMetaEventBus& eventBus,
                              const economy::UnlocksCollectionConfig& unlocks, DataTag missionUnlockEntry);

protected:
    void OnMetaEvent(const core::CurrencySpentEvent& event) override;
};

/// One rider's level; brought up to date when it starts.
class UpgradeToRiderLevelMissionHandler final : public MetaMissionHandler<core::UpgradeEvent> {
public:
    // Reads the profile while it runs, so the rider's level must be available before the handler
    // is made.
    UpgradeToRiderLevelMissionHandler(const gamedata::MetaMissionData& metaMissionData,
                                      IMetaMissionsService& missionsService, profile::IProfileService& profileService,
                                      const core::IMetaEventBus& eventBus,
                                      const economy::UnlocksCollectionConfig& unlocks, DataTag missionUnlockEntry);

protected:
    void OnMetaEvent(const core::UpgradeEvent& event) override;

private:
    // Valid only when the mission has a rider tag; the constructor tests for that before calling
    // it.
    [[nodiscard]] int RiderLevel() const;
};

/// Rider upgrades, of any rider or of the mission's; board upgrades do not count.
class UpgradeRiderMissionHandler final : public MetaMissionHandler<core::UpgradeEvent> {
public:
    using MetaMissionHandler::MetaMissionHandler;

protected:
    // Shares its event type with the rider level mission but counts upgrades, so a rider going
    // from level 3 to 5 in two upgrades adds 2 here and sets 5 there.
    void OnMetaEvent(const core::UpgradeEvent& event) override;
};

// Counts completed daily missions of any sort. There is no tag to check and no earlier state to
// read, so the base's constructor is enough.
class CompleteDailyMissionsMissionHandler final : public MetaMissionHandler<core::DailyMissionCompletedEvent> {
public:
    using MetaMissionHandler::MetaMissionHandler;

protected:
    // The event is unnamed because nothing in it matters; three events add three.
    void OnMetaEvent(const core::DailyMissionCompletedEvent&) override { AddProgress(1); }
};

/// Purchases of one product.
class BuyProductMissionHandler final : public MetaMissionHandler<core::ProductBoughtEvent> {
public:
    BuyProductMissionHandler(const gamedata::MetaMissionData& metaMissionData, IMetaMissionsService& missionsService,
                             profile::IProfileService& profileService, const core::IMetaEventBus& eventBus,
                             const economy::UnlocksCollectionConfig& unlocks, DataTag missionUnlockEntry);

protected:
    void OnMetaEvent(const core::ProductBoughtEvent& event) override;
};

/// The player's level; brought up to date when it starts.
class ReachLevelMissionHandler final : public MetaMissionHandler<core::LevelReachedEvent> {
public:
    // Takes one argument more than the other handlers, so the factory builds it outside its shared
    // helper.
    ReachLevelMissionHandler(const gamedata::MetaMissionData& metaMissionData, IMetaMissionsService& missionsService,
                             profile::IProfileService& profileService, const core::IMetaEventBus& eventBus,
                             const economy::UnlocksCollectionConfig& unlocks, DataTag missionUnlockEntry,
                             const profile::IPlayerLevelService& levelService);

protected:
    // The level comes from the event, not from the service. Since it is set and not added, a jump
    // from level 3 to level 5 in one event gives 5.
    void OnMetaEvent(const core::LevelReachedEvent& event) override { SetProgress(Count::Of(event.LevelReached)); }
};

} // namespace kestrel::missions
