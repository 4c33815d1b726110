/*
 * Holds a parsed collection to its rules by walking the records of its documents, and throws
 * GamedataRuleException at the first breach. RuleWalker has two modes: without a Defined it judges
 * the values that stand in a record, with one it judges tags and content names against what the
 * whole set and the content hold. Visit descends through the records' own field lists and
 * overloads pick the rule for each type, while a shared path builds the place for the message.
 * Check finishes the value pass over the documents before it starts the reference pass, and
 * UsableRules adds its own checks to both.
 */
#include "gamedata/GamedataRules.h"

#include "engine/base/Strings.h"
#include "gamedata/Currencies.h"
#include "gamedata/DataTags.h"
#include "gamedata/GamedataJson.h"
#include "gamedata/UsableRules.h"

#include <set>

namespace kestrel::gamedata {
namespace {

// Both ends are allowed: a chance of 0 or 100 passes, 101 fails.
constexpr int MostLikely = 100;

namespace Tag = DataTags::Currencies;

// True for a field whose type says what it names of the content. Visit tests this first, so such a
// field goes to LookUp and not to the branches for records, pointers or lists.
template <class T>
inline constexpr bool IsNaming = false;
template <class Value, class What>
inline constexpr bool IsNaming<Naming<Value, What>> = true;

/// What the documents of a set define, and the content that it is shown with, for what other documents name.
struct Defined {
    // Sets, because only the presence of a tag is asked for; a tag listed twice counts once.
    std::set<DataTag> Riders, Boards, Boxes, Products;
    /// Without it, what the documents name of the content goes unlooked-up, as in the cook before the package is laid.
    const ShownContent* Content = nullptr;

    // Draws on several documents, so the collection must be filled before this is built: with the
    // riders still empty, every rider that another document names would look undefined. `content`
    // is not owned and must outlive this.
    Defined(const Collection& collection, const ShownContent* content) : Content(content) {
        for (const Rider& rider : collection.Riders.Riders) {
            Riders.insert(rider.DataTag);
        }
        // The default board stands outside the list of boards, so a reward that names it could
        // fail without this line.
        Boards.insert(collection.BoardCollection.DefaultBoard.DataTag);
        for (const BoardData& board : collection.BoardCollection.Boards) {
            Boards.insert(board.DataTag);
        }
        for (const MysteryBox& box : collection.MysteryBoxCollection.MysteryBoxes) {
            Boxes.insert(box.DataTag);
        }
        // Products stand in two places, the starter pack and the items of the categories, and a
        // mission may name one from either.
        for (const ShopProductInfo& product : collection.Shop.starterPackInfo.Products) {
            Products.insert(product.ProductDataTag);
        }
        for (const ShopCategory& category : collection.Shop.Categories) {
            for (const ShopItemInfo& item : category.Items) {
                for (const ShopProductInfo& product : item.Products) {
                    Products.insert(product.ProductDataTag);
                }
            }
        }
    }
};

/// Walks a document through its records' field lists, so that a rule holds wherever its record stands, and knows the
/// place as the document writes it.
class RuleWalker {
public:
    // Checks only the values within the records; the null `_defined` selects this mode.
    RuleWalker() = default;
    /// Checks only that what the document names is defined.
    explicit RuleWalker(const Defined& defined) : _defined(&defined) {}

    // Called by a record's Describe with a field and its key. The parts "mysteryBoxes", "[0]",
    // ".rewards" and "[1]" make the place "mysteryBoxes[0].rewards[1]". A failure throws past the
    // pop and leaves the path as it was, so a walker that has thrown must not be used again; the
    // checks below make a new one for each document.
    template <class T>
    void operator()(std::string_view key, T& value) {
        _path.emplace_back(fmt::format("{}{}", _path.empty() ? "" : ".", key));
        Visit(value);
        _path.pop_back();
    }

