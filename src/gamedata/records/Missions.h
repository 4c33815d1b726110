/*
 * Holds missions and the collections that group them, each record listing its document keys in
 * Describe. Gameplay and meta missions inherit their common members from one base and add what is
 * their own. The daily and the mainline collections keep the two kinds in separate arrays, so code
 * that wants all missions has to walk both. Daily missions also carry the settings of their slots,
 * while mainline missions come in sets with rewards of their own.
 */
#pragma once

#include "gamedata/ContentNames.h"
#include "gamedata/records/Rewards.h"

#include <boost/describe/enum.hpp>

namespace kestrel::gamedata {

// Easy is zero, so a record that nothing has filled says Easy; there is no value for "unset".
enum class MissionDifficultyLevel { Easy, Medium, Hard };
BOOST_DESCRIBE_ENUM(MissionDifficultyLevel, Easy, Medium, Hard)

enum class MetaMissionType {
    Use_Currency,
    Upgrade_ToLevel,
    Upgrade_Times,
    Complete_DailyMissions,
    Buy_Product,
    Reach_Level
};
// Boost.Describe knows just the enumerators listed here, so a new one has to be added to this list
// as well as to the enum.
BOOST_DESCRIBE_ENUM(MetaMissionType, Use_Currency, Upgrade_ToLevel, Upgrade_Times, Complete_DailyMissions, Buy_Product,
                    Reach_Level)

enum class MissionNotificationType { None = 0, Everything = 10, Percentage = 20, Value = 30 };
BOOST_DESCRIBE_ENUM(MissionNotificationType, None, Everything, Percentage, Value)

/// Documents carry these numbers.
enum class GameplayMissionPropertyType {
    // Enumerators without a number count on from the one before: Pickup_Any_Powerup is 11 and
    // Pickup_Secret_Star 18, Action_SteamVent is 209. One inserted in the middle would shift those
    // after it and change what existing documents mean, so a new one goes at the end of its group,
    // such as 19 after Pickup_Secret_Star.
    None = 0,
    Pickup_Coin = 10,
    Pickup_Any_Powerup,
    Pickup_Magnet,
    Pickup_Coin_Doubler,
    Pickup_Coin_Sack,
    Pickup_Bouncy_Shield,
    Pickup_Board_Charge,
    Pickup_Battery,
    Pickup_Secret_Star,
    Activate_Board = 100,
    Activate_Perk,
    Action_Ride_Board_Distance = 200,
    Action_Run_Distance,
    Action_Stomp_Caches,
    Action_Revive,
    Action_Rolling,
    Action_Stomping,
    Action_Jumping,
    Action_Diving,
    Action_Grounded,
    Action_SteamVent,
    Score = 300,
    // Takes 301 by counting on from Score, although its name marks it as a condition.
    Condition_Multiplier_Level
};
BOOST_DESCRIBE_ENUM(GameplayMissionPropertyType, None, Pickup_Coin, Pickup_Any_Powerup, Pickup_Magnet,
                    Pickup_Coin_Doubler, Pickup_Coin_Sack, Pickup_Bouncy_Shield, Pickup_Board_Charge, Pickup_Battery,
                    Pickup_Secret_Star, Activate_Board, Activate_Perk, Action_Ride_Board_Distance, Action_Run_Distance,
                    Action_Stomp_Caches, Action_Revive, Action_Rolling, Action_Stomping, Action_Jumping, Action_Diving,
                    Action_Grounded, Action_SteamVent, Score, Condition_Multiplier_Level)

struct MissionNotification {
    MissionNotificationType Type{};
    int Threshold = 0;

    void Describe(auto& field) {
        field("type", Type);
        field("value", Threshold);
    }
};

/// What the two kinds of mission share. Can be written as a document, but not read.
struct IMissionData {
    DataTag MissionId;
    DataTag RiderTag;                             ///< None for any rider.
    Naming<DataTag, Names::District> DistrictTag; ///< None for any district.
    int XP = 0;
    NullableArray<Reward> Rewards;
    int AmountToComplete = 0;
    MissionTextId LocalizationId;
    NullableArray<MissionNotification> Notifications;
    MissionDifficultyLevel DifficultyLevel{};

