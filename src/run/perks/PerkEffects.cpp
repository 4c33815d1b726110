/*
 * Turns a perk tag and a level into components on the player entity. UsePerk builds a short-lived
 * Outfitter that runs the tag through two switches, one for rider perks and one for board perks. A
 * levelled perk picks its upgrade through InForce and takes its numbers from there, while a perk
 * without levels needs only its entry in the PerksCollection. The components hold values for other
 * systems to read later; nothing here triggers a perk. Some perks append to a shared list or add
 * to a multiplier, so giving one of those twice would count it twice.
 */
#include "run/perks/PerkEffects.h"

#include "core/logging/Logs.h"
#include "gamedata/DataTags.h"
#include "gamedata/Queries.h"
#include "run/boards/BoardComponents.h"
#include "run/perks/PerkComponents.h"

namespace kestrel::run {
namespace {

using namespace DataTags::RiderPerks;
namespace BoardPerks = DataTags::BoardPerks;
namespace Themed = DataTags::Themed;

/// The same in every run, so a rider's gifts always come in the same order.
constexpr int PowerUpSeed = 1337;

// Each call builds its own randomizer from the same seed, so drawing from one perk's list does not
// shift the order of another's.
PowerUpList ToWeightedLoopedList(std::span<const PowerUp> powerUps) {
    std::vector<WeightedEntry<DataTag>> entries;
    for (const PowerUp& powerUp : powerUps) {
        entries.push_back({powerUp.Weight, powerUp.PowerUpDataTag});
    }
    return std::make_shared<WeightedLoopedList<DataTag>>(entries,
                                                         std::make_shared<DeterministicRandomizer>(PowerUpSeed));
}

/// False, with a report, when the value that the perk cannot do without is zero.
bool IsConfigured(int requiredValue, std::string_view perkName) {
    // Only zero is refused. A negative value passes here and is left to the system that reads it;
    // PickupForCoinsPerksSystem, for one, ignores a threshold below 1.
    if (requiredValue == 0) {
        Logs::Game().Exception(MisConfiguredPerkException(fmt::format("{} Perk miss configured!", perkName)));
    }
    return requiredValue != 0;
}

/// One perk being given to one player. Levelled perks add nothing while no upgrade is in force.
class Outfitter {
public:
    Outfitter(DataTag perk, EcsWorld& world, Entity player, int level)
        : _perk(perk), _world(world), _player(player), _level(level) {}

