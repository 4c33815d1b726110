/*
 * Gives each game record its event name and hands it on to AnalyticsManager. The parameter type of
 * a method ties a record to a name, so posting a record of an unrelated type does not compile,
 * while a misspelt name string would. Nothing is checked or filled in here: a key that the caller
 * left unset is absent from the record. Two events, app_step and warning, take
 * PostEventWithDeviceData instead of PostEvent.
 */
#include "analytics/events/GameEvents.h"

#include "analytics/AnalyticsManager.h"

namespace kestrel::analytics {

// The record is taken as its base type, yet a ProjectCommonGroupParameters loses nothing: its
// max_level sits in the dictionary of EventParameters, not in a field of the derived type.
void AnalyticsPostEventHelper::SetEventsCommonParams(const CommonParameters& parameters) {
    AnalyticsManager::InitWithCommonProperties(parameters);
}

void AnalyticsPostEventHelper::PostEcnInventoryEvent(const EcnInventoryParameters& parameters) {
    AnalyticsManager::PostEvent("ecn_inventory", parameters);
}

void AnalyticsPostEventHelper::PostEcnItemBuyEvent(const EcnItemBuyParameters& parameters) {
    AnalyticsManager::PostEvent("ecn_item_buy", parameters);
}

void AnalyticsPostEventHelper::PostEcnItemFreeEvent(const EcnItemFreeParameters& parameters) {
    AnalyticsManager::PostEvent("ecn_item_free", parameters);
}

void AnalyticsPostEventHelper::PostEcnItemUseEvent(const EcnItemUseParameters& parameters) {
    AnalyticsManager::PostEvent("ecn_item_use", parameters);
}

void AnalyticsPostEventHelper::PostEcnStoreBuyEvent(const EcnStoreBuyParameters& parameters) {
    AnalyticsManager::PostEvent("ecn_store_buy", parameters);
}

// PostEvent would compile just as well with this record, so the compiler does not notice if the
// call with device data is swapped for it.
void AnalyticsPostEventHelper::PostAppStepEvent(const AppStepParameters& parameters) {
    AnalyticsManager::PostEventWithDeviceData("app_step", parameters);
}

void AnalyticsPostEventHelper::PostUiClickEvent(const UiClickParameters& parameters) {
    AnalyticsManager::PostEvent("ui_click", parameters);
}

void AnalyticsPostEventHelper::PostUiShowEvent(const UiShowParameters& parameters) {
    AnalyticsManager::PostEvent("ui_show", parameters);
}

void AnalyticsPostEventHelper::PostWarningEvent(const WarningParameters& parameters) {
    AnalyticsManager::PostEventWithDeviceData("warning", parameters);
}

void AnalyticsPostEventHelper::PostGameContinueEvent(const GameContinueParameters& parameters) {
    AnalyticsManager::PostEvent("game_continue", parameters);
}

void AnalyticsPostEventHelper::PostGameFinishEvent(const GameFinishParameters& parameters) {
    AnalyticsManager::PostEvent("game_finish", parameters);
}

void AnalyticsPostEventHelper::PostGameStartEvent(const GameStartParameters& parameters) {
    AnalyticsManager::PostEvent("game_start", parameters);
}

// Request and response are two independent posts. No state here pairs them, so the caller has to
// put the shared properties, such as item_name and price, into both.
void AnalyticsPostEventHelper::PostReviveReqEvent(const ReviveReqParameters& parameters) {
    AnalyticsManager::PostEvent("revive_req", parameters);
}

void AnalyticsPostEventHelper::PostReviveRespEvent(const ReviveRespParameters& parameters) {
    AnalyticsManager::PostEvent("revive_resp", parameters);
}

void AnalyticsPostEventHelper::PostRunFinishEvent(const RunFinishParameters& parameters) {
    AnalyticsManager::PostEvent("run_finish", parameters);
}

// The unlocked and claimed records have the same properties, so the event name is what tells the
// two posts apart.
void AnalyticsPostEventHelper::PostAssetUnlockedEvent(const AssetUnlockedParameters& parameters) {
    AnalyticsManager::PostEvent("asset_unlocked", parameters);
}

void AnalyticsPostEventHelper::PostAssetClaimedEvent(const AssetClaimedParameters& parameters) {
    AnalyticsManager::PostEvent("asset_claimed", parameters);
}

void AnalyticsPostEventHelper::PostAssetLvlUpEvent(const AssetLvlUpParameters& parameters) {
    AnalyticsManager::PostEvent("asset_lvl_up", parameters);
}

void AnalyticsPostEventHelper::PostLevelUpEvent(const LevelUpParameters& parameters) {
    AnalyticsManager::PostEvent("level_up", parameters);
}

void AnalyticsPostEventHelper::PostLevelXpGainEvent(const LevelXpGainParameters& parameters) {
    AnalyticsManager::PostEvent("level_xp_gain", parameters);
}

void AnalyticsPostEventHelper::PostMissionAssignedEvent(const MissionAssignedParameters& parameters) {
    AnalyticsManager::PostEvent("mission_assigned", parameters);
}

void AnalyticsPostEventHelper::PostMissionUpdateEvent(const MissionUpdateParameters& parameters) {
    AnalyticsManager::PostEvent("mission_update", parameters);
}

} // namespace kestrel::analytics
