/*
 * Holds the values of perks and gathers them in PerksCollection, one pointer for each perk. Perks
 * of the same shape share a template or a record, and the aliases give those shapes the names of
 * the perks. Describe passes from the collection to a perk and on to its upgrades, whose level
 * handling comes from PerkUpgrades.h. Perks without an upgrade list carry their level themselves,
 * and some of these also offer UnlockLevel() so that they meet the IUnlockLevel concept.
 */
#pragma once

#include "gamedata/records/PerkUpgrades.h"

#include <memory>

namespace kestrel::gamedata {

/// One entry of a weighted list of power-up pickups.
struct PowerUp {
    DataTag PowerUpDataTag;
    // Relative to the sum of the list, not a percentage: of two entries weighing 1 and 3, the
    // first is drawn one time in four.
    float Weight = 0;

    void Describe(auto& field) {
        field("dataTag", PowerUpDataTag);
        field("weight", Weight);
    }
};

/// A perk that is only its upgrades.
template <class Upgrade>
struct LevelledPerkData {
    // Copying the array copies pointers, so a change made to an upgrade through one copy shows in
    // the others.
    NullableArray<std::shared_ptr<Upgrade>> Upgrades;

    void Describe(auto& field) { field("upgrades", Upgrades); }
};

/// A perk that hands out power-ups drawn from a weighted list.
template <class Upgrade>
struct PowerUpPerkData {
    NullableArray<std::shared_ptr<Upgrade>> Upgrades;
    // One list for the whole perk: the upgrades change its values by level, but not which
    // power-ups can be drawn.
    NullableArray<PowerUp> PowerUps;

    void Describe(auto& field) {
        field("upgrades", Upgrades);
        field("powerUps", PowerUps);
    }
};

using PerkMagnetOnBoard = LevelledPerkData<PerkMagnetOnBoardUpgrade>;
using PerkBoardChargeForCoin = LevelledPerkData<PerkBoardChargeForCoinUpgrade>;
using BoardChargeWithPowerup = LevelledPerkData<BoardChargeWithPowerupUpgrade>;
using BoardMultiplierIncrease = LevelledPerkData<BoardMultiplierIncreaseUpgrade>;
using GainBoardEnergy = LevelledPerkData<GainBoardEnergyUpgrade>;
using CoinSackAfterMeters = LevelledPerkData<CoinSackAfterMetersUpgrade>;
using BatteryFromBoardRiding = LevelledPerkData<PickupFromBoardRidingUpgrade>;
using BoardChargeFromBoardRiding = LevelledPerkData<PickupFromBoardRidingUpgrade>;
using UpgradablePickupForPowerUps = LevelledPerkData<PickupForPowerUpsUpgrade>;
using CoinSackForBoardCharge = LevelledPerkData<CoinSackForBoardChargeUpgrade>;
using EnergyFromBuriedStompable = LevelledPerkData<EnergyFromBuriedStompableUpgrade>;
using BonusScoreFromItem = LevelledPerkData<BonusScoreFromItemUpgrade>;
using ScoreFromBoardActivation = LevelledPerkData<ScoreFromBoardActivationUpgrade>;
using CoinsFromCoinSacks = LevelledPerkData<CoinsFromCoinSacksUpgrade>;
using RandomPowerUp = PowerUpPerkData<RandomPowerUpUpgrade>;
using BuriedBonus = PowerUpPerkData<BuriedBonusUpgrade>;
using PowerupAndScoreFromCrash = PowerUpPerkData<PowerupAndScoreFromCrashUpgrade>;
using PowerUpFromBoardRiding = PowerUpPerkData<PickupFromBoardRidingUpgrade>;

// Has the members of PowerUpPerkData but declares and describes the power-ups first, so it is a
// type of its own and not an alias.
struct PowerUpFromBoardCharges {
    NullableArray<PowerUp> PowerUps;
    NullableArray<std::shared_ptr<PowerUpFromBoardChargesUpgrade>> Upgrades;

    void Describe(auto& field) {
        field("powerUps", PowerUps);
        field("upgrades", Upgrades);
    }
};

struct UpgradablePickupForCoins {
    // Applies to the perk as a whole; its upgrades carry a level and a longer duration, but no
    // coin count.
    int CoinsRequired = 0;
    NullableArray<std::shared_ptr<PickupForCoinsUpgrade>> Upgrades;

