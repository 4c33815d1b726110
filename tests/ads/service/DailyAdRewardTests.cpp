/*
 * Checks the daily ad gifts: what is offered, what a claim pays, what is saved, and when a day's
 * gifts may be refreshed or end. One object plays the clock, the reward service and the rider and
 * board sources, so a test can move the time and read back each claim. The service works on a real
 * profile over in-memory storage, which lets a test compare what it returns with what was stored.
 */
#include "ads/service/DailyAdRewardService.h"
#include "core/random/Randomizer.h"
#include "gamedata/DataTags.h"
#include "profile/PlayerProfile.h"
#include "profile/storage/ProfileStorages.h"
#include "support/TestRuntime.h"

namespace kestrel::ads {
namespace {

namespace Currencies = DataTags::Currencies;

/// The server's clock, a wallet, and a player for whom no rider or board can be drawn.
struct Surroundings : net::INetworkService,
                      economy::IRewardService,
                      economy::IRiderRewardProvider,
                      economy::IBoardRewardProvider {
    // Half an hour before midnight, so a short step forward crosses into the next day.
    DateTime Now{2030, 1, 1, 23, 30};
    std::vector<Reward> Claimed;
    profile::PlayerProfile* Wallet = nullptr; ///< Where a claim pays, when it is set.

    bool IsOnline() const override { return true; }
    net::NetworkStatus NetworkStatus() const override { return {}; }
    bool HasServerTime() const override { return true; }
    DateTime ServerTime() const override { return Now; }
    Task<bool> CheckConnection(TimeSpan, CancellationToken) override { return TaskFromResult(true); }
    Task<bool> CheckConnection(CancellationToken) override { return TaskFromResult(true); }

    // Records the reward whether or not it pays, so Claimed lists the calls made. Payment goes
    // into the same profile that holds the gifts, which the test of the saved record depends on.
    economy::ClaimResult Claim(const Reward& reward) override {
        Claimed.push_back(reward);
        if (Wallet) {
            Wallet->ShopProfile().AddCurrency(reward.RewardType, reward.Value);
        }
        return {};
    }
    std::optional<economy::RewardLayoutData> TryGetRewardLayoutData(const economy::ClaimResult&) const override {
        return {};
    }
    bool TryClaimRiderLadderReward(const std::string&, DataTag, const Reward&, economy::ClaimResult&) override {
        return false;
    }
    bool TryClaimPlayerLadderReward(const std::string&, const Reward&, economy::ClaimResult&) override { return false; }
    std::vector<economy::ClaimResult> ClaimAllInstantly(std::span<const Reward>) override { return {}; }

    // Empty results here and below mean that a gift of a rider or board can never be turned into
    // something to grant.
    std::optional<DataTag> TryGetRandomUnlockedRiderToken() override { return {}; }
    std::optional<DataTag> TryGetRiderFromMysteryBox(DataTag) override { return {}; }
    std::optional<DataTag> TryGetRandomUnlockedBoardToken() override { return {}; }
    std::optional<DataTag> TryGetBoardFromMysteryBox(DataTag) override { return {}; }
};

class DailyAdRewardsTest : public testing::Test {
protected:
    // The second slot weighs RiderUnlock at 100000 against 1 for Key, but a rider cannot be drawn
    // in these surroundings, so the slot has to move on to its other reward.
    static DailyAdRewardData TwoSlots() {
        DailyAdRewardData data;
        data.AdSlots.resize(2);
        data.AdSlots[0].Rewards.push_back({Currencies::Coin, 100, 500, 1});
        data.AdSlots[1].Rewards.push_back({Currencies::RiderUnlock, 1, 1, 100000});
        data.AdSlots[1].Rewards.push_back({Currencies::Key, 2, 3, 1});
        return data;
    }

    // Each member is built from those above it, so the order must stay. The service comes last and
    // takes the same world object in several roles.
    TestRuntime game;
    Surroundings world;
    std::shared_ptr<profile::MemoryProfileStorage> saved = std::make_shared<profile::MemoryProfileStorage>();
    profile::ProfileService profiles{Log::Null, saved, std::make_shared<profile::PlayerProfile>(), nullptr};
    profile::TimerService timers{world, profiles.PlayerProfile()};
    DailyAdRewardStorage storage{profiles};
    // A fixed seed gives the same gifts on every run.
    DailyAdRewardService gifts{
        TwoSlots(), std::make_shared<DeterministicRandomizer>(1), world, world, storage, world, timers, world};
};

TEST_F(DailyAdRewardsTest, AClaimPaysTheGiftShownEvenWhenASlotsFirstPickYieldsNothing) {
    const DailyAdRewards shown = gifts.GetDailyAdRewards();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].RewardType, Currencies::Key);
    gifts.ClaimRewardOnAdSlotIndex(0);
    ASSERT_EQ(world.Claimed.size(), 1u);
    // The value is drawn from a range, so equality shows that the claim paid the stored gift and
    // did not draw again.
    EXPECT_EQ(world.Claimed[0].Value, shown[0].RewardValue);
    EXPECT_TRUE(gifts.GetDailyAdRewards()[0].Claimed);
    EXPECT_FALSE(gifts.GetDailyAdRewards()[1].Claimed);
    // Two slots have the indexes 0 and 1, so 2 is the first one out of range.
    EXPECT_THROW(gifts.ClaimRewardOnAdSlotIndex(2), ArgumentOutOfRangeException);
}

