#pragma once

#include "economy/boxes/MysteryBoxes.h"
#include "economy/rewards/RewardService.h"
#include "profile/ProfileService.h"
#include "profile/timers/TimerService.h"

namespace kestrel::ads {

using DailyAdRewards = std::vector<profile::DailyAdReward>;

/// Every change is on disk before its call returns.
class IDailyAdRewardsStorage {
public:
    virtual ~IDailyAdRewardsStorage() = default;
    /// Empty when none are stored.
    [[nodiscard]] virtual DailyAdRewards GetDailyAdRewards() const = 0;
    [[nodiscard]] virtual int AmountOfDailyAdRewardRefreshesPerformed() const = 0;
    virtual void SetDailyAdRewardValues(DailyAdRewards values, int amountOfRefreshes) = 0;
    virtual void SetDailyAdRewardsAsSeen(bool hasSeen) = 0;
    [[nodiscard]] virtual bool HasDailyAdRewardsBeenSeen() const = 0;
};

class DailyAdRewardStorage final : public IDailyAdRewardsStorage {
public:
    explicit DailyAdRewardStorage(profile::IProfileService& profileService) : _profileService(profileService) {}

    [[nodiscard]] DailyAdRewards GetDailyAdRewards() const override;
    [[nodiscard]] int AmountOfDailyAdRewardRefreshesPerformed() const override {
        return Part().GetDailyRefreshAmount();
    }
    void SetDailyAdRewardValues(DailyAdRewards values, int amountOfRefreshes) override;
    void SetDailyAdRewardsAsSeen(bool hasSeen) override;
    [[nodiscard]] bool HasDailyAdRewardsBeenSeen() const override { return Part().HasSeenDailyAdRewards(); }

private:
    [[nodiscard]] profile::PlayerDailyAdRewardsProfile& Part() const;

    profile::IProfileService& _profileService;
};

struct DailyAdRewardRefreshData {
    std::optional<profile::Timer> RefreshTimer;
    bool ShouldResetTimer = false; ///< There is no timer, or it has run out.
    bool IsAllowedToRefresh = false;
    bool HasSeenRewards = false;
};

/// A row of gifts, each claimed by watching a video, that expires once a day by the servers' time. Nothing resets by
/// itself: whoever shows the gifts asks `GetRefreshData` first.
class IDailyAdRewardService {
public:
    virtual ~IDailyAdRewardService() = default;
    /// Resets when the stored gifts do not match the slots of the game data.
    virtual DailyAdRewards GetDailyAdRewards() = 0;
    virtual void MarkRewardsAsSeen() = 0;
    /// Begins a new day.
    virtual DailyAdRewards ResetDailyAdRewards() = 0;
    /// Draws every slot again within the day.
    virtual DailyAdRewards RefreshDailyAdRewards() = 0;
    /// The caller sees to it that the slot is unclaimed. Throws for an index outside the gifts.
    virtual std::pair<std::vector<economy::ClaimResult>, DailyAdRewards> ClaimRewardOnAdSlotIndex(int index) = 0;
    virtual DailyAdRewardRefreshData GetRefreshData() = 0;
};

class DailyAdRewardService final : public IDailyAdRewardService {
public:
    /// The key of the gifts' timer in the stored profile.
    [[nodiscard]] static int TimerIdentifier();

    DailyAdRewardService(DailyAdRewardData data, std::shared_ptr<IRandomizer> randomizer,
                         economy::IRiderRewardProvider& riderRewardProvider,
                         economy::IBoardRewardProvider& boardRewardProvider, IDailyAdRewardsStorage& storage,
                         economy::IRewardService& rewardService, profile::ITimerService& timerService,
                         const net::INetworkService& networkService);

    DailyAdRewards GetDailyAdRewards() override;
    void MarkRewardsAsSeen() override { _storage.SetDailyAdRewardsAsSeen(true); }
    DailyAdRewards ResetDailyAdRewards() override;
    DailyAdRewards RefreshDailyAdRewards() override;
    std::pair<std::vector<economy::ClaimResult>, DailyAdRewards> ClaimRewardOnAdSlotIndex(int index) override;
    DailyAdRewardRefreshData GetRefreshData() override;

private:
    [[nodiscard]] DailyAdRewards GenerateNewDailyAdRewards() const;
    [[nodiscard]] std::optional<Reward> TryGetRewardFromAdSlot(const AdSlot& adSlot) const;
    void RegisterNewTimerForRefresh();

    DailyAdRewardData _data;
    std::shared_ptr<IRandomizer> _randomizer;
    economy::RewardFromWeightedRewardStrategy _strategy;
    IDailyAdRewardsStorage& _storage;
    economy::IRewardService& _rewardService;
    profile::ITimerService& _timerService;
    const net::INetworkService& _networkService;
};

/// Stands in while the feature is off: there are no gifts, and none can be claimed.
class NullDailyAdRewardService final : public IDailyAdRewardService {
public:
    DailyAdRewards GetDailyAdRewards() override { return {}; }
    void MarkRewardsAsSeen() override {}
    DailyAdRewards ResetDailyAdRewards() override { return {}; }
    DailyAdRewards RefreshDailyAdRewards() override { return {}; }
    std::pair<std::vector<economy::ClaimResult>, DailyAdRewards> ClaimRewardOnAdSlotIndex(int) override {
        throw ArgumentOutOfRangeException("There are no gift slots while daily gifts are off");
    }
    DailyAdRewardRefreshData GetRefreshData() override { return {}; }
};

} // namespace kestrel::ads
