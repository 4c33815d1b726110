/*
 * Holds the upgrades of perks, each a small record of values tied to the level from which it
 * applies. Every upgrade offers that level through UnlockLevel(), which lets generic code accept
 * them all by the IUnlockLevel concept without a common base class. Their Describe methods first
 * pass the level to DescribeUnlockLevel for the repeated key, then list the real members. Only the
 * "level" key sets Level.
 */
#pragma once

#include "gamedata/DataTag.h"
#include "gamedata/records/Nullable.h"

namespace kestrel::gamedata {

/// Anything that applies from a level of its rider or board on.
template <class T>
concept IUnlockLevel = requires(const T& entry) {
    { entry.UnlockLevel() } -> std::same_as<int>;
};

/// "UnlockLevel" repeats the level in a written document; when read it must be a number but sets nothing.
void DescribeUnlockLevel(auto& field, int level) {
    // A reader fills its fields after Describe has returned, so this must outlive the call.
    thread_local int echo = 0;
    // Set anew on each call, so a number left over from reading is not written later. A document
    // with "UnlockLevel" 7 and "level" 3 yields Level 3, since 7 lands in echo and stays there;
    // written back, both keys say 3.
    echo = level;
    field("UnlockLevel", echo);
}

/// One kind of extra item out of a buried cache.
struct BuriedBonusElement {
    // The qualifier is needed because the member has the name of its type, which would otherwise
    // change its meaning within the class.
    gamedata::DataTag DataTag;
    int Amount = 0;

    void Describe(auto& field) {
        field("dataTag", DataTag);
        field("amount", Amount);
    }
};

struct PerkMagnetOnBoardUpgrade {
    // A float here, while PickupForCoinsUpgrade has an int under the same key, so a fraction fits
    // only this one.
    float DurationIncrease = 0;
    int Level = 0;

    // Const and returning a plain int, as the concept demands; a reference or another integer type
    // would fail its same_as<int>.
    [[nodiscard]] int UnlockLevel() const { return Level; }

    void Describe(auto& field) {
        DescribeUnlockLevel(field, Level);
        field("durationIncrease", DurationIncrease);
        field("level", Level);
    }
};

struct PerkBoardChargeForCoinUpgrade {
    // Level comes last here but first in later records, which matters when values are given by
    // position: {50, 2, 3} means 50 coins, a charge of 2 and level 3.
    int CoinsRequired = 0;
    int BoardCharge = 0;
    int Level = 0;

    [[nodiscard]] int UnlockLevel() const { return Level; }

    void Describe(auto& field) {
        DescribeUnlockLevel(field, Level);
        field("coinsRequired", CoinsRequired);
        field("boardCharge", BoardCharge);
        field("level", Level);
    }
};

struct RandomPowerUpUpgrade {
    float Distance = 0;
    int Level = 0;

    [[nodiscard]] int UnlockLevel() const { return Level; }

    void Describe(auto& field) {
        DescribeUnlockLevel(field, Level);
        field("distance", Distance);
        field("level", Level);
    }
};

struct BoardMultiplierIncreaseUpgrade {
    float Increase = 0;
    int Level = 0;

    [[nodiscard]] int UnlockLevel() const { return Level; }

    void Describe(auto& field) {
        DescribeUnlockLevel(field, Level);
        field("increase", Increase);
        field("level", Level);
    }
};

struct BoardChargeWithPowerupUpgrade {
    int Units = 0;
    int Level = 0;

    [[nodiscard]] int UnlockLevel() const { return Level; }

    void Describe(auto& field) {
        DescribeUnlockLevel(field, Level);
        // The key differs from the member name, as does "metersRequired" in the next record.
        field("unitsRequired", Units);
        field("level", Level);
    }
};

struct CoinSackAfterMetersUpgrade {
    int Meters = 0;
    int Level = 0;

    [[nodiscard]] int UnlockLevel() const { return Level; }

    void Describe(auto& field) {
        DescribeUnlockLevel(field, Level);
        field("metersRequired", Meters);
        field("level", Level);
    }
};

struct PickupForPowerUpsUpgrade {
    int Amount = 0;
    int Level = 0;

    [[nodiscard]] int UnlockLevel() const { return Level; }

    void Describe(auto& field) {
        DescribeUnlockLevel(field, Level);
        field("amount", Amount);
        field("level", Level);
    }
};

struct BuriedBonusUpgrade {
    NullableArray<BuriedBonusElement> Items;
    // Whole numbers from the percent scale: 25 stands for one chance in four, not 0.25.
    int PowerUpChance = 0; ///< Percent.
    int Level = 0;

