/*
 * Builds the table of rider and board perks and answers lookups in it by tag. MakePerks fills it
 * on the first call of Perks, with a SinglePerk where the perk has one fixed record and a
 * LevelledPerk where it improves through a list of upgrades. An entry holds no game values itself:
 * it keeps pointers to members and reads them from whichever PerksCollection the caller passes in.
 * TryGetPerk, GetPerk and GetSortedPerks go through the table, while HasPerk looks only at a
 * rider's own list.
 */
#include "economy/perks/PerkContainer.h"

#include "gamedata/DataTags.h"
#include "gamedata/Queries.h"
#include "ui/localization/Localization.h"

namespace kestrel::economy {
namespace {

/// A perk whose texts are "perks.<word>.title" and so on.
class NamedPerk : public IPerk {
public:
    // The word is kept as a view and not copied, so it must outlive the perk. The string literals
    // in MakePerks do, but a temporary string would leave the view dangling.
    NamedPerk(gamedata::DataTag tag, std::string_view word, bool namesItsValue)
        : _tag(tag), _word(word), _namesItsValue(namesItsValue) {}

    std::string Title() const override { return Text("title"); }
    std::string Description() const override { return Text("description"); }
    // The flag decides this alone, so a perk can name its value and still have no upgrades to
    // list.
    std::optional<std::string> UpgradeElement() const override {
        return _namesItsValue ? std::optional(Text("upgrade_param")) : std::nullopt;
    }
    gamedata::DataTag DataTag() const override { return _tag; }

private:
    // The text is looked up anew at each call and not stored. For the word magnetOnBoard and the
    // part title the key is "perks.magnetOnBoard.title", so changing a word in MakePerks also
    // changes the keys that must exist in the localization.
    std::string Text(std::string_view part) const {
        return ui::Localization::GetString(fmt::format("perks.{}.{}", _word, part));
    }

    gamedata::DataTag _tag;
    std::string_view _word;
    bool _namesItsValue;
};

// A pointer to a member of PerksCollection, which picks a record without needing a collection yet.
// The compiler deduces Record from it, so MakePerks need not spell out the template arguments.
template <class Record>
using PerkEntry = std::shared_ptr<Record> PerksCollection::*;

// A perk with one record and no upgrades: its unlock level is the record's own Level.
template <class Record>
class SinglePerk final : public NamedPerk {
public:
    SinglePerk(gamedata::DataTag tag, std::string_view word, PerkEntry<Record> entry, bool namesItsValue = false)
        : NamedPerk(tag, word, namesItsValue), _entry(entry) {}

    std::optional<std::string> GetUpgradeChange(const PerksCollection&, int) const override { return std::nullopt; }
    std::vector<int> GetUpgrades(const PerksCollection&) const override { return {}; }
    // Without a record the level is -1, which sorts ahead of a perk that unlocks at level 0 or
    // above, and IsUnlocked then holds for level 0 too.
    int UnlockLevel(const PerksCollection& perks) const override { return perks.*_entry ? (perks.*_entry)->Level : -1; }

private:
    PerkEntry<Record> _entry;
};

// A perk whose record has a list of upgrades. ShownValue is a pointer to the upgrade's field that
// the screens display, left as a template parameter so that fields of different types fit.
template <class Record, class ShownValue>
class LevelledPerk final : public NamedPerk {
public:
    // Passes true to NamedPerk, so a levelled perk names its value and needs an upgrade_param
    // text. The pattern is a view as well and must live as long as the perk.
    LevelledPerk(gamedata::DataTag tag, std::string_view word, PerkEntry<Record> entry, ShownValue value,
                 std::string_view pattern = "{0}")
        : NamedPerk(tag, word, true), _entry(entry), _value(value), _pattern(pattern) {}