    void Describe(auto& field) {
        field("coinsRequired", CoinsRequired);
        field("upgrades", Upgrades);
    }
};

/// A perk without values: it is on from its level.
struct SwitchPerkData {
    // Zero until filled. Whether the perk has a record at all is told by its pointer in
    // PerksCollection, not by this number.
    int Level = 0;

    void Describe(auto& field) { field("level", Level); }
};

using StartWithBoard = SwitchPerkData;
using PowerUpDurationDoubler = SwitchPerkData;
using SecretStarDoubler = SwitchPerkData;

// Carries a level but has no UnlockLevel(), so it does not satisfy IUnlockLevel and writes no
// "UnlockLevel" key. The same holds for SwitchPerkData and BoardEnergyModifier.
struct IncreaseBatteryDuration {
    int Level = 0;
    float Multiplier = 0;

    void Describe(auto& field) {
        field("level", Level);
        field("multiplier", Multiplier);
    }
};

/// The irregular keys are those of the delivered documents.
struct BoardEnergyModifier {
    int Level = 0;
    float EnergyRequiredModifier = 0;
    float EnergyDrainPerSecondModifier = 0;

    void Describe(auto& field) {
        field("level", Level);
        field("EnergyRequired-Modifier", EnergyRequiredModifier);
        // "Modifer" is part of the key as documents spell it; with the spelling changed, the value
        // would no longer be found under it.
        field("EnergyDrainPerSecond-Modifer", EnergyDrainPerSecondModifier);
    }
};

// A single step with its own level, in contrast to UpgradablePickupForCoins, which keeps its
// levels in a list.
struct PickupForCoins {
    int CoinsRequired = 0;
    int Level = 0;

    [[nodiscard]] int UnlockLevel() const { return Level; }

    void Describe(auto& field) {
        DescribeUnlockLevel(field, Level);
        field("coinsRequired", CoinsRequired);
        field("level", Level);
    }
};

// Has no value besides its level, yet differs from SwitchPerkData in meeting IUnlockLevel and in
// writing the level under both keys.
struct PickupForPowerUps {
    int Level = 0;

    [[nodiscard]] int UnlockLevel() const { return Level; }

    void Describe(auto& field) {
        DescribeUnlockLevel(field, Level);
        field("level", Level);
    }
};

struct DuplicateBoardCharges {
    int Level = 0;
    // Zero in an unfilled record, so code that divides by it or takes a remainder has to rule that
    // out first.
    int Every = 0;

    [[nodiscard]] int UnlockLevel() const { return Level; }