    [[nodiscard]] int UnlockLevel() const { return Level; }

    void Describe(auto& field) {
        DescribeUnlockLevel(field, Level);
        field("items", Items);
        field("powerUpChance", PowerUpChance);
        field("level", Level);
    }
};

struct GainBoardEnergyUpgrade {
    int Level = 0;
    // Not a rate, despite the name: with 2 here, three grants bring 6 charges, whatever Interval
    // is.
    int EnergyOverTime = 0; ///< Board charges at each grant.
    float Interval = 0;

    [[nodiscard]] int UnlockLevel() const { return Level; }

    void Describe(auto& field) {
        DescribeUnlockLevel(field, Level);
        field("level", Level);
        field("energyOverTime", EnergyOverTime);
        field("interval", Interval);
    }
};

// Shared by the perks that give batteries, board charges and power-ups for riding. It does not say
// which pickup is meant; the perk that holds it does.
struct PickupFromBoardRidingUpgrade {
    int Level = 0;
    float Duration = 0; ///< Seconds of riding between two pickups.

    [[nodiscard]] int UnlockLevel() const { return Level; }

    void Describe(auto& field) {
        DescribeUnlockLevel(field, Level);
        field("level", Level);
        field("duration", Duration);
    }
};

struct PickupForCoinsUpgrade {
    int Level = 0;
    int DurationIncrease = 0;

    [[nodiscard]] int UnlockLevel() const { return Level; }

    void Describe(auto& field) {
        DescribeUnlockLevel(field, Level);
        field("level", Level);
        field("durationIncrease", DurationIncrease);
    }
};

struct CoinSackForBoardChargeUpgrade {
    int Level = 0;
    // Unsigned, so comparing it with a negative int converts that int to a huge number; convert to
    // a signed type before subtracting.
    std::uint32_t Amount = 0;

    [[nodiscard]] int UnlockLevel() const { return Level; }

    void Describe(auto& field) {
        DescribeUnlockLevel(field, Level);
        field("level", Level);
        field("amount", Amount);
    }
};

struct PowerUpFromBoardChargesUpgrade {
    int Level = 0;
    int BoardChargesForPowerup = 0;

    [[nodiscard]] int UnlockLevel() const { return Level; }

    void Describe(auto& field) {
        DescribeUnlockLevel(field, Level);
        field("level", Level);
        field("boardChargesForPowerup", BoardChargesForPowerup);
    }
};

struct PowerupAndScoreFromCrashUpgrade {
    int Level = 0;
    int ExtraScore = 0;

    [[nodiscard]] int UnlockLevel() const { return Level; }

    void Describe(auto& field) {
        DescribeUnlockLevel(field, Level);
        field("level", Level);
        field("extraScore", ExtraScore);
    }
};

struct EnergyFromBuriedStompableUpgrade {
    int Level = 0;
    std::uint32_t EnergyAmount = 0;

    [[nodiscard]] int UnlockLevel() const { return Level; }

    void Describe(auto& field) {
        DescribeUnlockLevel(field, Level);
        field("level", Level);
        field("energyAmount", EnergyAmount);
    }
};

// Serves both the magnet and the buried cache bonus, so a member added for one appears in the
// documents of the other.
struct BonusScoreFromItemUpgrade {
    int Level = 0;
    int Score = 0;

    [[nodiscard]] int UnlockLevel() const { return Level; }

    void Describe(auto& field) {
        DescribeUnlockLevel(field, Level);
        field("level", Level);
        field("score", Score);
    }
};

struct ScoreFromBoardActivationUpgrade {
    int Level = 0;
    // Unsigned, unlike the Score of BonusScoreFromItemUpgrade, so code that handles both has to
    // settle on one type.
    std::uint32_t Score = 0;

    [[nodiscard]] int UnlockLevel() const { return Level; }

    void Describe(auto& field) {
        DescribeUnlockLevel(field, Level);
        field("level", Level);
        field("score", Score);
    }
};

struct CoinsFromCoinSacksUpgrade {
    int Level = 0;
    int Amount = 0;

    [[nodiscard]] int UnlockLevel() const { return Level; }

    void Describe(auto& field) {
        DescribeUnlockLevel(field, Level);
        field("level", Level);
        field("amount", Amount);
    }
};

} // namespace kestrel::gamedata
