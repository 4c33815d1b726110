/*
 * Runs a DailyAdRewardsPresenter against hand-written fakes of the services and the screen. A tap
 * on a slot becomes a video request that the Videos fake holds; the test ends it through one of
 * its callbacks, after which the presenter may claim from Gifts and tell View, whose recorded
 * state is checked. Because the fakes are plain objects with open fields, a test can change gifts,
 * allowance or connection between the tap and the end of the video. Present comes first in each
 * test, before taps or timer ticks.
 */
#include "ads/service/IAdService.h"
#include "economy/rewards/RewardConfigs.h"
#include "gamedata/DataTags.h"
#include "net/connection/INetworkService.h"
#include "ui/screens/home/gifts/DailyAdRewardsPresenter.h"

#include <gmock/gmock.h>

namespace kestrel::ui {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
namespace Currencies = DataTags::Currencies;

// One flag drives the whole connection: being online, knowing the server time and both connection
// checks. A test goes offline by clearing it.
class Network final : public net::INetworkService {
public:
    bool Online = true;
    bool IsOnline() const override { return Online; }
    net::NetworkStatus NetworkStatus() const override { return net::NetworkStatus::Invalid; }
    bool HasServerTime() const override { return Online; }
    // The clock stands still, so a timer built from it has the same time left however long a test
    // runs.
    DateTime ServerTime() const override { return DateTime(2026, 12, 1, 12, 0, 0, DateTimeKind::Utc); }
    Task<bool> CheckConnection(TimeSpan, CancellationToken) override { return TaskFromResult(Online); }
    Task<bool> CheckConnection(CancellationToken) override { return TaskFromResult(Online); }
};

/// The day's gifts as the service keeps them; a claim pays what the slot holds then.
class Gifts final : public ads::IDailyAdRewardService {
public:
    explicit Gifts(const net::INetworkService& network) : _network(network) {}

    ads::DailyAdRewards Rewards = {{Currencies::Coin, 200, false}, {Currencies::Key, 1, false}};
    int Refreshes = 0;
    int RefreshesAllowed = 2;
    bool DayOver = false;
    std::vector<int> Claims;

    ads::DailyAdRewards GetDailyAdRewards() override { return Rewards; }
    void MarkRewardsAsSeen() override {}
    // Starts a new day. Each amount grows by one, so a test can tell new gifts from old ones: 200
    // coins become 201.
    ads::DailyAdRewards ResetDailyAdRewards() override {
        DayOver = false;
        Refreshes = 0;
        for (profile::DailyAdReward& reward : Rewards) {
            reward = {reward.RewardType, reward.RewardValue + 1, false};
        }
        return Rewards;
    }
    // Unlike the reset, this keeps the amounts and only makes the gifts claimable again, at the
    // cost of one refresh.
    ads::DailyAdRewards RefreshDailyAdRewards() override {
        ++Refreshes;
        for (profile::DailyAdReward& reward : Rewards) {
            reward.Claimed = false;
        }
        return Rewards;
    }
    std::pair<std::vector<economy::ClaimResult>, ads::DailyAdRewards> ClaimRewardOnAdSlotIndex(int index) override {
        // For a slot that is gone, at() throws before the claim is noted, so a claim made too late
        // shows up as an exception in the test.
        Rewards.at(index).Claimed = true;
        Claims.push_back(index);
        const profile::DailyAdReward& reward = Rewards[index];
        return {{{{reward.RewardType, reward.RewardValue}, reward.RewardType}}, Rewards};
    }
    ads::DailyAdRewardRefreshData GetRefreshData() override {
        // The end of the day lies five hours ahead or, once DayOver is set, one hour back. With
        // two refreshes allowed, the counts 0 and 1 still permit another and 2 does not.
        return {profile::Timer(_network, _network.ServerTime() + TimeSpan::FromHours(DayOver ? -1 : 5), 1), DayOver,
                Refreshes < RefreshesAllowed, true};
    }

private:
    // Only referred to, so the network has to outlive this object; DailyGifts declares it first.
    const net::INetworkService& _network;
};

/// Holds each request until the test ends it.
class Videos final : public ads::IAdService {
public:
    bool Available = true;
    std::vector<ads::RewardedVideoContext> Requests;