    // The switch has no default, so a tag without a case leaves the player as it is. That lets
    // UsePerk offer the same tag to both switches without asking which kind of perk it is.
    void GiveRiderPerk(const PerksCollection& perks) {
        switch (_perk) {
        case Ids_MagnetOnBoard:
            // One perk, two components: a marker and the extra duration from the upgrade. Both
            // stand behind the same null check, so the player gets both or neither.
            if (const auto* upgrade = InForce(perks.MagnetOnBoard)) {
                Component<MagnetOnBoardPerkComponent>();
                Component<MagnetModifierComponent>() = {upgrade->DurationIncrease};
            }
            break;
        case Ids_StartWithBoard:
            GiveMarker<StartWithBoardComponent>(perks.StartWithBoard);
            break;
        case Ids_BoardChargeForCoins:
            if (const auto* upgrade = InForce(perks.BoardChargeForCoin)) {
                // The two values are matched by position, not by name, so swapping the fields in
                // the component would swap price and reward.
                Component<BoardChargeForCoinsComponent>() = {upgrade->CoinsRequired, upgrade->BoardCharge};
            }
            break;
        case Ids_RandomPowerUp:
            if (const auto* upgrade = InForce(perks.RandomPowerUp)) {
                // The distance depends on the level, but the power-ups come from the perk entry
                // and are the same at every level. Reading the entry is fine here, as InForce
                // returns an upgrade only for an entry that exists.
                Component<RandomPowerUpPerkComponent>() = {.PowerUpPerDistance = upgrade->Distance,
                                                           .PowerUps =
                                                               ToWeightedLoopedList(perks.RandomPowerUp->PowerUps)};
            }
            break;
        case Ids_PowerUpDurationDoubler:
            GiveMarker<PowerUpDurationDoublerComponent>(perks.PowerUpDurationDoubler);
            break;
        case Ids_BoardMultiplierIncrease:
            if (const auto* upgrade = InForce(perks.BoardMultiplierIncrease)) {
                // Adds to the multiplier instead of replacing it, so what the config already holds
                // is kept: 2 with an Increase of 3 gives 5. A second call for the same perk would
                // make it 8.
                Component<BoardConfigComponent>().Multiplier += upgrade->Increase;
                Component<BoardMultiplierIncreaseComponent>();
            }
            break;
        case Ids_BoardChargeWithPowerup:
            if (const auto* upgrade = InForce(perks.BoardChargeWithPowerup)) {
                Component<BoardChargeWithPowerupPerkComponent>() = {.Units = upgrade->Units};
            }
            break;
        case Ids_SecretStarDoubler:
            GiveMarker<SecretStarDoublerPerkComponent>(perks.SecretStarDoubler);
            break;
        case Ids_GainBoardEnergy:
            if (const auto* upgrade = InForce(perks.GainBoardEnergy)) {
                Component<GainBoardEnergyPerkComponent>() = {upgrade->EnergyOverTime, upgrade->Interval};
            }
            break;
        case Ids_IncreaseBatteryDuration:
            if (const auto& entry = perks.IncreaseBatteryDuration) {
                // Stores the inverse of the configured multiplier. A multiplier of zero, which
                // cannot be inverted, becomes a factor of 1. The level plays no part in this perk.
                Component<IncreaseBatteryDurationPerkComponent>() = {entry->Multiplier != 0 ? 1 / entry->Multiplier
                                                                                            : 1};
            }
            break;
        case Ids_CoinSackAfterMeters:
            if (const auto* upgrade = InForce(perks.CoinSackAfterMeters)) {
                Component<CoinSackAfterMetersComponent>() = {.RequiredDistance = static_cast<float>(upgrade->Meters)};
            }
            break;
        case Ids_GainBatteryOnBoard:
            // The upgrade may be null here, since GivePickupWhileRiding makes the check.
            GivePickupWhileRiding(InForce(perks.BatteryFromBoardRiding), Themed::PickupBattery);
            break;
        case Ids_BouncyShieldForCoins:
            GiveLongerPowerUpForCoins<BouncyShieldBuffComponent>(perks.BouncyShieldForCoins, "Bouncy Shield For Coins");
            break;
        case Ids_CoinDoublerForCoins:
            GiveLongerPowerUpForCoins<CoinDoublerBuffComponent>(perks.CoinDoublerForCoins, "Coin Doubler For Coins");
            break;
        case Ids_CoinSackForCoins:
            GivePickupForCoins(perks.CoinSackForCoins, "Coin Sack For Coins");
            break;
        case Ids_BuriedBonus:
            if (const auto* upgrade = InForce(perks.BuriedBonus)) {
                GiveBuriedBonus(*upgrade, perks.BuriedBonus->PowerUps);
            }
            break;
        case Ids_BoardChargeForPowerUps:
            // The null test must come first, because the second operand reads through the pointer.
            // A zero amount is reported and the perk left out, so it never enters the shared list.
            if (const auto* upgrade = InForce(perks.BoardChargeForPowerUps);
                upgrade && IsConfigured(upgrade->Amount, "Board Charge For PowerUps")) {
                Component<PickupForPowerUpsPerksComponent>().Perks.push_back({_perk, upgrade->Amount});
            }
            break;
        case Ids_CoinSackForPowerUps:
            if (perks.CoinSackForPowerUps) {
                // No upgrade is read for this perk, so the amount is fixed at one sack for each
                // kind of power-up, whatever the level.
                Component<PickupForPowerUpsPerksComponent>().Perks.push_back({_perk, 1});
            }
            break;
        case Ids_CoinSackForBoardChargePerk:
            if (const auto* upgrade = InForce(perks.CoinSackForBoardCharge)) {
                Component<CoinsackForBoardChargeComponent>() = {upgrade->Amount};
            }
            break;
        case Ids_PowerUpFromBoardCharges:
            if (const auto* upgrade = InForce(perks.PowerupFromBoardCharges)) {
                // The level sets how much charge is needed, the entry which power-ups can be
                // drawn. The charge is converted because the system compares it with a float
                // total.
                Component<PowerUpAfterBoardChargeComponent>() = {
                    .RequiredBoardCharge = static_cast<float>(upgrade->BoardChargesForPowerup),
                    .Powerups = ToWeightedLoopedList(perks.PowerupFromBoardCharges->PowerUps)};
            }
            break;
        case Ids_DuplicateBoardCharges:
            if (const auto& entry = perks.DuplicateBoardCharges) {
                // Only Every is named, so the running Count starts from its default.
                Component<DuplicateBoardChargePerkComponent>() = {.Every = entry->Every};
            }
            break;
        case Ids_PowerupAndScoreFromCrash:
            if (const auto* upgrade = InForce(perks.PowerupAndScoreFromCrash)) {
                Component<PowerupAndScoreFromCrashPerkComponent>() = {
                    ToWeightedLoopedList(perks.PowerupAndScoreFromCrash->PowerUps), upgrade->ExtraScore};
            }
            break;
        case Ids_EnergyFromBuriedStompable:
            if (const auto* upgrade = InForce(perks.EnergyFromBuriedStompable)) {
                Component<EnergyFromBuriedStompablePerkComponent>() = {upgrade->EnergyAmount};
            }
            break;
        case Ids_BoardEnergyModifier:
            if (const auto& entry = perks.BoardEnergyModifier) {
                Component<BoardEnergyModifierPerkComponent>() = {entry->EnergyRequiredModifier,
                                                                 entry->EnergyDrainPerSecondModifier};
            }
            break;
        }
    }