TEST_F(DailyAdRewardsTest, TheSaveThatRecordsAClaimHoldsItsPayment) {
    // From here a claim really adds currency; without it the saved wallet would not change.
    world.Wallet = &profiles.PlayerProfile();
    // Both numbers are taken before the claim, as the claim changes the key count.
    const int reward = gifts.GetDailyAdRewards()[1].RewardValue;
    const int keys = profiles.PlayerProfile().ShopProfile().GetOrAddCurrency(Currencies::Key).Count;
    gifts.ClaimRewardOnAdSlotIndex(1);
    // Reads the storage, not the live profile: the claimed mark and the payment must be in the
    // same saved record. If the mark were saved first, a game ending in between would lose the
    // gift.
    const profile::Profile stored = saved->Read().Record;
    EXPECT_TRUE(stored.DailyAdRewards.value().at(1).Claimed);
    const auto held = std::ranges::find(stored.Wallet.value(), Currencies::Key, &profile::CurrencyPair::DataTag);
    ASSERT_NE(held, stored.Wallet->end());
    EXPECT_EQ(held->Count, keys + reward);
}

TEST_F(DailyAdRewardsTest, AStoredGiftThatCannotBeGrantedStaysUnclaimedAndPaysNothing) {
    DailyAdRewards stored = gifts.GetDailyAdRewards();
    // Puts a character tag where a currency is expected, as an old or altered save might, and
    // stores it before claiming.
    stored[0].RewardType = DataTags::Character::Tags[0];
    storage.SetDailyAdRewardValues(stored, 0);
    const auto [paid, after] = gifts.ClaimRewardOnAdSlotIndex(0);
    EXPECT_TRUE(paid.empty());
    EXPECT_TRUE(world.Claimed.empty());
    // The list returned by the claim and the one read afresh must agree that the slot is still
    // open.
    EXPECT_FALSE(after[0].Claimed);
    EXPECT_FALSE(gifts.GetDailyAdRewards()[0].Claimed);
}

TEST_F(DailyAdRewardsTest, ADayAllowsOneRefreshAndEndsByTheServersClock) {
    // Pins the identifier to its number, so any change in how it is derived fails here.
    EXPECT_EQ(DailyAdRewardService::TimerIdentifier(), -1319167260);
    EXPECT_TRUE(gifts.GetRefreshData().ShouldResetTimer);
    gifts.ClaimRewardOnAdSlotIndex(0);
    gifts.MarkRewardsAsSeen();
    // From 23:30 to midnight on the server's clock is 30 minutes; the day does not run 24 hours
    // from the first visit.
    EXPECT_EQ(gifts.GetRefreshData().RefreshTimer.value().RemainingTime(), TimeSpan::FromMinutes(30));
    // A refresh replaces the gifts, so the slot claimed above is open again. It also uses up the
    // one refresh of the day.
    EXPECT_FALSE(gifts.RefreshDailyAdRewards()[0].Claimed);
    EXPECT_FALSE(gifts.GetRefreshData().IsAllowedToRefresh);

    // The time is now 00:10 on the next day, ten minutes past the end of the timer.
    world.Now = world.Now.AddMinutes(40);
    EXPECT_TRUE(gifts.GetRefreshData().ShouldResetTimer);
    gifts.ResetDailyAdRewards();
    const DailyAdRewardRefreshData next = gifts.GetRefreshData();
    EXPECT_TRUE(next.IsAllowedToRefresh && !next.HasSeenRewards);
    // From 00:10 to the next midnight is 23 hours and 50 minutes, so a late reset does not push
    // the end of the day back.
    EXPECT_EQ(next.RefreshTimer.value().RemainingTime(), TimeSpan::FromMinutes(23 * 60 + 50));
}

} // namespace
} // namespace kestrel::ads
