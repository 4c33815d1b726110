/*
 * Declares a record type for each game event and a static method that posts it. A record has no
 * fields of its own: each property line makes a setter and a getter over the dictionary in
 * EventParameters, under the given key. A caller builds a record, chains the setters it needs and
 * passes it to the matching method, which takes it by const reference. The setters return a
 * reference to the record, so a chain on a temporary is good only within that one statement.
 * Leaving a setter out omits the key, while setting an empty optional writes null.
 */
#pragma once

// The game's own events: one record and one way to post it for each.

#include "analytics/events/LibraryParameters.h"

namespace kestrel::analytics {

// SetGameDataVersion is inherited and returns a CommonParameters&, so SetMaxLevel has to come
// before it in a chain: SetMaxLevel(4).SetGameDataVersion("a") compiles, the reverse does not. The
// result still fits SetEventsCommonParams, which takes the base type.
struct ProjectCommonGroupParameters : CommonParameters {
    KESTREL_EVENT_PROPERTY(MaxLevel, "max_level", int)
};

// itm_balance maps a text to a whole number, as in {"key": 2}, and has the same key and type in
// all five Ecn records.
struct EcnInventoryParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(ItmBalance, "itm_balance", EventCounts)
};

// itm_use and itm_acquired are separate maps, and nothing here checks them against itm_balance;
// the caller keeps the three consistent.
struct EcnItemBuyParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(ItmBalance, "itm_balance", EventCounts)
    KESTREL_EVENT_PROPERTY(ItmUse, "itm_use", EventCounts)
    KESTREL_EVENT_PROPERTY(ItmAcquired, "itm_acquired", EventCounts)
    KESTREL_EVENT_PROPERTY(Source, "source", EventText)
    KESTREL_EVENT_PROPERTY(Location, "location", EventText)
    KESTREL_EVENT_PROPERTY(GameNo, "game_no", int)
    KESTREL_EVENT_PROPERTY(RunNo, "run_no", int)
};

// The properties of EcnItemBuyParameters without itm_use.
struct EcnItemFreeParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(ItmBalance, "itm_balance", EventCounts)
    KESTREL_EVENT_PROPERTY(ItmAcquired, "itm_acquired", EventCounts)
    KESTREL_EVENT_PROPERTY(Source, "source", EventText)
    KESTREL_EVENT_PROPERTY(Location, "location", EventText)
    KESTREL_EVENT_PROPERTY(GameNo, "game_no", int)
    KESTREL_EVENT_PROPERTY(RunNo, "run_no", int)
};

// Unlike the buy record, this one has neither itm_acquired nor source.
struct EcnItemUseParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(ItmBalance, "itm_balance", EventCounts)
    KESTREL_EVENT_PROPERTY(ItmUse, "itm_use", EventCounts)
    KESTREL_EVENT_PROPERTY(Location, "location", EventText)
    KESTREL_EVENT_PROPERTY(GameNo, "game_no", int)
    KESTREL_EVENT_PROPERTY(RunNo, "run_no", int)
};

// product_id and transaction_id are also keys of IAPTransactionParameters, but the accessors
// differ in case: ProductId() here, ProductID() there.
struct EcnStoreBuyParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(TransactionId, "transaction_id", EventText)
    KESTREL_EVENT_PROPERTY(ProductId, "product_id", EventText)
    KESTREL_EVENT_PROPERTY(ItmAcquired, "itm_acquired", EventCounts)
    KESTREL_EVENT_PROPERTY(ItmBalance, "itm_balance", EventCounts)
    KESTREL_EVENT_PROPERTY(Location, "location", EventText)
    KESTREL_EVENT_PROPERTY(GameNo, "game_no", int)
    KESTREL_EVENT_PROPERTY(RunNo, "run_no", int)
};

