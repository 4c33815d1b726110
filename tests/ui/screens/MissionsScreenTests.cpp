#include "ads/service/IAdService.h"
#include "core/features/FeatureFlags.h"
#include "economy/rewards/RewardConfigs.h"
#include "missions/NullMissionsServices.h"
#include "ui/screens/missions/ScreenMainlineMissionSetReward.h"
#include "ui/screens/missions/ScreenMissions.h"
#include "ui/sprites/UISpritesProvider.h"
#include "ui/support/MenuFixture.h"

#include <gmock/gmock.h>

namespace kestrel::ui {
namespace {

namespace Gameplay = DataTags::GameplayMissions;
namespace Currencies = DataTags::Currencies;
using missions::MissionSnapshot;

MissionSnapshot Mission(DataTag id, int progress, int amount, bool claimed = false) {
    MissionSnapshot mission;
    mission.Progress = {id, progress, progress >= amount, claimed};
    mission.Data.MissionId = id;
    mission.Data.AmountToComplete = amount;
    mission.Data.XP = 25;
    mission.Data.LocalizationId = "dm_pickupcoins_easy";
    mission.Data.Rewards = {gamedata::Reward{Currencies::Coin, 150}, gamedata::Reward{Currencies::Key, 2}};
    return mission;
}

/// The daily programme as the tab sees it: its missions, claims that pay through the grant, resets and slots.
class DailyMissions final : public missions::IDailyMissionsService {
public:
    std::vector<MissionSnapshot> Missions;
    std::vector<gamedata::MissionSlotUnlock> Unlocks{{8}, {15}};
    int Additional = 0;
    std::optional<std::vector<MissionSnapshot>> Opening;
    bool Online = true;
    std::optional<DateTime> Now = DateTime(2027, 3, 1, 15, 59, 1);
    DateTime NextReset = DateTime(2027, 3, 1, 16, 0, 0);
    int Resets = 0;
    int TriedResets = 0;

    void Reset(std::vector<MissionSnapshot> missions) {
        Missions = std::move(missions);
        ++Resets;
        OnMissionsReset.Raise();
    }

    int ResetCount() const override { return Resets; }
    missions::IGameplayMissionsService& GameplayMissionsService() override { return _gameplay; }
    missions::IMetaMissionsService& MetaMissionsService() override { return _meta; }
    bool IsOnline() const override { return Online && Now; }
    std::optional<DateTime> ServerTime() const override { return Online ? Now : std::nullopt; }
    DateTime NextResetTime() const override { return NextReset; }
    bool TryResetMissions() override {
        ++TriedResets;
        return false;
    }
    void ResetMissions(bool) override { Reset({Mission(Gameplay::DM_Score_Easy, 0, 500)}); }
    std::vector<MissionSnapshot> GetMissions() const override { return Missions; }
    void SetHasRefreshedDailyMissionsWithAd(bool refreshed) override { _refreshed = refreshed; }
    bool HasRefreshedDailyMissionsWithAd() const override { return _refreshed; }
    std::vector<gamedata::MissionSlotUnlock> GetAllMissionSlotUnlocks() const override { return Unlocks; }
    int MissionSlotCount() const override { return 3 + Additional; }
    int BaseMissionSlotAmount() const override { return 3; }
    bool IsUnlocked() const override { return true; }
    bool IsNewMissionSlotAvailable() const override { return Opening.has_value(); }
    std::optional<std::vector<MissionSnapshot>> TryUnlockMissionSlot() override {
        std::optional<std::vector<MissionSnapshot>> opened = std::exchange(Opening, std::nullopt);
        if (opened) {
            Additional += static_cast<int>(opened->size());
            Missions.insert(Missions.end(), opened->begin(), opened->end());
        }
        return opened;
    }
    bool ClaimMission(DataTag missionId) override { return ClaimMission(missionId, {}); }
    bool ClaimMission(DataTag missionId, const missions::MissionGrant& grant) override {
        for (MissionSnapshot& mission : Missions) {
            if (mission.Id() == missionId && mission.IsComplete() && !mission.IsClaimed()) {
                if (grant) {
                    grant(mission);
                }
                mission.Progress.IsClaimed = true;
                return true;
            }
        }
        return false;
    }
    bool HasPendingUpdate() const override { return IsAnyMissionCompleteAndNotClaimed(); }
    bool IsAnyMissionCompleteAndNotClaimed() const override {
        return std::ranges::any_of(Missions, [](const MissionSnapshot& m) { return m.IsComplete() && !m.IsClaimed(); });
    }
    bool HasMissionsResetWithoutBeingSeen() const override { return false; }
    bool CanRefreshMissionsWithAds() const override { return true; }

private:
    missions::NullMissionsService<missions::IGameplayMissionsService> _gameplay;
    missions::NullMissionsService<missions::IMetaMissionsService> _meta;
    bool _refreshed = false;
};

/// Videos that always play to the end.
class WatchedAds final : public ads::IAdService {
public:
    int Requests = 0;
    const ads::AdPlacementConfig& Placements() const override { return _placements; }
    bool CanRequestAd(const std::string&) const override { return true; }
    void RequestRewardedVideoAd(ads::RewardedVideoContext context) override {
        ++Requests;
        context.OnSuccess();
    }

private:
    ads::AdPlacementConfig _placements;
};

/// A mainline family whose missions are claimed as the real one claims them: once, only when complete.
class MainlineFamily final : public missions::NullMissionsService<missions::IGameplayMissionsService> {
public:
    std::vector<MissionSnapshot> Missions;

