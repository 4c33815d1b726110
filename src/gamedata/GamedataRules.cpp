#include "gamedata/GamedataRules.h"

#include "gamedata/Currencies.h"
#include "gamedata/DataTags.h"
#include "gamedata/GamedataJson.h"
#include "gamedata/UsableRules.h"

namespace kestrel::gamedata {
namespace {

constexpr int MostLikely = 100;

/// Walks a document through its records' field lists, so that a rule holds wherever its record stands, and knows the
/// place as the document writes it.
class RuleWalker {
public:
    template <class T>
    void operator()(std::string_view key, T& value) {
        _path.emplace_back(fmt::format("{}{}", _path.empty() ? "" : ".", key));
        Visit(value);
        _path.pop_back();
    }

    template <class T>
    void Visit(T& value) {
        if constexpr (DescribedRecord<T>) {
            Apply(value);
            Cap(value);
            value.Describe(*this);
        } else if constexpr (requires { value.get(); }) {
            if (value) {
                Visit(*value);
            }
        } else if constexpr (std::ranges::range<T> && !std::derived_from<T, std::string>) {
            if constexpr (DescribedRecord<std::ranges::range_value_t<T>> ||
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

    void RequireAmount(std::string_view field, int amount) const {
        if (amount < 0) {
            Fail(field, fmt::format("{} is a negative amount", amount));
        }
        RequireAtMostGranted(field, amount);
    }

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

    void RequireCurrency(std::string_view field, DataTag tag) const {
        if (!Currencies::CurrencyExists(tag)) {
            Fail(field, DataTags::NameOf(tag) + " is no currency");
        }
    }

    void Apply(const auto&) {}

    void Apply(const Reward& reward) {
        RequireCurrency("rewardType", reward.RewardType);
        RequireAmount("value", reward.Value);
    }

    void Apply(const WeightedReward& reward) {
        RequireCurrency("rewardType", reward.RewardType);
        RequireAmount("amountMin", reward.AmountMin);
        RequireAmount("amountMax", reward.AmountMax);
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

    /// A property type that the game does not know would count nothing, and so stall the mission.
    void Apply(const GameplayMissionData& mission) {
        const auto named = Enumerators<GameplayMissionPropertyType>();
        const auto check = [&](std::string_view field, const std::vector<GameplayMissionPropertyType>& types) {
            for (std::size_t index = 0; index < types.size(); ++index) {
                const auto type = static_cast<long long>(types[index]);
                if (types[index] == GameplayMissionPropertyType::None ||
                    std::ranges::none_of(named, [type](const Enumerator& known) { return known.Value == type; })) {
                    Fail(fmt::format("{}[{}]", field, index),
                         fmt::format("the property type {}, which does not exist", type));
                }
            }
        };
        check("progressProperties", mission.ProgressProperties);
        check("conditionProperties", mission.ConditionProperties);
    }

    /// Prices and the amounts that are no reward list's, each held to the ceiling of a single grant.
    void Cap(const auto&) {}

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

    std::vector<std::string> _path;
};

} // namespace

void GamedataRules::CheckDocument(const Collection& collection, std::string_view key) {
    // The walk reads the fields through the lists that also serve to fill them.
    const_cast<Collection&>(collection).ForEachDocument([&](std::string_view documentKey, auto& document) {
        if (documentKey == key) {
            RuleWalker().Visit(document);
        }
    });
    UsableRules::CheckDocument(collection, key);
}

void GamedataRules::CheckReferences(const Collection& collection, std::string_view key) {
    UsableRules::CheckReferences(collection, key);
}

void GamedataRules::Check(const Collection& collection) {
    const_cast<Collection&>(collection).ForEachDocument([&](std::string_view key, auto& document) {
        try {
            RuleWalker().Visit(document);
            UsableRules::CheckDocument(collection, key);
            UsableRules::CheckReferences(collection, key);
        } catch (const GamedataRuleException& error) {
            throw GamedataRuleException(fmt::format("{}: {}", GamedataJson::DocumentName(key), error.what()));
        }
    });
}

} // namespace kestrel::gamedata