// The three numbers are int, so a fraction is dropped on the way in: 12.9 given to SetTotalMs is
// stored as 12.
struct AppStepParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Type, "type", EventText)
    KESTREL_EVENT_PROPERTY(SubType, "sub_type", EventText)
    KESTREL_EVENT_PROPERTY(StepNo, "step_no", int)
    KESTREL_EVENT_PROPERTY(Steps, "steps", int)
    KESTREL_EVENT_PROPERTY(TotalMs, "total_ms", int)
};

struct UiClickParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Type, "type", EventText)
    KESTREL_EVENT_PROPERTY(Name, "name", EventText)
    KESTREL_EVENT_PROPERTY(PrevName, "prev_name", EventText)
    KESTREL_EVENT_PROPERTY(BtnName, "btn_name", EventText)
};

// Shares type, name and prev_name with UiClickParameters, then has prev_ms where that one has
// btn_name.
struct UiShowParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Type, "type", EventText)
    KESTREL_EVENT_PROPERTY(Name, "name", EventText)
    KESTREL_EVENT_PROPERTY(PrevName, "prev_name", EventText)
    KESTREL_EVENT_PROPERTY(PrevMs, "prev_ms", int)
};

// An int given to SetValue is converted to float, which holds about seven significant digits.
struct WarningParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Type, "type", EventText)
    KESTREL_EVENT_PROPERTY(SubType, "sub_type", EventText)
    KESTREL_EVENT_PROPERTY(Value, "value", float)
};

// GameStartParameters has these four keys too. The order of these lines does not matter for the
// event, as keys follow the order of the setter calls.
struct GameContinueParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Location, "location", EventText)
    KESTREL_EVENT_PROPERTY(ActiveFeatures, "active_features", EventTexts)
    KESTREL_EVENT_PROPERTY(GameNo, "game_no", int)
    KESTREL_EVENT_PROPERTY(RunNo, "run_no", int)
};

// AvgFps is an int while the two lows are floats: 59.9 is stored as 59 under avg_fps but keeps its
// fraction under fps_01perc_low. This record has a game_no and no run_no, unlike those for start
// and continue.
struct GameFinishParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Location, "location", EventText)
    KESTREL_EVENT_PROPERTY(ActiveFeatures, "active_features", EventTexts)
    KESTREL_EVENT_PROPERTY(Score, "score", int)
    KESTREL_EVENT_PROPERTY(QualityLvl, "quality_lvl", EventText)
    KESTREL_EVENT_PROPERTY(AvgFps, "avg_fps", int)
    KESTREL_EVENT_PROPERTY(Fps01percLow, "fps_01perc_low", float)
    KESTREL_EVENT_PROPERTY(Fps001percLow, "fps_001perc_low", float)
    KESTREL_EVENT_PROPERTY(GameNo, "game_no", int)
    KESTREL_EVENT_PROPERTY(GameTime, "game_time", int)
    KESTREL_EVENT_PROPERTY(Revives, "revives", int)
};

// character_lvl and board_lvl are numbers, whereas quality_lvl in GameFinishParameters is text.
struct GameStartParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Location, "location", EventText)
    KESTREL_EVENT_PROPERTY(ActiveFeatures, "active_features", EventTexts)
    KESTREL_EVENT_PROPERTY(GameNo, "game_no", int)
    KESTREL_EVENT_PROPERTY(RunNo, "run_no", int)
    KESTREL_EVENT_PROPERTY(Character, "character", EventText)
    KESTREL_EVENT_PROPERTY(CharacterLvl, "character_lvl", int)
    KESTREL_EVENT_PROPERTY(Board, "board", EventText)
    KESTREL_EVENT_PROPERTY(BoardLvl, "board_lvl", int)
};

struct ReviveReqParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Location, "location", EventText)
    KESTREL_EVENT_PROPERTY(AdAvailable, "ad_available", bool)
    KESTREL_EVENT_PROPERTY(ItemName, "item_name", EventText)
    KESTREL_EVENT_PROPERTY(Price, "price", int)
    KESTREL_EVENT_PROPERTY(ItmOffered, "itm_offered", EventCounts)
    KESTREL_EVENT_PROPERTY(RevTimeout, "rev_timeout", int)
    KESTREL_EVENT_PROPERTY(GameNo, "game_no", int)
    KESTREL_EVENT_PROPERTY(RunNo, "run_no", int)
};