    std::optional<MissionSnapshot> TryClaimMission(DataTag id, const missions::MissionGrant& grant) override {
        for (MissionSnapshot& mission : Missions) {
            if (mission.Id() == id && mission.IsComplete() && !mission.IsClaimed()) {
                grant(mission);
                mission.Progress.IsClaimed = true;
                return mission;
            }
        }
        return std::nullopt;
    }
};

/// Two sets of one mission each; the set pays 500 coins once it is completed.
class MainlineMissions final : public missions::IMainlineMissionsService {
public:
    MainlineFamily Family;
    std::uint32_t Current = 0;
    bool Claimed = false;
    int SetsPaid = 0;

    MainlineMissions() {
        Family.Missions = {Mission(Gameplay::MM_Set1_Pickup_Coins, 10, 10), Mission(Gameplay::MM_Set2_Score, 0, 900)};
    }

    missions::IGameplayMissionsService& GameplayMissionsService() override { return Family; }
    missions::IMetaMissionsService& MetaMissionsService() override { return _meta; }
    std::optional<missions::MainlineMissionSet> TryGetMissionSet(std::uint32_t index) const override {
        if (index > 1) {
            return std::nullopt;
        }
        missions::MainlineMissionSet set;
        set.Index = index;
        set.IsLastSet = index == 1;
        set.GameplayMissions = {Family.Missions[index]};
        set.MissionSetRewards = {gamedata::Reward{Currencies::Coin, 500}};
        set.MissionState = GetMissionSetState(index);
        return set;
    }
    missions::MainlineMissionSet::State GetMissionSetState(std::uint32_t index) const override {
        using State = missions::MainlineMissionSet::State;
        if (index < Current || Claimed) {
            return State::Claimed;
        }
        return IsCurrentSetCompleted() ? State::Completed : State::InProgress;
    }
    std::uint32_t CurrentSetIndex() const override { return Current; }
    bool IsLastSet(std::uint32_t index) const override { return index >= 1; }
    bool IsCurrentSetCompleted() const override { return Family.Missions[Current].IsClaimed(); }
    bool IsSetCompleted() const override { return IsCurrentSetCompleted() && !Claimed; }
    bool HasSetToUnlock() const override { return Current < 1; }
    void ClaimCurrentSet() override { Claimed = true; }
    bool ClaimCurrentSet(const std::function<void(const std::vector<gamedata::Reward>&)>& grant) override {
        if (!IsCurrentSetCompleted() || Claimed) {
            return false;
        }
        grant(TryGetMissionSet(Current)->MissionSetRewards);
        Claimed = true;
        ++SetsPaid;
        return true;
    }
    bool TryUnlockNextMissionSet() override {
        if (!IsCurrentSetCompleted() || !HasSetToUnlock()) {
            return false;
        }
        UnlockNextMissionSet();
        return true;
    }
    void UnlockNextMissionSet() override {
        ++Current;
        Claimed = false;
    }
    bool IsUnlocked() const override { return true; }
    bool IsAnyMissionCompleteAndNotClaimed() const override { return false; }
    bool HasPendingUpdate() const override { return IsSetCompleted(); }
    void Reset() override {}

private:
    missions::NullMissionsService<missions::IMetaMissionsService> _meta;
};

class MissionsScreen : public Menus {
protected:
    MissionsScreen() {
        DiContainer& container = _context.Container();
        container.RegisterFromInstance<missions::IDailyMissionsService>(_daily);
        container.RegisterFromInstance<missions::IMainlineMissionsService>(_mainline);
        container.RegisterFromInstance<ads::IAdService>(_ads);
        SwitchOn(true, true);
    }