    // Works as GiveRiderPerk does, but for the perk of the selected board, for which the caller
    // passes the board's level and not the rider's.
    void GiveBoardPerk(const PerksCollection& perks) {
        using Item = BonusScoreFromItemsData::ItemType;
        switch (_perk) {
        case BoardPerks::BonusScoreFromMagnets:
            GiveScoreFor(Item::Magnet, InForce(perks.BonusScoreFromMagnets), "Bonus Score From Magnets");
            break;
        case BoardPerks::BonusScoreFromBuriedCaches:
            GiveScoreFor(Item::BuriedCache, InForce(perks.BonusScoreFromBuriedCaches),
                         "Bonus Score From Buried Caches");
            break;
        case BoardPerks::ScoreFromBoardActivation:
            if (const auto* upgrade = InForce(perks.ScoreFromBoardActivation)) {
                Component<ScoreFromBoardActivationBoardPerkComponent>() = {upgrade->Score};
            }
            break;
        case BoardPerks::CoinsFromCoinSacks:
            if (const auto* upgrade = InForce(perks.CoinsFromCoinSacks)) {
                Component<CoinsFromCoinSacksBoardPerkComponent>() = {upgrade->Amount};
            }
            break;
        case BoardPerks::BoardChargeFromBoardRiding:
            GivePickupWhileRiding(InForce(perks.BoardChargeFromBoardRiding), Themed::PickupBoardCharge);
            break;
        case BoardPerks::PowerUpFromBoardRiding:
            if (const auto* upgrade = InForce(perks.PowerUpFromBoardRiding)) {
                // None takes the place of the fixed pickup, because the list supplies the gift.
                // The list is built inside the null check, as it reads the entry.
                GivePickupWhileRiding(upgrade, DataTag::None,
                                      ToWeightedLoopedList(perks.PowerUpFromBoardRiding->PowerUps));
            }
            break;
        }
    }

private:
    template <class T>
    T& Component() {
        // Adds the component on first use and returns the existing one after that. Cases that
        // assign to the result replace its content; those that append or add keep what earlier
        // perks put there.
        return _world.GetOrAdd<T>(_player);
    }