// Repeats the properties of ReviveReqParameters except rev_timeout, and adds rev_choice and
// revived. Copying a request with SetParameters(request.Parameters()) would bring its rev_timeout
// along as well.
struct ReviveRespParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Location, "location", EventText)
    KESTREL_EVENT_PROPERTY(AdAvailable, "ad_available", bool)
    KESTREL_EVENT_PROPERTY(ItemName, "item_name", EventText)
    KESTREL_EVENT_PROPERTY(Price, "price", int)
    KESTREL_EVENT_PROPERTY(ItmOffered, "itm_offered", EventCounts)
    KESTREL_EVENT_PROPERTY(RevChoice, "rev_choice", EventText)
    KESTREL_EVENT_PROPERTY(Revived, "revived", bool)
    KESTREL_EVENT_PROPERTY(GameNo, "game_no", int)
    KESTREL_EVENT_PROPERTY(RunNo, "run_no", int)
};

// itm_used is a different key from the itm_use of the Ecn records, and itm_collected from their
// itm_acquired, so neither pair can be merged by name. The character and board properties match
// those of GameStartParameters, but have to be set again here.
struct RunFinishParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Location, "location", EventText)
    KESTREL_EVENT_PROPERTY(ActiveFeatures, "active_features", EventTexts)
    KESTREL_EVENT_PROPERTY(Score, "score", int)
    KESTREL_EVENT_PROPERTY(GameNo, "game_no", int)
    KESTREL_EVENT_PROPERTY(RunNo, "run_no", int)
    KESTREL_EVENT_PROPERTY(RunTime, "run_time", int)
    KESTREL_EVENT_PROPERTY(RunSpeed, "run_speed", float)
    KESTREL_EVENT_PROPERTY(EndReason, "end_reason", EventText)
    KESTREL_EVENT_PROPERTY(Stumbles, "stumbles", int)
    KESTREL_EVENT_PROPERTY(ItmUsed, "itm_used", EventCounts)
    KESTREL_EVENT_PROPERTY(ItmCollected, "itm_collected", EventCounts)
    KESTREL_EVENT_PROPERTY(HoverboardHits, "hoverboard_hits", int)
    KESTREL_EVENT_PROPERTY(HoverboardTime, "hoverboard_time", int)
    KESTREL_EVENT_PROPERTY(ChunkId, "chunk_id", EventText)
    KESTREL_EVENT_PROPERTY(Position, "position", int)
    KESTREL_EVENT_PROPERTY(Character, "character", EventText)
    KESTREL_EVENT_PROPERTY(CharacterLvl, "character_lvl", int)
    KESTREL_EVENT_PROPERTY(Board, "board", EventText)
    KESTREL_EVENT_PROPERTY(BoardLvl, "board_lvl", int)
};

struct AssetUnlockedParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Type, "type", EventText)
    KESTREL_EVENT_PROPERTY(Name, "name", EventText)
};

// Has the same properties as AssetUnlockedParameters but is a type of its own, so that neither can
// be passed to the other's post method.
struct AssetClaimedParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Type, "type", EventText)
    KESTREL_EVENT_PROPERTY(Name, "name", EventText)
};

struct AssetLvlUpParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Type, "type", EventText)
    KESTREL_EVENT_PROPERTY(Name, "name", EventText)
    KESTREL_EVENT_PROPERTY(Level, "level", int)
};

struct LevelUpParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Location, "location", EventText)
    KESTREL_EVENT_PROPERTY(Level, "level", int)
};

