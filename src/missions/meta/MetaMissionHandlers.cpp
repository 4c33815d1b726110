/*
 * Feeds meta events into mission progress. Counting handlers match the event against the mission's
 * tags and add to the progress, while the level handlers overwrite it with a level read from the
 * profile, the level service or the event. The constructors pass their shared arguments to the
 * base first, because the checks and starting values after it read the mission data and profile
 * service kept there. A missing tag is logged as a warning and does not stop construction.
 */
#include "missions/meta/MetaMissionHandlers.h"

#include "gamedata/DataTags.h"
#include "profile/level/PlayerLevelService.h"

namespace kestrel::missions {

UseCurrencyMissionHandler::UseCurrencyMissionHandler(const gamedata::MetaMissionData& metaMissionData,
                                                     IMetaMissionsService& missionsService,
                                                     profile::IProfileService& profileService,
                                                     const core::IMetaEventBus& eventBus,
                                                     const economy::UnlocksCollectionConfig& unlocks,
                                                     DataTag missionUnlockEntry)
    : MetaMissionHandler(metaMissionData, missionsService, profileService, eventBus, unlocks, missionUnlockEntry) {
    // Only a warning: the handler still exists afterwards, so TryAddHandler reports success for
    // such a mission too.
    if (_metaMissionData.CurrencyTag == DataTag::None) {
        _logger.Warning(Format("Missing currency datatag for UseCurrencyMission {0}", _metaMissionData.MissionId.Id()));
    }
}

void UseCurrencyMissionHandler::OnMetaEvent(const core::CurrencySpentEvent& event) {
    // Progress is the amount spent, not the number of purchases: events of 30 and 20 in the
    // mission's currency add 50, and an event in another currency adds nothing.
    if (event.CurrencyTag == _metaMissionData.CurrencyTag) {
        AddProgress(event.Amount);
    }
}

UpgradeToRiderLevelMissionHandler::UpgradeToRiderLevelMissionHandler(const gamedata::MetaMissionData& metaMissionData,
                                                                     IMetaMissionsService& missionsService,
                                                                     profile::IProfileService& profileService,
                                                                     const core::IMetaEventBus& eventBus,
                                                                     const economy::UnlocksCollectionConfig& unlocks,
                                                                     DataTag missionUnlockEntry)
    : MetaMissionHandler(metaMissionData, missionsService, profileService, eventBus, unlocks, missionUnlockEntry) {
    // Levels gained before this handler existed have to count, so progress starts from the rider's
    // present level. Without a tag there is no rider to look up, and no starting progress is set
    // here.
    if (_metaMissionData.RiderTag != DataTag::None) {
        SetProgress(RiderLevel());
    } else {
        _logger.Warning(Format("Missing rider tag for UpgradeToLevelMission {0}", _metaMissionData.MissionId.Id()));
    }
}

int UpgradeToRiderLevelMissionHandler::RiderLevel() const {
    // Read from the profile at each call and not cached, so the constructor and the event handler
    // use the same source.
    return _profileService.PlayerProfile().RidersProfile().GetRiderLevel(_metaMissionData.RiderTag);
}

void UpgradeToRiderLevelMissionHandler::OnMetaEvent(const core::UpgradeEvent& event) {
    // The event is used only to tell who was upgraded; the level comes from the profile, which
    // must already hold the new level when the event is sent. Setting instead of adding makes a
    // repeated event harmless: level 5 stays 5.
    if (event.Datatag == _metaMissionData.RiderTag) {
        SetProgress(RiderLevel());
    }
}

void UpgradeRiderMissionHandler::OnMetaEvent(const core::UpgradeEvent& event) {
    const bool isRider = BelongsToNamespace(event.Datatag, DataTagNamespace::Character);
    const DataTag rider = _metaMissionData.RiderTag;
    // The namespace test matters most when the mission names no rider: without it, the upgrade of
    // a board would pass the second test and count. With a rider named, only that rider's upgrades
    // add one.
    if (isRider && (rider == DataTag::None || rider == event.Datatag)) {
        AddProgress(1);
    }
}

BuyProductMissionHandler::BuyProductMissionHandler(const gamedata::MetaMissionData& metaMissionData,
                                                   IMetaMissionsService& missionsService,
                                                   profile::IProfileService& profileService,
                                                   const core::IMetaEventBus& eventBus,
                                                   const economy::UnlocksCollectionConfig& unlocks,
                                                   DataTag missionUnlockEntry)
    : MetaMissionHandler(metaMissionData, missionsService, profileService, eventBus, unlocks, missionUnlockEntry) {
    if (_metaMissionData.ProductTag == DataTag::None) {
        _logger.Warning(Format("Missing product datatag for BuyProductMission {0}", _metaMissionData.MissionId.Id()));
    }
}

void BuyProductMissionHandler::OnMetaEvent(const core::ProductBoughtEvent& event) {
    // One event adds one, whatever the product costs or contains.
    if (event.ProductDataTag == _metaMissionData.ProductTag) {
        AddProgress(1);
    }
}

ReachLevelMissionHandler::ReachLevelMissionHandler(const gamedata::MetaMissionData& metaMissionData,
                                                   IMetaMissionsService& missionsService,
                                                   profile::IProfileService& profileService,
                                                   const core::IMetaEventBus& eventBus,
                                                   const economy::UnlocksCollectionConfig& unlocks,
                                                   DataTag missionUnlockEntry,
                                                   const profile::IPlayerLevelService& levelService)
    : MetaMissionHandler(metaMissionData, missionsService, profileService, eventBus, unlocks, missionUnlockEntry) {
    // The index starts at zero and the mission counts from one, so index 4 gives a progress of 5.
    // The saturating sum keeps the largest index from overflowing. The service is needed only
    // here; later levels come with the event.
    SetProgress(SaturatingSum(levelService.LevelIndex(), 1));
}

} // namespace kestrel::missions