    // The branch is chosen by type at compile time. A type that fits none, such as a plain number,
    // is passed over, so its rule must stand in an overload for the record that holds it.
    template <class T>
    void Visit(T& value) {
        if constexpr (IsNaming<T>) {
            if (_defined && _defined->Content) {
                // The empty `Named` value carries nothing; its type picks the LookUp overload.
                LookUp(value, typename T::Named{});
            }
        } else if constexpr (DescribedRecord<T>) {
            if (_defined) {
                Refer(value);
            } else {
                Apply(value);
                Cap(value);
            }
            // Descends after the record's own rules, so a fault of the outer record is told before
            // one of a record inside it.
            value.Describe(*this);
        } else if constexpr (requires { value.get(); }) {
            // A null pointer is an absent record and breaks no rule here.
            if (value) {
                Visit(*value);
            }
        } else if constexpr (std::ranges::range<T> && !std::derived_from<T, std::string>) {
            // Only lists whose elements can be visited are walked. A list of plain values, such as
            // a mission's property types, is checked by the overload for its owner, which writes
            // the index into the field name itself.
            if constexpr (DescribedRecord<std::ranges::range_value_t<T>> || IsNaming<std::ranges::range_value_t<T>> ||
                          requires(std::ranges::range_value_t<T> item) { item.get(); }) {
                std::size_t index = 0;
                for (auto& item : value) {
                    _path.push_back(fmt::format("[{}]", index++));
                    Visit(item);
                    _path.pop_back();
                }
            }
        }
    }

private:
    // `field` is relative to the record being visited: the path "mysteryBoxes[0].rewards[1]" and
    // the field "amountMin" give "mysteryBoxes[0].rewards[1].amountMin: ...". The look-ups pass an
    // empty field, since their path already ends at the field.
    [[noreturn]] void Fail(std::string_view field, std::string_view message) const {
        std::string place;
        for (const std::string& part : _path) {
            place += part;
        }
        if (!field.empty()) {
            place += fmt::format("{}{}", place.empty() || field.starts_with('[') ? "" : ".", field);
        }
        throw GamedataRuleException(fmt::format("{}{}{}", place, place.empty() ? "" : ": ", message));
    }

    // For amounts that are granted: 0 and MostGranted themselves both pass.
    void RequireAmount(std::string_view field, int amount) const {
        if (amount < 0) {
            Fail(field, fmt::format("{} is a negative amount", amount));
        }
        RequireAtMostGranted(field, amount);
    }

    // The upper bound alone. It takes a long long so that a wide value is compared whole: cut down
    // to 32 bits, 4294967297 would read as 1 and pass.
    void RequireAtMostGranted(std::string_view field, long long amount) const {
        if (amount > GamedataRules::MostGranted) {
            Fail(field, fmt::format("{} is above {}, the most that one amount or price may be", amount,
                                    GamedataRules::MostGranted));
        }
    }

    void RequireChance(std::string_view field, int chance) const {
        if (chance < 0 || chance > MostLikely) {
            Fail(field, fmt::format("{} is outside 0 to {}", chance, MostLikely));
        }
    }

    // Asks only whether the tag is a currency. Whether the item of a composite is defined needs
    // the whole set, and is left to RequireItem in the reference mode.
    void RequireCurrency(std::string_view field, DataTag tag) const {
        if (!Currencies::CurrencyExists(tag)) {
            Fail(field, DataTags::NameOf(tag) + " is no currency");
        }
    }

    // Records without a value rule land here. This matches any type exactly, so a type derived
    // from a record below lands here too and not in its base's overload; it needs one of its own.
    void Apply(const auto&) {}

    void Apply(const Reward& reward) {
        RequireCurrency("rewardType", reward.RewardType);
        RequireAmount("value", reward.Value);
    }

