#pragma once
// Turns tables of weighted rewards into rewards. Drawing changes nothing in the profile, and the order of the draws
// is part of the behaviour.

#include "economy/boxes/ItemRewardProviders.h"
#include "gamedata/records/Rewards.h"

namespace kestrel::economy {

/// Draws the amount and the receiver of one entry.
class RewardFromWeightedRewardStrategy {
public:
    /// For tokens that no rider and no board can use.
    static constexpr int FallbackAmountOfCoins = 5000;

    RewardFromWeightedRewardStrategy(std::shared_ptr<IRandomizer> randomizer, IRiderRewardProvider& riders,
                                     IBoardRewardProvider& boards)
        : _randomizer(std::move(randomizer)), _riders(riders), _boards(boards) {}

    /// Nothing for an unlock that the box cannot give, and for a currency that is never drawn.
    [[nodiscard]] std::optional<Reward> TryGetReward(const WeightedReward& weightedReward, DataTag mysteryBox) const;

private:
    [[nodiscard]] int GetRandomAmount(const WeightedReward& weightedReward) const;
    [[nodiscard]] Reward Tokens(const WeightedReward& weightedReward, bool ridersFirst) const;
    [[nodiscard]] std::optional<Reward> Unlock(DataTag mysteryBox, bool ridersFirst) const;

    std::shared_ptr<IRandomizer> _randomizer;
    IRiderRewardProvider& _riders;
    IBoardRewardProvider& _boards;
};

/// Why opening the box would grant nothing, or nothing when it grants something: a prize that no box can grant, an
/// amount below zero or a range that runs backwards, or no prize that the draw can pick. The rules refuse such a box,
/// and a payer asks this before it takes a price for one, since a package edited after cooking can still hold it.
[[nodiscard]] std::optional<std::string> WhyBoxGrantsNothing(const MysteryBox& box);

class IMysteryBoxProvider {
public:
    virtual ~IMysteryBoxProvider() = default;
    /// Null for an unknown box.
    [[nodiscard]] virtual const MysteryBox* TryGetMysteryBox(DataTag mysteryBox) const = 0;
};

class MysteryBoxProvider final : public IMysteryBoxProvider {
public:
    using Dependencies = Needs<MysteryBoxCollection&>;
    explicit MysteryBoxProvider(const MysteryBoxCollection& collection);
    const MysteryBox* TryGetMysteryBox(DataTag mysteryBox) const override;

private:
    std::vector<MysteryBox> _boxes;
};

class IMysteryBoxJackpotCalculator {
public:
    virtual ~IMysteryBoxJackpotCalculator() = default;
    [[nodiscard]] virtual bool WonJackpot(IRandomizer& randomizer, const MysteryBox& mysteryBox) const = 0;
};

class MysteryBoxJackpotCalculator final : public IMysteryBoxJackpotCalculator {
public:
    bool WonJackpot(IRandomizer& randomizer, const MysteryBox& mysteryBox) const override {
        return randomizer.Range(1, 101) <= mysteryBox.JackpotPercentage;
    }
};

/// Takes its chances from a table that may go on changing.
class DebugMysteryBoxJackpotCalculator final : public IMysteryBoxJackpotCalculator {
public:
    explicit DebugMysteryBoxJackpotCalculator(std::shared_ptr<const std::map<DataTag, int>> chances)
        : _jackpotChancesMap(std::move(chances)) {}

    bool WonJackpot(IRandomizer& randomizer, const MysteryBox& mysteryBox) const override {
        const auto chance = _jackpotChancesMap->find(mysteryBox.DataTag);
        return chance != _jackpotChancesMap->end() && randomizer.Range(1, 101) <= chance->second;
    }

private:
    std::shared_ptr<const std::map<DataTag, int>> _jackpotChancesMap;
};

class IMysteryBoxRewardProvider {
public:
    virtual ~IMysteryBoxRewardProvider() = default;
    /// One reward picked by weight, then every guaranteed one.
    [[nodiscard]] virtual std::vector<Reward> GetRewardsFromMysteryBox(const MysteryBox& mysteryBox) = 0;
};

class MysteryBoxRewardProvider final : public IMysteryBoxRewardProvider {
public:
    using Dependencies = Needs<std::shared_ptr<IRandomizer>, IRiderRewardProvider&, IBoardRewardProvider&>;
    MysteryBoxRewardProvider(std::shared_ptr<IRandomizer> randomizer, IRiderRewardProvider& riders,
                             IBoardRewardProvider& boards)
        : _randomizer(randomizer), _strategy(std::move(randomizer), riders, boards) {}

    std::vector<Reward> GetRewardsFromMysteryBox(const MysteryBox& mysteryBox) override;
    void SetJackpotCalculator(std::unique_ptr<IMysteryBoxJackpotCalculator> calculator) {
        _calculator = std::move(calculator);
    }

private:
    [[nodiscard]] std::vector<Reward> GetRewards(std::span<const WeightedReward> table, DataTag mysteryBox) const;

    std::shared_ptr<IRandomizer> _randomizer;
    RewardFromWeightedRewardStrategy _strategy;
    std::unique_ptr<IMysteryBoxJackpotCalculator> _calculator = std::make_unique<MysteryBoxJackpotCalculator>();
};

} // namespace kestrel::economy