    const ads::AdPlacementConfig& Placements() const override { return _placements; }
    bool CanRequestAd(const std::string&) const override { return Available; }
    // Ended requests stay in the list, so the index of a video is the number of requests made
    // before it.
    void RequestRewardedVideoAd(ads::RewardedVideoContext context) override { Requests.push_back(std::move(context)); }

private:
    ads::AdPlacementConfig _placements;
};

class RewardPictures final : public economy::IRiderLadderRewardConfig {
public:
    std::span<const Reward> RewardConfigs() const override { return {}; }
    const Reward& GetRewardConfig(DataTag dataTag) const override {
        // The address spells out the tag's id, which lets a test see which tag was looked up. The
        // "reward/" prefix sets it apart from the "token/" pictures of the other config.
        _last = {dataTag, DataTag::None, AssetRef{"reward/" + std::to_string(dataTag.Id())}};
        return _last;
    }

private:
    // Kept as a member because the lookup returns a reference. The next lookup overwrites it, so a
    // caller has to copy what it wants to keep.
    mutable Reward _last;
};

class CurrencyPictures final : public economy::ICurrencyConfig {
public:
    std::span<const economy::CurrencyReference> References() const override { return {}; }
    const economy::CurrencyReference& GetCurrencyConfig(DataTag dataTag) const override {
        _last.DataTag = dataTag;
        _last.Icon = AssetRef{"token/" + std::to_string(dataTag.Id())};
        return _last;
    }

private:
    mutable economy::CurrencyReference _last;
};

/// What the screen was told.
class View final : public IDailyAdRewardsView {
public:
    // The three states of the refresh panel. The last of the Show and Hide calls wins.
    enum class Panel { Hidden, Offer, ComeBackLater };

    std::vector<AdSlotWidgetContext> Slots;
    // Counts full setups only, which tells a new set of gifts from an update of single slots.
    int Setups = 0;
    Panel RefreshPanel = Panel::Hidden;
    std::vector<std::string> Dialogues;
    std::vector<std::vector<economy::ClaimResult>> Presented;
    bool TimerOffline = false;

    void SetupAdSlots(const std::vector<AdSlotWidgetContext>& slots) override {
        ++Setups;
        Slots = slots;
    }
    // Goes by each context's own index, not its place in the list, so a partial update changes
    // just the slots it names. Indexes past the last setup are ignored.
    void UpdateAdSlots(const std::vector<AdSlotWidgetContext>& slots) override {
        for (const AdSlotWidgetContext& slot : slots) {
            if (slot.AdSlotIndex < std::ssize(Slots)) {
                Slots[slot.AdSlotIndex] = slot;
            }
        }
    }
    void ShowRefreshWithAdPanel() override { RefreshPanel = Panel::Offer; }
    void ShowNotAllowedToRefreshWithAd() override { RefreshPanel = Panel::ComeBackLater; }
    void HideRefreshWithAdPanel() override { RefreshPanel = Panel::Hidden; }
    void SetTimer(TimeSpan) override { TimerOffline = false; }
    void SetTimerOffline() override { TimerOffline = true; }
    void ShowDialogue(std::string_view titleKey, std::string_view) override { Dialogues.emplace_back(titleKey); }
    void PresentRewards(std::vector<economy::ClaimResult> results) override { Presented.push_back(std::move(results)); }
    void Close() override {}
};

constexpr std::string_view NoAds = "ui.screen_popup_no_ads.no_ads_title";
constexpr std::string_view Offline = "ui.screen_popup_offline.server_offline_title";

// The order of the fields matters: gifts needs the network, and the presenter is handed all the
// others. Members are destroyed in reverse, so the presenter goes before the objects it works
// with.
struct DailyGifts : testing::Test {
    Network network;
    Gifts gifts{network};
    Videos videos;
    RewardPictures rewardPictures;
    CurrencyPictures currencyPictures;
    View view;
    std::shared_ptr<DailyAdRewardsPresenter> presenter =
        std::make_shared<DailyAdRewardsPresenter>(view, network, gifts, rewardPictures, currencyPictures, videos);