// level, xp, current_xp and next_level_xp are stored as given; none is worked out from the others.
struct LevelXpGainParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Location, "location", EventText)
    KESTREL_EVENT_PROPERTY(Level, "level", int)
    KESTREL_EVENT_PROPERTY(Xp, "xp", int)
    KESTREL_EVENT_PROPERTY(Source, "source", EventText)
    KESTREL_EVENT_PROPERTY(CurrentXp, "current_xp", int)
    KESTREL_EVENT_PROPERTY(NextLevelXp, "next_level_xp", int)
};

// Mind the generated names: SetType(value) is the setter of "type", while SetType() without an
// argument is the getter of "set_type", whose setter is SetSetType(value). The two SetType methods
// are overloads and compile side by side.
struct MissionAssignedParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(MissionId, "mission_id", EventText)
    KESTREL_EVENT_PROPERTY(SetType, "set_type", EventText)
    KESTREL_EVENT_PROPERTY(CreationUts, "creation_uts", int)
    KESTREL_EVENT_PROPERTY(Type, "type", EventText)
    KESTREL_EVENT_PROPERTY(Objective, "objective", EventText)
    KESTREL_EVENT_PROPERTY(ObjectiveVal, "objective_val", int)
    KESTREL_EVENT_PROPERTY(Conditions, "conditions", EventText)
};

// The SetType overloads work as in MissionAssignedParameters, and set_complete follows the same
// pattern: SetSetComplete(true) writes it and SetComplete() reads it. missions is a list of
// free-form JSON objects, so the keys inside each are up to the caller and no accessor checks
// them.
struct MissionUpdateParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(MissionId, "mission_id", EventText)
    KESTREL_EVENT_PROPERTY(SetType, "set_type", EventText)
    KESTREL_EVENT_PROPERTY(SetComplete, "set_complete", bool)
    KESTREL_EVENT_PROPERTY(CreationUts, "creation_uts", int)
    KESTREL_EVENT_PROPERTY(Type, "type", EventText)
    KESTREL_EVENT_PROPERTY(Missions, "missions", EventMaps)
};

// Has static methods only and holds no state. A new event needs a record above, a declaration here
// and a definition that supplies its name.
struct AnalyticsPostEventHelper {
    /// Once per game; a second call throws.
    static void SetEventsCommonParams(const CommonParameters& parameters);

    static void PostEcnInventoryEvent(const EcnInventoryParameters& parameters);
    static void PostEcnItemBuyEvent(const EcnItemBuyParameters& parameters);
    static void PostEcnItemFreeEvent(const EcnItemFreeParameters& parameters);
    static void PostEcnItemUseEvent(const EcnItemUseParameters& parameters);
    static void PostEcnStoreBuyEvent(const EcnStoreBuyParameters& parameters);
    // This event and the warning are the two that are posted with device data.
    static void PostAppStepEvent(const AppStepParameters& parameters);
    static void PostUiClickEvent(const UiClickParameters& parameters);
    static void PostUiShowEvent(const UiShowParameters& parameters);
    static void PostWarningEvent(const WarningParameters& parameters);
    static void PostGameContinueEvent(const GameContinueParameters& parameters);
    static void PostGameFinishEvent(const GameFinishParameters& parameters);
    static void PostGameStartEvent(const GameStartParameters& parameters);
    static void PostReviveReqEvent(const ReviveReqParameters& parameters);
    // Takes a record separate from the request's; calling PostReviveReqEvent first is not enforced
    // here.
    static void PostReviveRespEvent(const ReviveRespParameters& parameters);
    static void PostRunFinishEvent(const RunFinishParameters& parameters);
    static void PostAssetUnlockedEvent(const AssetUnlockedParameters& parameters);
    static void PostAssetClaimedEvent(const AssetClaimedParameters& parameters);
    static void PostAssetLvlUpEvent(const AssetLvlUpParameters& parameters);
    static void PostLevelUpEvent(const LevelUpParameters& parameters);
    static void PostLevelXpGainEvent(const LevelXpGainParameters& parameters);
    static void PostMissionAssignedEvent(const MissionAssignedParameters& parameters);
    static void PostMissionUpdateEvent(const MissionUpdateParameters& parameters);
};

} // namespace kestrel::analytics