    std::optional<std::string> GetUpgradeChange(const PerksCollection& perks, int index) const override {
        if (const auto& record = perks.*_entry) {
            for (const auto& upgrade : record->Upgrades) {
                // Null upgrades are skipped without using up the index, because the left side is
                // tested first. With a null, A and B in the list, index 1 passes the null
                // untouched, drops to 0 at A and matches at B. A negative index never matches and
                // ends in the throw below.
                if (upgrade && index-- == 0) {
                    // The pattern is known only at run time, hence fmt::runtime, and a malformed
                    // one throws here instead of failing to compile. The pattern "+{0}s" with a
                    // value of 5 gives "+5s".
                    return fmt::format(fmt::runtime(_pattern), (*upgrade).*_value);
                }
            }
        }
        // Also reached when the record itself is null, where GetUpgrades gives an empty list
        // instead. Callers should take their index from a list without null entries.
        throw ArgumentOutOfRangeException("The perk has no such upgrade");
    }
    std::vector<int> GetUpgrades(const PerksCollection& perks) const override {
        return perks.*_entry ? UnlockHelpers::GetLevels((perks.*_entry)->Upgrades) : std::vector<int>();
    }
    int UnlockLevel(const PerksCollection& perks) const override {
        return perks.*_entry ? UnlockHelpers::GetUnlockLevel((perks.*_entry)->Upgrades) : -1;
    }

private:
    PerkEntry<Record> _entry;
    ShownValue _value;
    std::string_view _pattern;
};

std::map<DataTag, std::shared_ptr<const IPerk>> MakePerks() {
    using namespace DataTags::RiderPerks;
    namespace Board = DataTags::BoardPerks;
    using Data = PerksCollection;
    // Gives the bare flag a name where it is passed below.
    constexpr bool NamesItsValue = true;

    std::map<DataTag, std::shared_ptr<const IPerk>> perks;
    // The key comes from the perk's own tag, so the two cannot disagree. Adding a second perk with
    // the same tag replaces the first without an error. The template parameter keeps the concrete
    // class, which make_shared needs to copy the whole perk.
    const auto add = [&]<class Perk>(Perk perk) { perks[perk.DataTag()] = std::make_shared<Perk>(perk); };

    add(SinglePerk(Ids_StartWithBoard, "startWithBoard", &Data::StartWithBoard));
    add(SinglePerk(Ids_PowerUpDurationDoubler, "powerUpDurationDoubler", &Data::PowerUpDurationDoubler));
    add(SinglePerk(Ids_SecretStarDoubler, "secretStarDoubler", &Data::SecretStarDoubler));
    add(SinglePerk(Ids_IncreaseBatteryDuration, "increaseBatteryDuration", &Data::IncreaseBatteryDuration));
    // Has a value to name but no upgrades: UpgradeElement gives a text while GetUpgradeChange
    // gives nothing.
    add(SinglePerk(Ids_CoinSackForCoins, "coinSackForCoins", &Data::CoinSackForCoins, NamesItsValue));
    add(SinglePerk(Ids_CoinSackForPowerUps, "coinSackForPowerUps", &Data::CoinSackForPowerUps));
    add(SinglePerk(Ids_DuplicateBoardCharges, "duplicateBoardChargesPerk", &Data::DuplicateBoardCharges));
    add(SinglePerk(Ids_BoardEnergyModifier, "boardEnergyModifier", &Data::BoardEnergyModifier, NamesItsValue));

    // The member pointers must belong together: the field named here has to be one of the upgrade
    // type in that record's list, or the template does not compile.
    add(LevelledPerk(Ids_MagnetOnBoard, "magnetOnBoard", &Data::MagnetOnBoard,
                     &PerkMagnetOnBoardUpgrade::DurationIncrease, "+{0}"));
    add(LevelledPerk(Ids_BoardChargeForCoins, "boardChargeForCoins", &Data::BoardChargeForCoin,
                     &PerkBoardChargeForCoinUpgrade::CoinsRequired));
    add(LevelledPerk(Ids_RandomPowerUp, "randomPowerUp", &Data::RandomPowerUp, &RandomPowerUpUpgrade::Distance));
    add(LevelledPerk(Ids_BoardMultiplierIncrease, "boardMultiplierIncrease", &Data::BoardMultiplierIncrease,
                     &BoardMultiplierIncreaseUpgrade::Increase, "+{0}"));
    add(LevelledPerk(Ids_BoardChargeWithPowerup, "boardChargeWithPowerup", &Data::BoardChargeWithPowerup,
                     &BoardChargeWithPowerupUpgrade::Units));
    add(LevelledPerk(Ids_GainBoardEnergy, "gainBoardEnergy", &Data::GainBoardEnergy, &GainBoardEnergyUpgrade::Interval,
                     " {0}s"));
    add(LevelledPerk(Ids_CoinSackAfterMeters, "coinSackAfterMeters", &Data::CoinSackAfterMeters,
                     &CoinSackAfterMetersUpgrade::Meters));
    // The tag and the text word differ here, so neither can be derived from the other.
    add(LevelledPerk(Ids_GainBatteryOnBoard, "batteryFromBoardRiding", &Data::BatteryFromBoardRiding,
                     &PickupFromBoardRidingUpgrade::Duration, "{0}s"));
    add(LevelledPerk(Ids_BouncyShieldForCoins, "bouncyShieldForCoins", &Data::BouncyShieldForCoins,
                     &PickupForCoinsUpgrade::DurationIncrease, "+{0}s"));
    add(LevelledPerk(Ids_CoinDoublerForCoins, "coinDoublerForCoins", &Data::CoinDoublerForCoins,
                     &PickupForCoinsUpgrade::DurationIncrease, "+{0}s"));
    // The pattern only adds the sign and scales nothing: a stored 25 reads "25%", and a stored
    // 0.25 would read "0.25%".
    add(LevelledPerk(Ids_BuriedBonus, "buriedBonus", &Data::BuriedBonus, &BuriedBonusUpgrade::PowerUpChance, "{0}%"));
    add(LevelledPerk(Ids_BoardChargeForPowerUps, "boardChargeForPowerUps", &Data::BoardChargeForPowerUps,
                     &PickupForPowerUpsUpgrade::Amount));
    add(LevelledPerk(Ids_CoinSackForBoardChargePerk, "coinSackForBoardCharge", &Data::CoinSackForBoardCharge,
                     &CoinSackForBoardChargeUpgrade::Amount));
    add(LevelledPerk(Ids_PowerUpFromBoardCharges, "powerUpFromBoardCharges", &Data::PowerupFromBoardCharges,
                     &PowerUpFromBoardChargesUpgrade::BoardChargesForPowerup));
    add(LevelledPerk(Ids_PowerupAndScoreFromCrash, "powerupAndExtraScoreOnCrash", &Data::PowerupAndScoreFromCrash,
                     &PowerupAndScoreFromCrashUpgrade::ExtraScore));
    add(LevelledPerk(Ids_EnergyFromBuriedStompable, "energyFromBuriedStompable", &Data::EnergyFromBuriedStompable,
                     &EnergyFromBuriedStompableUpgrade::EnergyAmount));

    // The board perks start here. Their tags need the Board prefix, as the using directive above
    // brings in only the rider perks.
    add(LevelledPerk(Board::BonusScoreFromMagnets, "bonusScoreFromMagnets", &Data::BonusScoreFromMagnets,
                     &BonusScoreFromItemUpgrade::Score));
    add(LevelledPerk(Board::BonusScoreFromBuriedCaches, "bonusScoreFromBuriedCaches", &Data::BonusScoreFromBuriedCaches,
                     &BonusScoreFromItemUpgrade::Score));
    add(LevelledPerk(Board::ScoreFromBoardActivation, "scoreFromBoardActivation", &Data::ScoreFromBoardActivation,
                     &ScoreFromBoardActivationUpgrade::Score, "+{0}"));
    add(LevelledPerk(Board::CoinsFromCoinSacks, "coinsFromCoinSacks", &Data::CoinsFromCoinSacks,
                     &CoinsFromCoinSacksUpgrade::Amount));
    add(LevelledPerk(Board::BoardChargeFromBoardRiding, "boardChargeFromBoardRiding", &Data::BoardChargeFromBoardRiding,
                     &PickupFromBoardRidingUpgrade::Duration, "{0}s"));
    add(LevelledPerk(Board::PowerUpFromBoardRiding, "powerUpFromBoardRiding", &Data::PowerUpFromBoardRiding,
                     &PickupFromBoardRidingUpgrade::Duration, "{0}s"));
    return perks;
}

} // namespace

const std::map<DataTag, std::shared_ptr<const IPerk>>& PerkContainer::Perks() {
    // Built once, on first use, and kept until the program ends, so pointers and references from
    // the lookups stay valid.
    static const auto perks = MakePerks();
    return perks;
}

const IPerk* PerkContainer::TryGetPerk(DataTag tag) {
    const auto found = Perks().find(tag);
    return found != Perks().end() ? found->second.get() : nullptr;
}

const IPerk& PerkContainer::GetPerk(DataTag tag) {
    const IPerk* perk = TryGetPerk(tag);
    if (perk == nullptr) {
        throw KeyNotFoundException(DataTags::NameOf(tag) + " is not a perk");
    }
    return *perk;
}

std::vector<DataTag> PerkContainer::GetSortedPerks(std::span<const DataTag> tags, const PerksCollection& perks) {
    // The parentheses matter: with braces the deduced type would be a vector of two iterators.
    std::vector sorted(tags.begin(), tags.end());
    // The level is looked up during the comparisons, so an unknown tag throws from inside the
    // sort. The sort is not stable: perks with equal levels may come out in either order.
    std::ranges::sort(sorted, {}, [&](DataTag tag) { return GetPerk(tag).UnlockLevel(perks); });
    return sorted;
}

// Tells only whether the rider lists the perk, not whether its unlock level is reached.
bool PerkContainer::HasPerk(const Rider& rider, DataTag perk) {
    return std::ranges::find(rider.Perks, perk) != rider.Perks.end();
}

} // namespace kestrel::economy
