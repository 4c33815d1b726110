/*
 * Holds the data that perks attach to the player: their settings and, for perks that build up to a
 * reward, the running count. The structs have no logic of their own; systems find them by
 * component type and update the counts in place. Where several perks of one kind can be held
 * together, the component carries a list with an entry for each, as an entity is looked up by type
 * and not by perk.
 */
#pragma once

#include "core/random/WeightedRandom.h"
#include "run/pickups/BuriedComponents.h"

namespace kestrel::run {

// What perks put on the player entity. Distances are metres and times seconds.

using PowerUpList = std::shared_ptr<WeightedLoopedList<DataTag>>;

struct BoardMultiplierIncreaseComponent {};
// Empty on purpose: having the component is the whole information, and the system filters by it.
struct MagnetOnBoardPerkComponent {};
// PowerUpDuration tests only whether this is present.
struct PowerUpDurationDoublerComponent {};
struct SecretStarDoublerPerkComponent {};
struct StartWithBoardComponent {};

struct MagnetModifierComponent {
    float DurationIncrease = 0;
};

struct BouncyShieldBuffComponent {
    float DurationIncrease = 0;
};

struct CoinDoublerBuffComponent {
    float DurationIncrease = 0;
};

struct BoardChargeForCoinsComponent {
    int CoinsRequired = 0;
    int BoardCharge = 0;
    int CoinsCounted = 0;
};

struct BoardChargeWithPowerupPerkComponent {
    int Units = 0;
    float CurrentUnits = 0;
};

struct BoardEnergyModifierPerkComponent {
    float EnergyRequiredModifier = 0;
    float EnergyDrainPerSecondModifier = 0;
    bool EnergyRequiredSet = false; ///< The board has been modified.
};

struct BonusScoreFromItemsData {
    enum class ItemType { Magnet, BuriedCache };

    // Decides which query the bonus system checks and which perk tag it reports.
    ItemType Item = ItemType::Magnet;
    int Score = 0;
};

struct BonusScoreFromItemsBoardPerksComponent {
    std::vector<BonusScoreFromItemsData> ItemBonuses;
};

struct BuriedBonusComponent {
    std::vector<BuriedElement> Items;
    int PowerUpChance = 0; ///< Percent.
    PowerUpList PowerUps;
};

struct CoinSackAfterMetersComponent {
    // Gathered while riding and set back to 0 when a sack is requested.
    float CurrentDistance = 0;
    float RequiredDistance = 0;
};

struct CoinsackForBoardChargeComponent {
    std::uint32_t BoardChargePerCoinsack = 0;
};

struct CoinsFromCoinSacksBoardPerkComponent {
    int Amount = 0;
};

struct DuplicateBoardChargePerkComponent {
    int Count = 0;
    int Every = 0;
};

struct EnergyFromBuriedStompablePerkComponent {
    std::uint32_t EnergyAmount = 0;
};

struct GainBoardEnergyPerkComponent {
    int EnergyOverTime = 0;
    float Interval = 0;
    float LastTriggerTime = 0;
};

struct IncreaseBatteryDurationPerkComponent {
    float Multiplier = 0; ///< On the drain.
};

struct PickupForCoinsPerkData {
    // The member has the same name as its type, so the type is written with its namespace.
    gamedata::DataTag DataTag; ///< The perk.
    int CoinsRequired = 0;
    int CoinsCounted = 0;
};

struct PickupForCoinsPerksComponent {
    std::vector<PickupForCoinsPerkData> Perks;
};

struct PickupForPowerUpsPerkData {
    gamedata::DataTag DataTag; ///< The perk.
    int Amount = 0;
};

struct PickupForPowerUpsPerksComponent {
    std::vector<PickupForPowerUpsPerkData> Perks;
};

struct PickupFromBoardRidingPerkData {
    // Seconds ridden since the last pickup; grows only while riding.
    float TimeOnBoard = 0;
    float Duration = 0;
    PowerUpList RandomPickups; ///< When set, in place of `Pickup`.
    // Used only when RandomPickups is null.
    DataTag Pickup;
    DataTag PerkDataTag;
};

struct PickupFromBoardRidingPerksComponent {
    std::vector<PickupFromBoardRidingPerkData> Perks;
};

struct PowerUpAfterBoardChargeComponent {
    float AccumulatedCharge = 0;
    float RequiredBoardCharge = 0;
    PowerUpList Powerups;
};

struct PowerupAndScoreFromCrashPerkComponent {
    // Must be set before a board is lost, as the crash perk calls Next on it without a test.
    PowerUpList Powerups;
    int ExtraScore = 0;
};

struct RandomPowerUpPerkComponent {
    float PowerUpPerDistance = 0;
    float DistanceRan = 0;
    PowerUpList PowerUps;
};

struct ScoreFromBoardActivationBoardPerkComponent {
    std::uint32_t Score = 0;
};

} // namespace kestrel::run