    void Apply(const WeightedReward& reward) {
        RequireCurrency("rewardType", reward.RewardType);
        RequireAmount("amountMin", reward.AmountMin);
        RequireAmount("amountMax", reward.AmountMax);
        // Equal bounds pass as a fixed amount; 10 to 5 fails.
        if (reward.AmountMin > reward.AmountMax) {
            Fail("amountMin", fmt::format("{} is above amountMax, {}", reward.AmountMin, reward.AmountMax));
        }
        RequireChance("probability", reward.Probability);
    }

    void Apply(const MysteryBox& box) { RequireChance("jackpotPercentage", box.JackpotPercentage); }
    void Apply(const ShopProductInfo& product) { RequireAmount("amount", product.Amount); }
    void Apply(const ShopV2Item& item) { RequireAmount("Amount", item.Amount); }

    /// A step without a reward could be reached and never claimed.
    void Apply(const LadderStep& step) {
        if (step.Rewards.empty()) {
            Fail("rewards", "the step gives nothing");
        }
    }

    /// A property type that the game does not know would count nothing, and so stall the mission; so would none.
    void Apply(const GameplayMissionData& mission) {
        if (mission.ProgressProperties.empty()) {
            Fail("progressProperties", "the mission counts nothing, so it could never be completed");
        }
        // Documents write enumerations as integers, so types are compared as numbers with those
        // that have an enumerator.
        const auto named = Enumerators<GameplayMissionPropertyType>();
        const auto check = [&](std::string_view field, const std::vector<GameplayMissionPropertyType>& types) {
            for (std::size_t index = 0; index < types.size(); ++index) {
                const auto type = static_cast<long long>(types[index]);
                // None is refused by name, whether or not the list of enumerators holds it.
                if (types[index] == GameplayMissionPropertyType::None ||
                    std::ranges::none_of(named, [type](const Enumerator& known) { return known.Value == type; })) {
                    Fail(fmt::format("{}[{}]", field, index),
                         fmt::format("the property type {}, which does not exist", type));
                }
            }
        };
        check("progressProperties", mission.ProgressProperties);
        // Unlike the progress properties, the conditions may be empty.
        check("conditionProperties", mission.ConditionProperties);
    }

    /// Prices and the amounts that are no reward list's, each held to the ceiling of a single grant.
    void Cap(const auto&) {}

    // Each incremental price is held to the limit by itself, not their sum: two prices of 600000
    // pass.
    void Cap(const CostInfo& cost) {
        RequireAtMostGranted("costSoftCurrency.amount", cost.CostSoftCurrency.Amount);
        for (std::size_t index = 0; index < cost.CostIncremental.Prices.size(); ++index) {
            RequireAtMostGranted(fmt::format("costIncremental.prices[{}]", index), cost.CostIncremental.Prices[index]);
        }
    }

    void Cap(const UpgradeStep& step) {
        RequireAtMostGranted("coinCost", step.CoinCost);
        RequireAtMostGranted("tokenCost", step.TokenCost);
        RequireAtMostGranted("xpBonus", step.XPBonus);
    }

    void Cap(const GameplayMissionData& mission) { RequireAtMostGranted("xp", mission.XP); }
    void Cap(const MetaMissionData& mission) { RequireAtMostGranted("xp", mission.XP); }
    void Cap(const BuriedBonusElement& item) { RequireAtMostGranted("amount", item.Amount); }

    /// A tag that the document names, and which another document, or the package, must define.
    void Refer(const auto&) const {}

    // Reads `_defined` without a null test, as the functions below do, because Visit calls them in
    // the reference mode alone.
    void RequireRider(std::string_view field, DataTag tag) const {
        if (!_defined->Riders.contains(tag)) {
            Fail(field, DataTags::NameOf(tag) + " is no rider of riders.json");
        }
    }