    template <class Entry>
    auto InForce(const std::shared_ptr<Entry>& entry) const
        -> decltype(UnlockHelpers::GetLatestUpgradeForLevel(entry->Upgrades, 0)) {
        // Null has two causes that callers need not tell apart: the game data lacks the perk, or
        // no upgrade is in force at this level.
        return entry ? UnlockHelpers::GetLatestUpgradeForLevel(entry->Upgrades, _level) : nullptr;
    }

    template <class Marker>
    void GiveMarker(const std::shared_ptr<SwitchPerkData>& entry) {
        // A switch perk carries no numbers, so its presence in the game data decides and the level
        // is not consulted.
        if (entry) {
            Component<Marker>();
        }
    }

    template <class Entry>
    bool GivePickupForCoins(const std::shared_ptr<Entry>& entry, std::string_view name) {
        // A missing entry is passed over silently, while a zero threshold is reported. The entry
        // must be tested first, since the threshold is read through it.
        if (!entry || !IsConfigured(entry->CoinsRequired, name)) {
            return false;
        }
        // The tag is stored with the threshold because perks of this kind share one list, and
        // GiftOf later derives the pickup from it.
        Component<PickupForCoinsPerksComponent>().Perks.push_back({_perk, entry->CoinsRequired});
        return true;
    }

    template <class Buff>
    void GiveLongerPowerUpForCoins(const std::shared_ptr<UpgradablePickupForCoins>& entry, std::string_view name) {
        const auto* upgrade = InForce(entry);
        // The pickup does not depend on the level; only the longer duration does.
        // GivePickupForCoins therefore stands on the left, so that it runs even without an
        // upgrade. If it refuses the perk, no buff is given either.
        if (GivePickupForCoins(entry, name) && upgrade) {
            Component<Buff>() = {static_cast<float>(upgrade->DurationIncrease)};
        }
    }

    void GivePickupWhileRiding(const PickupFromBoardRidingUpgrade* upgrade, DataTag pickup, PowerUpList random = {}) {
        if (upgrade) {
            // Appended, so a rider perk and a board perk of this kind can be held side by side,
            // each with its own tag.
            Component<PickupFromBoardRidingPerksComponent>().Perks.push_back({.Duration = upgrade->Duration,
                                                                              .RandomPickups = std::move(random),
                                                                              .Pickup = pickup,
                                                                              .PerkDataTag = _perk});
        }
    }

    void GiveScoreFor(BonusScoreFromItemsData::ItemType item, const BonusScoreFromItemUpgrade* upgrade,
                      std::string_view name) {
        if (upgrade && IsConfigured(upgrade->Score, name)) {
            Component<BonusScoreFromItemsBoardPerksComponent>().ItemBonuses.push_back({item, upgrade->Score});
        }
    }

    void GiveBuriedBonus(const BuriedBonusUpgrade& upgrade, std::span<const PowerUp> powerUps) {
        BuriedBonusComponent& bonus = Component<BuriedBonusComponent>();
        // Replaces the whole component, including its Items, so it has to come before the loop
        // that fills them.
        bonus = {.PowerUpChance = upgrade.PowerUpChance, .PowerUps = ToWeightedLoopedList(powerUps)};
        for (const BuriedBonusElement& item : upgrade.Items) {
            bonus.Items.push_back({item.DataTag, item.Amount});
        }
    }

    DataTag _perk;
    // Borrowed; the outfitter lives no longer than the UsePerk call that made it.
    EcsWorld& _world;
    Entity _player;
    // The level of the rider or of the board, depending on which of them the perk belongs to.
    int _level;
};

} // namespace

// Does not ask whether the perk is unlocked; PlayerPerksRunSystem checks that before it calls.
void UsePerk(DataTag perk, const PerksCollection& perks, EcsWorld& world, Entity player, int level) {
    Outfitter outfitter(perk, world, player, level);
    outfitter.GiveRiderPerk(perks);
    outfitter.GiveBoardPerk(perks);
}

} // namespace kestrel::run
