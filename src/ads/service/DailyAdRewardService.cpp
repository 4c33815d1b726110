/*
 * Keeps a player's row of daily gifts: draws one gift per slot of the game data, stores the row in
 * the profile, pays out claims and times the next reset. The storage class reads and writes the
 * profile part, while the service on top of it holds the rules and keeps no gifts of its own.
 * Reading or claiming goes through one check that replaces a row whose length does not fit the
 * slots. A reset and a refresh share the same drawing code, but just the reset restarts the
 * refresh count, the seen flag and the timer.
 */
#include "ads/service/DailyAdRewardService.h"

#include "core/logging/Logs.h"
#include "core/random/WeightedRandom.h"
#include "gamedata/DataTags.h"
#include "gamedata/Grants.h"
#include "profile/PlayerProfile.h"

namespace kestrel::ads {

// Looked up through the profile service on each call rather than cached, so the storage holds no
// reference into a profile.
profile::PlayerDailyAdRewardsProfile& DailyAdRewardStorage::Part() const {
    return _profileService.PlayerProfile().DailyAdRewardsProfile();
}

// Returns a copy, so edits to it reach the profile only through SetDailyAdRewardValues.
DailyAdRewards DailyAdRewardStorage::GetDailyAdRewards() const {
    const auto& stored = Part().GetRewards();
    return stored ? *stored : DailyAdRewards();
}

// Gifts and refresh count are set together before the single write, so one save carries both.
void DailyAdRewardStorage::SetDailyAdRewardValues(DailyAdRewards values, int amountOfRefreshes) {
    Part().SetProfileValues(std::move(values), amountOfRefreshes);
    _profileService.Write();
}

void DailyAdRewardStorage::SetDailyAdRewardsAsSeen(bool hasSeen) {
    Part().SetHasSeenDailyAdRewards(hasSeen);
    _profileService.Write();
}

int DailyAdRewardService::TimerIdentifier() {
    // Stored profiles hold this value, so the rule must never change.
    constexpr std::string_view Name = "DailyAdRewardService";
    // Two lanes take alternate characters, even positions in the first and odd ones in the second.
    // Multiplication binds tighter than the xor, so 'D' (68) turns 5381 into 177573 ^ 68 = 177633.
    // The unsigned type matters: overflow wraps, where a signed one would be undefined.
    std::uint32_t lanes[] = {5381, 5381};
    for (std::size_t i = 0; i < Name.size(); ++i) {
        lanes[i % 2] = lanes[i % 2] * 33 ^ static_cast<std::uint32_t>(Name[i]);
    }
    return static_cast<int>(lanes[0] + lanes[1] * 1566083941u);
}

// The randomizer is copied twice rather than moved, because the strategy and the slot draw share
// it. The services are kept as references and must outlive this object.
DailyAdRewardService::DailyAdRewardService(DailyAdRewardData data, std::shared_ptr<IRandomizer> randomizer,
                                           economy::IRiderRewardProvider& riderRewardProvider,
                                           economy::IBoardRewardProvider& boardRewardProvider,
                                           IDailyAdRewardsStorage& storage, economy::IRewardService& rewardService,
                                           profile::ITimerService& timerService,
                                           const net::INetworkService& networkService)
    : _data(std::move(data)),
      _randomizer(randomizer),
      _strategy(randomizer, riderRewardProvider, boardRewardProvider),
      _storage(storage),
      _rewardService(rewardService),
      _timerService(timerService),
      _networkService(networkService) {}

DailyAdRewards DailyAdRewardService::GetDailyAdRewards() {
    DailyAdRewards stored = _storage.GetDailyAdRewards();
    // A row that is empty or of the wrong length is replaced, so this read can write the profile
    // and restart the timer.
    return !stored.empty() && stored.size() == _data.AdSlots.size() ? stored : ResetDailyAdRewards();
}

DailyAdRewards DailyAdRewardService::ResetDailyAdRewards() {
    DailyAdRewards rewards = GenerateNewDailyAdRewards();
    _storage.SetDailyAdRewardValues(rewards, 0);
    _storage.SetDailyAdRewardsAsSeen(false);
    RegisterNewTimerForRefresh();
    return rewards;
}

// Leaves the timer and the seen flag alone, and replaces claimed gifts with unclaimed ones. The
// limit is not tested here: callers learn it from IsAllowedToRefresh.
DailyAdRewards DailyAdRewardService::RefreshDailyAdRewards() {
    DailyAdRewards rewards = GenerateNewDailyAdRewards();
    _storage.SetDailyAdRewardValues(rewards, _storage.AmountOfDailyAdRewardRefreshesPerformed() + 1);
    return rewards;
}

std::pair<std::vector<economy::ClaimResult>, DailyAdRewards> DailyAdRewardService::ClaimRewardOnAdSlotIndex(int index) {
    // The row may be reset by this very call, so the index is checked against what comes back.
    DailyAdRewards rewards = GetDailyAdRewards();
    if (index < 0 || index >= std::ssize(rewards)) {
        throw ArgumentOutOfRangeException(fmt::format("There is no gift slot {}", index));
    }
    // A reference into the row, so that marking the gift changes the list that is saved and
    // returned.
    profile::DailyAdReward& gift = rewards[index];
    // A stored gift that cannot be granted stays unclaimed rather than be lost.
    if (!gamedata::Grants::IsClaimable(gift.RewardType)) {
        Logs::Game().ErrorFormat("The gift slot {0} is not claimed: {1} is nothing that it can grant", index,
                                 DataTags::NameOf(gift.RewardType));
        return {{}, rewards};
    }
    gift.Claimed = true;
    // Paid before the claim is written, so that the one save holds both: a kill between them lost the gift.
    std::vector<economy::ClaimResult> paid{_rewardService.Claim(Reward{gift.RewardType, gift.RewardValue})};
    // The setter overwrites the refresh count too, so the current one is passed back unchanged.
    _storage.SetDailyAdRewardValues(rewards, _storage.AmountOfDailyAdRewardRefreshesPerformed());
    return {std::move(paid), rewards};
}

DailyAdRewardRefreshData DailyAdRewardService::GetRefreshData() {
    const std::optional<profile::Timer> timer = _timerService.TryGetTimerFor(TimerIdentifier());
    // At least one refresh a day is allowed, even when the game data says 0: 0 < 1 permits the
    // first and 1 < 1 refuses the second. With 3, refreshes are allowed at counts 0, 1 and 2.
    return {timer, !timer || timer->RemainingTime() <= TimeSpan::Zero(),
            _storage.AmountOfDailyAdRewardRefreshesPerformed() < std::max(_data.AmountOfRefreshesAllowed, 1),
            _storage.HasDailyAdRewardsBeenSeen()};
}

DailyAdRewards DailyAdRewardService::GenerateNewDailyAdRewards() const {
    DailyAdRewards gifts;
    for (const AdSlot& slot : _data.AdSlots) {
        // A slot that yields nothing is left out, which makes the row shorter than the slots.
        if (const std::optional<Reward> reward = TryGetRewardFromAdSlot(slot)) {
            gifts.push_back({reward->RewardType, reward->Value, false});
        }
    }
    return gifts;
}

std::optional<Reward> DailyAdRewardService::TryGetRewardFromAdSlot(const AdSlot& adSlot) const {
    std::vector<WeightedEntry<const WeightedReward*>> entries;
    for (const WeightedReward& entry : adSlot.Rewards) {
        entries.push_back({static_cast<float>(entry.Probability), &entry});
    }
    // An entry may yield nothing, and a missing gift would make the next read wipe the day's claims.
    WeightedRandomNonRepeatingList<const WeightedReward*> picks(entries, _randomizer);
    // Bounded by the number of entries, so the list is not asked for more picks than it was given;
    // a slot without entries skips the loop and yields nothing.
    for (std::size_t tried = 0; tried < entries.size(); ++tried) {
        if (auto reward = _strategy.TryGetReward(*picks.Next(), DataTag::None)) {
            return reward;
        }
    }
    return std::nullopt;
}

void DailyAdRewardService::RegisterNewTimerForRefresh() {
    const int refreshHour = std::clamp(_data.HourOfTheDayToRefresh, 0, 23);
    const DateTime now = _networkService.ServerTime();
    // With a refresh hour of 6, 05:30 gives today at 06:00, half an hour away, while 06:00 sharp
    // gives tomorrow, a full day away. The span is therefore above zero, and a new timer does not
    // start out expired.
    const DateTime next = now.Date().AddDays(now.Hour() < refreshHour ? 0 : 1).AddHours(refreshHour);
    _timerService.RegisterNewTimer(TimerIdentifier(), next - now);
}

} // namespace kestrel::ads