    /// What a field names of the content, looked up as the screens will: a text by each key that is made of it.
    template <const std::string_view&... Patterns>
    void LookUp(const std::string& text, Names::Texts<Patterns...>) const {
        // Content that serves for districts alone says nothing about texts; the overloads for
        // pictures, riders and boards keep the same rule.
        if (_defined->Content->OnlyDistricts) {
            return;
        }
        for (const std::string_view pattern : Names::Texts<Patterns...>::Keys) {
            // Every key made from the text must exist, and the first one lacking is reported. An
            // empty text has no exemption, unlike an empty picture address.
            if (const std::string key = ShownTexts::Key(pattern, text); !_defined->Content->Texts.contains(key)) {
                Fail({}, fmt::format("{} names the text {}, which the strings of the game lack", Strings::Quote(text),
                                     Strings::Quote(key)));
            }
        }
    }

    /// No picture is shown for an empty address.
    void LookUp(const std::string& address, Names::Sprite) const {
        if (!_defined->Content->OnlyDistricts && !address.empty() && !_defined->Content->HasSprite(address)) {
            Fail({}, fmt::format("{} is no picture of the game", Strings::Quote(address)));
        }
    }

    // None has no exemption here, as it has for a district.
    void LookUp(DataTag tag, Names::Rider) const {
        if (!_defined->Content->OnlyDistricts) {
            RequireContent(tag, _defined->Content->Riders, "rider");
        }
    }
    void LookUp(DataTag tag, Names::Board) const {
        if (!_defined->Content->OnlyDistricts) {
            RequireContent(tag, _defined->Content->Boards, "board");
        }
    }
    /// None stands for any district.
    void LookUp(DataTag tag, Names::District) const {
        // OnlyDistricts is not asked about, because districts are what is still checked in that
        // case.
        if (tag != DataTag::None) {
            RequireContent(tag, _defined->Content->Districts, "district");
        }
    }

    void RequireContent(DataTag tag, const std::set<DataTag>& held, std::string_view what) const {
        if (!held.contains(tag)) {
            Fail({}, fmt::format("{} is no {} of the game", DataTags::NameOf(tag), what));
        }
    }

    /// The rider, board, district or box of a composite currency.
    void RequireItem(std::string_view field, DataTag currency) const {
        const auto [base, item] = Currencies::GetCurrencyTypes(currency);
        // A bare currency names no item that could be lacking.
        if (item == DataTag::None) {
            return;
        }
        const auto lacks = [&](std::string_view what) {
            Fail(field, fmt::format("{}^{} names {}, which is no {}", DataTags::NameOf(base), DataTags::NameOf(item),
                                    DataTags::NameOf(item), what));
        };
        // The base decides which set the item is looked up in. A base that none of these branches
        // names passes with any item.
        if ((base == Tag::RiderToken || base == Tag::RiderUnlock) && !_defined->Riders.contains(item)) {
            lacks("rider of riders.json");
        } else if ((base == Tag::BoardToken || base == Tag::BoardUnlock) && !_defined->Boards.contains(item)) {
            lacks("board of boards.json");
        } else if (base == Tag::MysteryBoxUnlock && !_defined->Boxes.contains(item)) {
            lacks("box of mysteryBox.json");
        } else if (base == Tag::DistrictUnlock && _defined->Content && !_defined->Content->Districts.contains(item)) {
            // Districts come from the content and not from a document, so without content a
            // district unlock passes unchecked.
            lacks("district of the game");
        }
    }

    void Refer(const Reward& reward) const { RequireItem("rewardType", reward.RewardType); }
    void Refer(const WeightedReward& reward) const { RequireItem("rewardType", reward.RewardType); }
    void Refer(const CostInfo& cost) const {
        RequireItem("costSoftCurrency.currency", cost.CostSoftCurrency.Currency);
        RequireItem("costIncremental.currency", cost.CostIncremental.Currency);
    }

    void Refer(const ShopProductInfo& product) const {
        // RequireItem splits a currency, so the product's tag is made into a composite first.
        RequireItem("productDataTag", DataTag::Composite(product.ProductDataTag, DataTags::ShopProducts::Currency));
    }