    // Uses the member names as keys, capitals included, whereas the two derived records use
    // lower-case ones. Describe is not virtual: the static type decides, so a GameplayMissionData
    // reached as an IMissionData gives these keys and leaves out its own.
    void Describe(auto& field) {
        field("MissionId", MissionId);
        field("RiderTag", RiderTag);
        field("DistrictTag", DistrictTag);
        field("XP", XP);
        field("Rewards", Rewards);
        field("AmountToComplete", AmountToComplete);
        field("LocalizationId", LocalizationId);
        field("Notifications", Notifications);
        field("DifficultyLevel", DifficultyLevel);
    }

protected:
    // Leaves out DifficultyLevel, which each derived Describe adds itself as its last key. A
    // further kind of mission has to do the same, or its difficulty is neither read nor written.
    void DescribeSharedKeys(auto& field) {
        field("missionId", MissionId);
        field("rider", RiderTag);
        field("district", DistrictTag);
        field("xp", XP);
        field("rewards", Rewards);
        field("amountToComplete", AmountToComplete);
        field("localizationId", LocalizationId);
        field("notifications", Notifications);
    }
};

/// A mission fulfilled in runs.
struct GameplayMissionData : IMissionData {
    NullableArray<GameplayMissionPropertyType> ProgressProperties;
    NullableArray<GameplayMissionPropertyType> ConditionProperties;
    bool CompleteInOneRun = false;

    // Hides the Describe of the base, so the capitalised keys do not appear beside these.
    void Describe(auto& field) {
        DescribeSharedKeys(field);
        field("progressProperties", ProgressProperties);
        field("conditionProperties", ConditionProperties);
        field("completeInOneRun", CompleteInOneRun);
        field("difficultyLevel", DifficultyLevel);
    }
};

/// A mission fulfilled in the menus.
struct MetaMissionData : IMissionData {
    DataTag CurrencyTag;
    DataTag ProductTag;
    // Starts as Use_Currency, the zero value, so an unfilled record cannot be told from one that
    // asks for it.
    MetaMissionType Type{};

    void Describe(auto& field) {
        DescribeSharedKeys(field);
        field("currencyTag", CurrencyTag);
        field("productTag", ProductTag);
        field("type", Type);
        field("difficultyLevel", DifficultyLevel);
    }
};

struct MissionSlotUnlock {
    int PlayerLevelRequired = 0;

    void Describe(auto& field) { field("playerLevelRequired", PlayerLevelRequired); }
};

struct MissionSlotDifficultyLevel {
    MissionDifficultyLevel DifficultyLevel{};

    void Describe(auto& field) { field("difficultyLevel", DifficultyLevel); }
};

struct DailyMissionCollection {
    NullableArray<GameplayMissionData> GameplayMissions;
    NullableArray<MetaMissionData> MetaMissions;
    NullableArray<MissionSlotUnlock> MissionSlotUnlocks;
    NullableArray<MissionSlotDifficultyLevel> MissionSlotDifficultyLevels;
    int BaseMissionSlotAmount = 0;
    int AmountOfUnclaimedMissionsToAllowForReset = 0;

    void Describe(auto& field) {
        field("gameplayMissions", GameplayMissions);
        field("metaMissions", MetaMissions);
        // The key is singular although it holds an array; the next one is plural.
        field("missionSlotUnlock", MissionSlotUnlocks);
        field("missionSlotDifficultyLevels", MissionSlotDifficultyLevels);
        field("baseMissionSlotAmount", BaseMissionSlotAmount);
        field("amountOfUnclaimedMissionsToAllowForReset", AmountOfUnclaimedMissionsToAllowForReset);
    }
};

struct MainlineMissionSetData {
    NullableArray<GameplayMissionData> GameplayMissions;
    NullableArray<MetaMissionData> MetaMissions;
    // Belong to the set and are separate from the Rewards that each of its missions carries.
    NullableArray<Reward> Rewards;

    void Describe(auto& field) {
        field("gameplayMissions", GameplayMissions);
        field("metaMissions", MetaMissions);
        field("rewards", Rewards);
    }
};

struct MainlineMissionsCollection {
    NullableArray<MainlineMissionSetData> MissionSets;

    void Describe(auto& field) { field("missionSets", MissionSets); }
};

} // namespace kestrel::gamedata