    static void SwitchOn(bool mainline, bool daily) {
        FeatureFlagsCollection flags;
        flags[Feature::MainlineMissions] = {Feature::MainlineMissions, FeatureProvider::Base, mainline};
        flags[Feature::DailyMissions] = {Feature::DailyMissions, FeatureProvider::Base, daily};
        flags[Feature::SeasonPass] = {Feature::SeasonPass, FeatureProvider::Base, false};
        FeatureFlags::SetCollection(flags);
    }

    Ref<ScreenMissions> Show() {
        _menu.Show(ScreenMissions::Tag);
        Frames(3);
        return _ui->FirstComponentOrThrow<UIScreenInstance<ScreenMissions>>().Screen;
    }

    /// The card's claim button, tapped as the player does.
    void Claim(const Ref<DailyMissionWidget>& card) {
        card->OnClaimClicked();
        Frames();
    }

    [[nodiscard]] int Coins() const { return Profile().ShopProfile().GetOrAddCurrency(Currencies::Coin).Count; }
    [[nodiscard]] int Keys() const { return Profile().ShopProfile().GetOrAddCurrency(Currencies::Key).Count; }

    std::shared_ptr<DailyMissions> _daily = std::make_shared<DailyMissions>();
    std::shared_ptr<MainlineMissions> _mainline = std::make_shared<MainlineMissions>();
    std::shared_ptr<WatchedAds> _ads = std::make_shared<WatchedAds>();
};

TEST_F(MissionsScreen, ListsTheMainlineTabFirstAndOpensOnIt) {
    _daily->Missions = {Mission(Gameplay::DM_PickupCoins_Easy, 0, 300)};
    const Ref<ScreenMissions> screen = Show();
    ASSERT_EQ(screen->Tabs().size(), 2u);
    EXPECT_EQ(screen->Tabs()[0].Get(), screen->MainlineTab().Get());
    EXPECT_TRUE(screen->MainlineTab()->Object().ActiveSelf());
    EXPECT_FALSE(screen->DailyTab()->Object().ActiveSelf());
    EXPECT_THAT(Texts(), testing::IsSupersetOf({"Missions", "Daily missions"}));
}

TEST_F(MissionsScreen, WithOnlyTheDailyMissionsAPlainTitleStandsForTheTabs) {
    SwitchOn(false, true);
    const Ref<ScreenMissions> screen = Show();
    ASSERT_EQ(screen->Tabs().size(), 1u);
    EXPECT_TRUE(screen->DailyTab()->Object().ActiveSelf());
    EXPECT_FALSE(screen->MainlineTab());
    EXPECT_THAT(Texts(), testing::Not(testing::Contains("Daily missions")));
    EXPECT_THAT(Texts(), testing::Contains("Missions"));
}

TEST_F(MissionsScreen, AnUnselectedTabShowsItsBreadcrumbWhileItsServiceHasNews) {
    _daily->Missions = {Mission(Gameplay::DM_PickupCoins_Easy, 300, 300)};
    const Ref<ScreenMissions> screen = Show();
    EXPECT_TRUE(screen->DailyTab()->ButtonOfTab()->IsBreadcrumbShown());
    EXPECT_FALSE(screen->MainlineTab()->ButtonOfTab()->IsBreadcrumbShown());
    screen->ShowTab(screen->DailyTab());
    EXPECT_FALSE(screen->DailyTab()->ButtonOfTab()->IsBreadcrumbShown()) << "the selected tab never shows it";
}

TEST_F(MissionsScreen, TheDailyCardsShowTheirProgressAndTheLockedSlotsTheirLevels) {
    SwitchOn(false, true);
    _daily->Missions = {Mission(Gameplay::DM_PickupCoins_Easy, 0, 300), Mission(Gameplay::DM_Score_Easy, 120, 500),
                        Mission(Gameplay::DM_PickupMagnets_Easy, 0, 4)};
    Show();
    EXPECT_THAT(Texts(), testing::IsSupersetOf({"0/300", "120/500", "0/4", "Collect 300 coins", "Opens at level 8",
                                                "Opens at level 15"}));
}

TEST_F(MissionsScreen, ADamagedSlotCountLocksOnlyTheSlotsThatExist) {
    SwitchOn(false, true);
    const struct {
        int stored;
        std::size_t locked;
    } cases[] = {{-5, 2}, {0, 2}, {1, 1}, {2, 0}, {99, 0}};
    for (const auto& [stored, locked] : cases) {
        _daily->Additional = stored;
        const Ref<ScreenMissions> screen = Show();
        EXPECT_EQ(screen->DailyTab()->LockedWidgets().size(), locked) << stored;
        _menu.Hide(ScreenMissions::Tag);
        Frames(2);
    }
}

TEST_F(MissionsScreen, AClaimPaysTheExperienceAndRewardsOnce) {
    SwitchOn(false, true);
    _daily->Missions = {Mission(Gameplay::DM_PickupCoins_Easy, 300, 300)};
    const Ref<ScreenMissions> screen = Show();
    const Ref<DailyMissionWidget> card = screen->DailyTab()->MissionWidgets().at(Gameplay::DM_PickupCoins_Easy);
    ASSERT_TRUE(card->IsReadyToBeClaimed());
    const int xp = Levels().XP();
    const int keys = Keys();
    Claim(card);
    Claim(card);
    EXPECT_EQ(Coins(), 150);
    EXPECT_EQ(Keys(), keys + 2);
    EXPECT_EQ(Levels().XP(), xp + 25);
    EXPECT_TRUE(_daily->Missions[0].IsClaimed());
    EXPECT_THAT(Texts(), testing::Contains("Claimed"));
}

TEST_F(MissionsScreen, AStaleCardPaysNothing) {
    SwitchOn(false, true);
    _daily->Missions = {Mission(Gameplay::DM_PickupCoins_Easy, 300, 300)};
    const Ref<ScreenMissions> screen = Show();
    const Ref<DailyMissionWidget> card = screen->DailyTab()->MissionWidgets().at(Gameplay::DM_PickupCoins_Easy);
    // Claimed elsewhere (another card of the same mission, a restart) after the card was built.
    _daily->Missions[0].Progress.IsClaimed = true;
    const int keys = Keys();
    const int xp = Levels().XP();
    Claim(card);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Keys(), keys);
    EXPECT_EQ(Levels().XP(), xp);
}

TEST_F(MissionsScreen, AResetMadeWhileTheTabIsOpenBringsTheNewCards) {
    SwitchOn(false, true);
    _daily->Missions = {Mission(Gameplay::DM_PickupCoins_Easy, 0, 300)};
    const Ref<ScreenMissions> screen = Show();
    _daily->Reset({Mission(Gameplay::DM_PickupMagnets_Easy, 0, 4), Mission(Gameplay::DM_Score_Easy, 0, 500)});
    Frames();
    EXPECT_EQ(screen->DailyTab()->MissionWidgets().size(), 2u);
    EXPECT_TRUE(screen->DailyTab()->MissionWidgets().contains(Gameplay::DM_Score_Easy));
    EXPECT_FALSE(screen->DailyTab()->MissionWidgets().contains(Gameplay::DM_PickupCoins_Easy));
}

TEST_F(MissionsScreen, TheCountdownRunsOnServerTimeAndOfflineSaysSo) {
    SwitchOn(false, true);
    _daily->Missions = {Mission(Gameplay::DM_PickupCoins_Easy, 0, 300)};
    const Ref<ScreenMissions> screen = Show();
    EXPECT_THAT(Texts(), testing::Contains(testing::HasSubstr("59s")));
    EXPECT_THAT(Texts(), testing::Contains("New missions in"));
    EXPECT_TRUE(screen->DailyTab()->IsRefreshOffered());

    _daily->Now = std::nullopt; // online, but the server sent no time
    Frames();
    EXPECT_THAT(Texts(), testing::Contains("Not connected"));
    EXPECT_THAT(Texts(), testing::Not(testing::Contains("New missions in")));
    EXPECT_FALSE(screen->DailyTab()->IsRefreshOffered());
    EXPECT_EQ(_daily->TriedResets, 0) << "no reset is tried without a server time";

    _daily->Now = DateTime(2027, 3, 1, 16, 0, 0);
    Frames();
    EXPECT_GT(_daily->TriedResets, 0) << "at the reset time the tab asks for the reset";
}

TEST_F(MissionsScreen, TheRefreshVideoBringsNewMissionsOnceADay) {
    SwitchOn(false, true);
    _daily->Missions = {Mission(Gameplay::DM_PickupCoins_Easy, 0, 300)};
    const Ref<ScreenMissions> screen = Show();
    screen->DailyTab()->OnRefreshDailyMissionsWithAd();
    Frames();
    EXPECT_EQ(_ads->Requests, 1);
    EXPECT_TRUE(screen->DailyTab()->MissionWidgets().contains(Gameplay::DM_Score_Easy));
    EXPECT_FALSE(screen->DailyTab()->IsRefreshOffered());
    screen->DailyTab()->OnRefreshDailyMissionsWithAd();
    EXPECT_EQ(_ads->Requests, 1);
}

TEST_F(MissionsScreen, AReachedSlotLevelOpensTheLockedCards) {
    SwitchOn(false, true);
    _daily->Missions = {Mission(Gameplay::DM_PickupCoins_Easy, 0, 300)};
    _daily->Opening =
        std::vector{Mission(Gameplay::DM_Score_Easy, 0, 500), Mission(Gameplay::DM_PickupMagnets_Easy, 0, 4)};
    const Ref<ScreenMissions> screen = Show();
    EXPECT_EQ(screen->DailyTab()->MissionWidgets().size(), 3u);
    EXPECT_TRUE(screen->DailyTab()->LockedWidgets().empty());
    EXPECT_FALSE(screen->DailyTab()->MissionWidgets().at(Gameplay::DM_Score_Easy)->IsLocked());
    EXPECT_THAT(Texts(), testing::Not(testing::Contains("Opens at level 8")));
}

TEST_F(MissionsScreen, AMainlineSetPaysOnceWhenItsRewardScreenClosesAndTheNextSetOpens) {
    const Ref<ScreenMissions> screen = Show();
    const Ref<TabMainlineMissions> tab = screen->MainlineTab();
    ASSERT_EQ(tab->SetCount(), 1);
    const int keys = Keys();
    const Ref<MainlineMissionWidget> mission = tab->MissionWidget(Gameplay::MM_Set1_Pickup_Coins);
    ASSERT_EQ(mission->State(), MissionWidgetState::Completed);
    mission->OnClaimClicked();
    mission->OnClaimClicked();
    Frames();
    EXPECT_EQ(Coins(), 150) << "a mission pays its first reward, once";
    EXPECT_EQ(Keys(), keys);
    EXPECT_EQ(mission->State(), MissionWidgetState::Claimed);
    ASSERT_EQ(tab->SetWidgets()[0]->CurrentState(), missions::MainlineMissionSet::State::Completed);

    tab->SetWidgets()[0]->OnPolaroidClicked();
    Frames(3);
    const Ref<ScreenMainlineMissionSetReward> reward =
        _ui->FirstComponentOrThrow<UIScreenInstance<ScreenMainlineMissionSetReward>>().Screen;
    ASSERT_TRUE(_menu.IsShowing(ScreenMainlineMissionSetReward::Tag));
    EXPECT_THAT(Texts(), testing::Contains("The Old Depot"));
    reward->OnPolaroidClick();
    EXPECT_EQ(Coins(), 150) << "nothing is paid before the close";
    reward->OnClose();
    reward->OnClose();
    Frames(3);
    EXPECT_EQ(Coins(), 650);
    EXPECT_EQ(_mainline->SetsPaid, 1);
    EXPECT_EQ(_mainline->Current, 1u);
    EXPECT_EQ(tab->SetCount(), 2);
    EXPECT_TRUE(tab->IsTooltipShown());
    EXPECT_EQ(tab->SetWidgets()[0]->CurrentState(), missions::MainlineMissionSet::State::Claimed);

    // The old context shown again: its callback is gone, and the set is claimed anyway.
    tab->SetWidgets()[0]->OnPolaroidClicked();
    Frames(3);
    EXPECT_FALSE(_menu.IsShowing(ScreenMainlineMissionSetReward::Tag));
    EXPECT_EQ(Coins(), 650);
}

TEST_F(MissionsScreen, TheSetButtonsBrowseFromTheFirstSetToTheCurrentOne) {
    _mainline->Family.Missions[0].Progress.IsClaimed = true;
    _mainline->Current = 1;
    const Ref<ScreenMissions> screen = Show();
    const Ref<TabMainlineMissions> tab = screen->MainlineTab();
    EXPECT_EQ(tab->SetCount(), 2);
    EXPECT_EQ(tab->SelectedSet(), 1);
    EXPECT_TRUE(tab->PreviousButton()->Object().ActiveSelf());
    EXPECT_FALSE(tab->NextButton()->Object().ActiveSelf()) << "the last set of the game data";
    tab->ShowMissionSet(0);
    EXPECT_FALSE(tab->PreviousButton()->Object().ActiveSelf());
    EXPECT_TRUE(tab->NextButton()->Object().ActiveSelf());
    EXPECT_EQ(tab->SetWidgets()[0]->CurrentState(), missions::MainlineMissionSet::State::Claimed);
    EXPECT_THAT(Texts(), testing::Contains("Claimed"));
}

TEST(MissionWidgetsHelper, AMissionsStateFollowsItsCompletionAndClaim) {
    const struct {
        int progress;
        bool claimed;
        MissionWidgetState state;
    } cases[] = {{3, false, MissionWidgetState::InProgress},
                 {10, false, MissionWidgetState::Completed},
                 {10, true, MissionWidgetState::Claimed}};
    for (const auto& [progress, claimed, state] : cases) {
        EXPECT_EQ(MissionWidgetsHelper::GetState(Mission(Gameplay::DM_Score_Easy, progress, 10, claimed)), state)
            << progress << claimed;
    }
}

TEST_F(MissionsScreen, ASetsStripsShowItsFirstMissionsRewardsWithExperienceAndTheSetsOwn) {
    missions::MainlineMissionSet set;
    set.GameplayMissions = {Mission(Gameplay::MM_Set1_Pickup_Coins, 0, 10)};
    set.MissionSetRewards = {gamedata::Reward{Currencies::Key, 3}};
    const auto& currencies = _context.Container().Get<economy::ICurrencyConfig>();
    const auto& sprites = _context.Container().Get<IUISpritesProvider>();
    const auto texts = [](const std::vector<MissionRewardWidget::Context>& contexts) {
        std::vector<std::string> shown;
        for (const MissionRewardWidget::Context& context : contexts) {
            shown.push_back(context.Text);
        }
        return shown;
    };
    EXPECT_THAT(texts(MissionWidgetsHelper::GetMissionsRewardContexts(set, currencies, sprites)),
                testing::ElementsAre("150", "2", "25"));
    EXPECT_THAT(texts(MissionWidgetsHelper::GetMissionSetRewardContexts(set, currencies, sprites)),
                testing::ElementsAre("3"));
    EXPECT_TRUE(MissionWidgetsHelper::GetMissionsRewardContexts({}, currencies, sprites).empty());
}

} // namespace
} // namespace kestrel::ui