    void Refer(const RiderUpgradeCondition& condition) const {
        // None names no rider and passes; the ladder and the trial below have no such exemption.
        if (condition.RiderTag != DataTag::None) {
            RequireRider("riderTag", condition.RiderTag);
        }
    }

    void Refer(const RiderLadder& ladder) const { RequireRider("dataTag", ladder.DataTag); }

    void Refer(const TrialGameData& trial) const {
        for (std::size_t index = 0; index < trial.Riders.size(); ++index) {
            RequireRider(fmt::format("riders[{}]", index), trial.Riders[index]);
        }
    }

    // Has a name of its own because an overload of Refer for the interface would lose to the
    // generic one, which matches the concrete mission exactly, and the rider would go unchecked.
    void ReferMission(const IMissionData& mission) const {
        if (mission.RiderTag != DataTag::None) {
            RequireRider("rider", mission.RiderTag);
        }
    }

    void Refer(const GameplayMissionData& mission) const { ReferMission(mission); }

    void Refer(const MetaMissionData& mission) const {
        ReferMission(mission);
        RequireItem("currencyTag", mission.CurrencyTag);
        if (mission.ProductTag != DataTag::None && !_defined->Products.contains(mission.ProductTag)) {
            Fail("productTag", DataTags::NameOf(mission.ProductTag) + " is no product of shopInfo.json");
        }
    }

    // Not owned, so the Defined must outlive the walk.
    const Defined* _defined = nullptr;
    // The parts hold their dots and brackets already, so joining them gives the place.
    std::vector<std::string> _path;
};

} // namespace

// The message starts at the field; only Check puts the document's name in front.
void GamedataRules::CheckDocument(const Collection& collection, std::string_view key) {
    // The walk reads the fields through the lists that also serve to fill them.
    const_cast<Collection&>(collection).ForEachDocument([&](std::string_view documentKey, auto& document) {
        if (documentKey == key) {
            RuleWalker().Visit(document);
        }
    });
    UsableRules::CheckDocument(collection, key);
}

// Walks one document but compares it with the whole collection. The value rules are not repeated:
// a negative amount goes unnoticed here.
void GamedataRules::CheckReferences(const Collection& collection, std::string_view key, const ShownContent* content) {
    UsableRules::CheckReferences(collection, key);
    const Defined defined(collection, content);
    const_cast<Collection&>(collection).ForEachDocument([&](std::string_view documentKey, auto& document) {
        if (documentKey == key) {
            RuleWalker(defined).Visit(document);
        }
    });
}

void GamedataRules::Check(const Collection& collection, const ShownContent* content) {
    // One Defined serves the whole second pass. It may be built before the values are checked, as
    // it only copies tags.
    const Defined defined(collection, content);
    const auto each = [&](auto check) {
        const_cast<Collection&>(collection).ForEachDocument([&](std::string_view key, auto& document) {
            try {
                check(key, document);
            } catch (const GamedataRuleException& error) {
                // "mysteryBoxes[0].jackpotPercentage: 101 is outside 0 to 100" becomes
                // "mysteryBox.json: mysteryBoxes[0].jackpotPercentage: ...". The UsableRules calls
                // run inside the same block, so a GamedataRuleException of theirs gets the name
                // too; other exceptions pass unchanged.
                throw GamedataRuleException(fmt::format("{}: {}", GamedataJson::DocumentName(key), error.what()));
            }
        });
    };
    // What each document holds comes first, as in the cook, so that a tag of the wrong kind is told as such and not
    // as missing where another document names it.
    each([&](std::string_view key, auto& document) {
        RuleWalker().Visit(document);
        UsableRules::CheckDocument(collection, key);
    });
    each([&](std::string_view key, auto& document) {
        // UsableRules goes first here and second in the pass above, which decides whose message is
        // seen when both would fail.
        UsableRules::CheckReferences(collection, key);
        RuleWalker(defined).Visit(document);
    });
}

} // namespace kestrel::gamedata