    void Describe(auto& field) {
        DescribeUnlockLevel(field, Level);
        field("level", Level);
        field("every", Every);
    }
};

/// The values of every perk; any of them may be absent. Copies share the records.
struct PerksCollection {
    // Null when the perk has no values, so test each pointer before using it. Since copies of the
    // collection share the records, a change through one copy reaches all of them.
    std::shared_ptr<PerkMagnetOnBoard> MagnetOnBoard;
    std::shared_ptr<PerkBoardChargeForCoin> BoardChargeForCoin;
    // Members named like their type need the gamedata:: qualifier; those with a name of their own,
    // such as CoinDoublerForCoins, do without.
    std::shared_ptr<gamedata::StartWithBoard> StartWithBoard;
    std::shared_ptr<gamedata::BoardChargeWithPowerup> BoardChargeWithPowerup;
    std::shared_ptr<gamedata::PowerUpDurationDoubler> PowerUpDurationDoubler;
    std::shared_ptr<gamedata::RandomPowerUp> RandomPowerUp;
    std::shared_ptr<gamedata::SecretStarDoubler> SecretStarDoubler;
    std::shared_ptr<gamedata::BoardMultiplierIncrease> BoardMultiplierIncrease;
    std::shared_ptr<gamedata::GainBoardEnergy> GainBoardEnergy;
    // The same type as BoardChargeFromBoardRiding, because both aliases name one template
    // instance. The compiler does not notice if the two are swapped, and overloads cannot tell
    // them apart.
    std::shared_ptr<gamedata::BatteryFromBoardRiding> BatteryFromBoardRiding;
    std::shared_ptr<gamedata::CoinSackAfterMeters> CoinSackAfterMeters;
    std::shared_ptr<gamedata::IncreaseBatteryDuration> IncreaseBatteryDuration;
    // Shares its type with BouncyShieldForCoins; only the member and its key say which pickup the
    // coins bring.
    std::shared_ptr<UpgradablePickupForCoins> CoinDoublerForCoins;
    std::shared_ptr<UpgradablePickupForCoins> BouncyShieldForCoins;
    std::shared_ptr<PickupForCoins> CoinSackForCoins;
    std::shared_ptr<gamedata::BuriedBonus> BuriedBonus;
    std::shared_ptr<UpgradablePickupForPowerUps> BoardChargeForPowerUps;
    // A single record with one level, while BoardChargeForPowerUps above holds a list of upgrades.
    std::shared_ptr<PickupForPowerUps> CoinSackForPowerUps;
    std::shared_ptr<gamedata::CoinSackForBoardCharge> CoinSackForBoardCharge;
    std::shared_ptr<PowerUpFromBoardCharges> PowerupFromBoardCharges;
    std::shared_ptr<gamedata::DuplicateBoardCharges> DuplicateBoardCharges;
    std::shared_ptr<gamedata::PowerupAndScoreFromCrash> PowerupAndScoreFromCrash;
    std::shared_ptr<gamedata::EnergyFromBuriedStompable> EnergyFromBuriedStompable;
    std::shared_ptr<gamedata::BoardEnergyModifier> BoardEnergyModifier;
    std::shared_ptr<BonusScoreFromItem> BonusScoreFromMagnets;
    std::shared_ptr<BonusScoreFromItem> BonusScoreFromBuriedCaches;
    std::shared_ptr<gamedata::ScoreFromBoardActivation> ScoreFromBoardActivation;
    std::shared_ptr<gamedata::CoinsFromCoinSacks> CoinsFromCoinSacks;
    std::shared_ptr<gamedata::BoardChargeFromBoardRiding> BoardChargeFromBoardRiding;
    std::shared_ptr<gamedata::PowerUpFromBoardRiding> PowerUpFromBoardRiding;

    // A new perk needs a line here besides its member; without it the pointer is neither filled
    // from a document nor written to one.
    void Describe(auto& field) {
        field("magnetOnBoard", MagnetOnBoard);
        field("boardChargeForCoin", BoardChargeForCoin);
        field("startWithBoard", StartWithBoard);
        field("boardChargeWithPowerup", BoardChargeWithPowerup);
        field("powerUpDurationDoubler", PowerUpDurationDoubler);
        field("randomPowerUp", RandomPowerUp);
        field("secretStarDoubler", SecretStarDoubler);
        field("boardMultiplierIncrease", BoardMultiplierIncrease);
        field("gainBoardEnergy", GainBoardEnergy);
        field("batteryFromBoardRiding", BatteryFromBoardRiding);
        field("coinSackAfterMeters", CoinSackAfterMeters);
        field("increaseBatteryDuration", IncreaseBatteryDuration);
        field("coinDoublerForCoins", CoinDoublerForCoins);
        field("bouncyShieldForCoins", BouncyShieldForCoins);
        field("coinSackForCoins", CoinSackForCoins);
        field("buriedBonus", BuriedBonus);
        field("boardChargeForPowerUps", BoardChargeForPowerUps);
        field("coinSackForPowerUps", CoinSackForPowerUps);
        // This key and the next write "charges" in lower case, unlike "duplicateBoardCharges"
        // after them, so they cannot be derived from the member names.
        field("coinSackForBoardcharges", CoinSackForBoardCharge);
        field("powerupFromBoardcharges", PowerupFromBoardCharges);
        field("duplicateBoardCharges", DuplicateBoardCharges);
        field("powerupAndScoreFromCrash", PowerupAndScoreFromCrash);
        field("energyFromBuriedStompable", EnergyFromBuriedStompable);
        field("boardEnergyModifier", BoardEnergyModifier);
        field("bonusScoreFromMagnets", BonusScoreFromMagnets);
        field("bonusScoreFromBuriedCaches", BonusScoreFromBuriedCaches);
        field("scoreFromBoardActivation", ScoreFromBoardActivation);
        field("coinsFromCoinSacks", CoinsFromCoinSacks);
        field("boardChargeFromBoardRiding", BoardChargeFromBoardRiding);
        field("powerUpFromBoardRiding", PowerUpFromBoardRiding);
    }
};

} // namespace kestrel::gamedata