    // Ends a video as watched to the end. The number is that of the request, not of the slot, and
    // at() throws if no such video was asked for.
    void Watched(std::size_t request = 0) { videos.Requests.at(request).OnSuccess(); }
};

TEST_F(DailyGifts, SlotPlacementsNumberTheSlotsFromOneInThreeDigits) {
    const std::string prefix = ads::AdPlacementConfig().DailyAdGiftSlot;
    // The two gifts already there stay, and two more of 5 coins follow them.
    gifts.Rewards.resize(4, {Currencies::Coin, 5, false});
    presenter->Present();
    for (int slot = 0; slot < 4; ++slot) {
        presenter->ClickedOnAdSlotAtIndex(slot);
        // Each video is ended before the next tap, since a tap during a running one would be
        // ignored. Slot and request numbers match here because each tap makes one request.
        Watched(slot);
    }
    std::vector<std::string> placements;
    for (const ads::RewardedVideoContext& request : videos.Requests) {
        placements.push_back(request.Placement);
        EXPECT_EQ(request.RequestedFromScreen, "screen_daily_ad_rewards");
    }
    EXPECT_THAT(placements, ElementsAre(prefix + "001", prefix + "002", prefix + "003", prefix + "004"));
}

TEST_F(DailyGifts, TapsWhileAVideoRunsAreIgnoredAndAWatchedVideoPaysItsSlotOnce) {
    presenter->Present();
    presenter->ClickedOnAdSlotAtIndex(0);
    // The same slot, another slot and the refresh are all turned away by the running video, which
    // leaves one request from four calls.
    presenter->ClickedOnAdSlotAtIndex(0);
    presenter->ClickedOnAdSlotAtIndex(1);
    presenter->OnRefreshDailyAdRewards();
    ASSERT_EQ(videos.Requests.size(), 1u);
    EXPECT_TRUE(presenter->IsAdRunning());

    Watched();
    EXPECT_FALSE(presenter->IsAdRunning());
    EXPECT_THAT(gifts.Claims, ElementsAre(0));
    ASSERT_EQ(view.Presented.size(), 1u);
    EXPECT_EQ(view.Presented[0].at(0).ClaimedReward.Value, 200);
    EXPECT_TRUE(view.Slots[0].Claimed);
    EXPECT_FALSE(view.Slots[1].Claimed);

    // A claimed slot asks for no video.
    presenter->ClickedOnAdSlotAtIndex(0);
    EXPECT_EQ(videos.Requests.size(), 1u);
}

TEST_F(DailyGifts, AVideoThatEndsAfterItsSlotWasPaidOrWentAwayPaysNothing) {
    presenter->Present();
    presenter->ClickedOnAdSlotAtIndex(1);
    // Meanwhile the slot is paid by another way, as a second screen or a restored save would.
    gifts.Rewards[1].Claimed = true;
    EXPECT_NO_THROW(Watched());
    EXPECT_THAT(gifts.Claims, IsEmpty());
    EXPECT_THAT(view.Presented, IsEmpty());

    // The second way to lose a slot: the list is empty when the video ends, so there is no entry
    // to look at. The presenter must still stop counting the ad as running.
    presenter->ClickedOnAdSlotAtIndex(0);
    gifts.Rewards.resize(0);
    EXPECT_NO_THROW(Watched(1));
    EXPECT_THAT(gifts.Claims, IsEmpty());
    EXPECT_FALSE(presenter->IsAdRunning());
}

TEST_F(DailyGifts, AVideoPaysTheSlotAsItIsWhenTheVideoEnds) {
    presenter->Present();
    presenter->ClickedOnAdSlotAtIndex(0);
    // The day turns during the video: the slot holds a new, unclaimed gift.
    gifts.ResetDailyAdRewards();
    Watched();
    ASSERT_EQ(view.Presented.size(), 1u);
    // 201 is the new day's amount; 200 would mean that the gift was fixed at the tap.
    EXPECT_EQ(view.Presented[0].at(0).ClaimedReward.Value, 201);
}

TEST_F(DailyGifts, AFailedOrUnavailableVideoExplainsAndACancelledOneIsQuiet) {
    presenter->Present();
    presenter->ClickedOnAdSlotAtIndex(0);
    videos.Requests[0].OnFailure();
    EXPECT_THAT(view.Dialogues, ElementsAre(NoAds));
    // The same slot can be asked for again, which shows that a failure ends the running state.
    presenter->ClickedOnAdSlotAtIndex(0);
    videos.Requests[1].OnCancel();
    EXPECT_THAT(view.Dialogues, ElementsAre(NoAds));

    videos.Available = false;
    presenter->ClickedOnAdSlotAtIndex(0);
    // The count stays at 2: without an available video, the tap goes straight to the dialogue.
    EXPECT_EQ(videos.Requests.size(), 2u);
    EXPECT_THAT(view.Dialogues, ElementsAre(NoAds, NoAds));
    EXPECT_THAT(gifts.Claims, IsEmpty());
    EXPECT_FALSE(view.Slots[0].Claimed);
}

TEST_F(DailyGifts, OfflineNothingIsAskedForAndTheSlotsTurnOffline) {
    presenter->Present();
    network.Online = false;
    presenter->ClickedOnAdSlotAtIndex(0);
    // With all gifts claimed and refreshes left, only the lost connection can stop the refresh
    // below.
    for (profile::DailyAdReward& reward : gifts.Rewards) {
        reward.Claimed = true;
    }
    presenter->OnRefreshDailyAdRewards();
    EXPECT_THAT(view.Dialogues, ElementsAre(Offline, Offline));
    EXPECT_THAT(videos.Requests, IsEmpty());
    EXPECT_FALSE(view.Slots[1].IsOnline);
    EXPECT_EQ(gifts.Refreshes, 0);
}

TEST_F(DailyGifts, TheRefreshIsOfferedOnceAllAreClaimedAndOnlyWhileItIsAllowed) {
    presenter->Present();
    EXPECT_EQ(view.RefreshPanel, View::Panel::Hidden);
    for (int slot = 0; slot < 2; ++slot) {
        presenter->ClickedOnAdSlotAtIndex(slot);
        Watched(slot);
    }
    EXPECT_EQ(view.RefreshPanel, View::Panel::Offer);

    // The refresh is paid for with a video too, which is request 2 after those of the two slots.
    presenter->OnRefreshDailyAdRewards();
    // The allowance is used up elsewhere while the video runs.
    gifts.Refreshes = gifts.RefreshesAllowed;
    Watched(2);
    // The allowance is asked for again when the video ends; a refresh at that point would have
    // raised the count to 3.
    EXPECT_EQ(gifts.Refreshes, gifts.RefreshesAllowed);
    EXPECT_EQ(view.RefreshPanel, View::Panel::ComeBackLater);

    presenter->OnRefreshDailyAdRewards();
    EXPECT_EQ(videos.Requests.size(), 3u) << "no video once no refresh is allowed";
}

TEST_F(DailyGifts, ARefreshDrawsNewGiftsAndHidesThePanelUntilTheyAreClaimed) {
    gifts.RefreshesAllowed = 1;
    presenter->Present();
    for (int slot = 0; slot < 2; ++slot) {
        presenter->ClickedOnAdSlotAtIndex(slot);
        Watched(slot);
    }
    presenter->OnRefreshDailyAdRewards();
    Watched(2);
    EXPECT_EQ(gifts.Refreshes, 1);
    EXPECT_EQ(view.RefreshPanel, View::Panel::Hidden);
    EXPECT_FALSE(view.Slots[0].Claimed || view.Slots[1].Claimed);
    for (int slot = 0; slot < 2; ++slot) {
        presenter->ClickedOnAdSlotAtIndex(slot);
        // Requests 0 and 1 paid the first gifts and 2 the refresh, so the second round starts at
        // 3.
        Watched(3 + slot);
    }
    EXPECT_EQ(view.RefreshPanel, View::Panel::ComeBackLater);
}

TEST_F(DailyGifts, TheTimerDrawsTheNewDaysGiftsWhenTheRefreshTimeHasPassed) {
    presenter->Present();
    presenter->RefreshEventText();
    EXPECT_EQ(view.Setups, 1) << "the day goes on";
    // Marked as claimed, so that the slot coming back unclaimed proves the gifts were drawn anew.
    gifts.Rewards[0].Claimed = true;
    gifts.DayOver = true;
    // The passed end makes the presenter ask for the reset, which also clears DayOver, so a
    // further tick would leave the new gifts alone.
    presenter->RefreshEventText();
    EXPECT_EQ(view.Setups, 2);
    EXPECT_FALSE(view.Slots[0].Claimed);
    EXPECT_EQ(view.Slots[0].RewardAmount, 201);
}

TEST_F(DailyGifts, TokensShowTheTokenPictureAndOtherGiftsAPlainAmount) {
    // A tag made of two parts: the token currency and the character it is for.
    const DataTag riderTokens = DataTag::Composite(Currencies::RiderToken, DataTags::Character::Abrin);
    gifts.Rewards = {{riderTokens, 8, false}, {Currencies::Coin, 1500, false}};
    presenter->Present();
    EXPECT_TRUE(view.Slots[0].ShowTokens);
    // The token picture is looked up by the currency alone, the reward picture by the whole
    // composite tag. Coins get no token picture at all.
    EXPECT_EQ(view.Slots[0].TokenIcon.Address, "token/" + std::to_string(Currencies::RiderToken.Id()));
    EXPECT_EQ(view.Slots[0].RewardIcon.Address, "reward/" + std::to_string(riderTokens.Id()));
    EXPECT_FALSE(view.Slots[1].ShowTokens);
    EXPECT_TRUE(view.Slots[1].TokenIcon.Address.empty());
    EXPECT_EQ(view.Slots[1].RewardAmount, 1500);
}

} // namespace
} // namespace kestrel::ui
