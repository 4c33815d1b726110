/*
 * Drives DailyMissionsService through first start, server-time resets, slot unlocks, claims and an
 * advert refresh. The fixture joins a provider, selector, history and storage to fakes for network
 * and levels and to recorders for handlers and analytics. A test may change data, storage or fakes
 * before it calls Start(), and moves time by setting network.Now. A reset check runs when the
 * internet signal is raised or TryResetMissions is called. Results are read from the service and
 * from the profile, whose stored stamps and slot counts the service works from.
 */
#include "missions/MissionsFixture.h"
#include "missions/MissionsService.h"
#include "missions/daily/CyclicalDailyMissionsSelector.h"
#include "missions/daily/DailyMissionsProgressionStorage.h"
#include "missions/daily/DailyMissionsService.h"
#include "missions/history/MissionHistoryService.h"

#include <gmock/gmock.h>

namespace kestrel::missions {
namespace {

using testing::Contains;
using testing::Not;
using testing::SizeIs;
using Property = GameplayMissionPropertyType;

/// Eight easy missions that count different things; three base slots and more at levels 3, 5 and 8.
gamedata::DailyMissionCollection Catalogue() {
    gamedata::DailyMissionCollection data;
    const std::pair<DataTag, Property> missions[] = {
        {Gameplay::DM_PickupCoins_Easy, Property::Pickup_Coin},
        {Gameplay::DM_Score_Easy, Property::Score},
        {Gameplay::DM_PickupMagnets_Easy, Property::Pickup_Magnet},
        {Gameplay::DM_PickupCoinSack_Easy, Property::Pickup_Coin_Sack},
        {Gameplay::DM_PickupCoinDoubler_Easy, Property::Pickup_Coin_Doubler},
        {Gameplay::DM_TriggerSteamVents_Easy, Property::Action_SteamVent},
        {Gameplay::DM_BuriedStompables_Easy, Property::Action_Stomp_Caches},
        {Gameplay::DM_PickupBoardCharges_Easy, Property::Pickup_Board_Charge},
    };
    // Each mission has one property and a target of 10, so progress 10 completes it and 4 is 40
    // percent.
    for (const auto& [id, property] : missions) {
        data.GameplayMissions.push_back(GameplayMission(id, 10, {property}));
    }
    data.BaseMissionSlotAmount = 3;
    data.MissionSlotUnlocks = {{3}, {5}, {8}};
    // One entry per possible slot: three base slots and three unlocks make six. Eight missions are
    // enough for two sets of three without overlap.
    data.MissionSlotDifficultyLevels = {{}, {}, {}, {}, {}, {}};
    data.AmountOfUnclaimedMissionsToAllowForReset = 1;
    return data;
}

std::vector<DataTag> Ids(const std::vector<MissionSnapshot>& missions) {
    std::vector<DataTag> ids;
    for (const MissionSnapshot& mission : missions) {
        ids.push_back(mission.Id());
    }
    return ids;
}

// Members are built in the order declared, and later ones take earlier ones: provider needs data,
// and selector needs provider and history. Moving one up can hand over an object that is not built
// yet. The two optionals stay empty until Start(), which lets a test change data and storage
// first.
struct DailyMissionsTest : testing::Test {
    DailyMissionsService& Start() {
        families.emplace(provider, storage);
        return service.emplace(DailyMissionsCollaborators{families->Gameplay, families->Meta, handlers, selector,
                                                          history, storage, network, profile.Profiles, bus, data,
                                                          unlocks, levels, analytics, internet});
    }
    void GoOnline(DateTime now) {
        // Network state and time must be set before the signal, because the reset check runs while
        // it is raised and reads them.
        network.Online = true;
        network.Now = now;
        internet.Raise(true);
    }

    struct Families {
        // Both families work on the one storage, so gameplay and meta missions form a single
        // stored set.
        Families(const DailyMissionsProvider& provider, IMissionsProgressionStorage& storage)
            : Gameplay(provider.Gameplay(), storage), Meta(provider.Meta(), storage) {}
        GameplayMissionsService Gameplay;
        MetaMissionsService Meta;
    };

    ProfileFixture profile;
    gamedata::DailyMissionCollection data = Catalogue();
    DailyMissionsProvider provider{data};
    DailyMissionsProgressionStorage storage{profile.Profiles};
    MissionHistoryService history{profile.Profiles};
    CyclicalDailyMissionsSelector selector{provider, history, profile.Profiles, data.MissionSlotDifficultyLevels, 3};
    FakeNetwork network;
    FakeLevels levels;
    RecordingHandlers handlers;
    RecordingAnalytics analytics;
    MetaEventBus bus;
    Signal<bool> internet;
    economy::UnlocksCollectionConfig unlocks = OpenUnlocks();
    std::optional<Families> families;
    std::optional<DailyMissionsService> service;
};

TEST_F(DailyMissionsTest, ANewPlayerGetsASetAtOnceThatTheFirstOnlineCheckReplaces) {
    DailyMissionsService& daily = Start();
    const std::vector<DataTag> first = Ids(daily.GetMissions());
    ASSERT_THAT(first, SizeIs(3));
    EXPECT_THAT(analytics.Assigned, SizeIs(3));
    // A set enters the history when it is replaced, not when it is assigned.
    EXPECT_TRUE(profile.Part().GetDailyMissionsHistory().empty());
    EXPECT_EQ(daily.ResetCount(), 1);

    GoOnline({2027, 3, 1, 9, 30, 0, DateTimeKind::Utc});
    const std::vector<DataTag> second = Ids(daily.GetMissions());
    ASSERT_THAT(second, SizeIs(3));
    for (const DataTag id : first) {
        EXPECT_THAT(second, Not(Contains(id)));
        EXPECT_THAT(profile.Part().GetDailyMissionsHistory(), Contains(id));
    }
    // At 09:30 the day's 16:00 is still ahead, so it becomes the next reset, while the last reset
    // is stamped with the actual server time.
    EXPECT_EQ(daily.NextResetTime(), DateTime(2027, 3, 1, 16, 0, 0));
    EXPECT_EQ(profile.Written().DailyMissionNextResetDateTime, DateTime(2027, 3, 1, 16, 0, 0));
    EXPECT_EQ(profile.Part().GetDailyMissionsLastResetTimestamp(), network.Now.ToUnixSeconds());
    EXPECT_EQ(daily.ResetCount(), 2);
}

TEST_F(DailyMissionsTest, TheResetFollowsTheServersSixteenHundred) {
    // A reset is due only once now is past storedNext: at 16:00:00 nothing happens, one
    // millisecond later it does. The next one is the coming 16:00, the same day's at 15:59:59 and
    // the following day's at 17:00. In the last two rows the stamp is 29 hours ahead and
    // corrected, then 24.5 hours ahead and left.
    const struct {
        DateTime storedNext, now;
        bool resets;
        DateTime next;
    } cases[] = {
        {{2027, 2, 28, 16}, {2027, 3, 1, 9, 30}, true, {2027, 3, 1, 16}},
        {{2027, 3, 1, 16}, {2027, 3, 1, 17}, true, {2027, 3, 2, 16}},
        {{2027, 3, 1, 16}, {2027, 3, 1, 16}, false, {2027, 3, 1, 16}},
        {{2027, 3, 1, 16}, {2027, 3, 1, 15, 59, 59}, false, {2027, 3, 1, 16}},
        {{2027, 2, 28, 16}, {2027, 3, 1, 15, 59, 59}, true, {2027, 3, 1, 16}},
        {{2027, 3, 1, 16}, DateTime(2027, 3, 1, 16).AddMilliseconds(1), true, {2027, 3, 2, 16}},
        // Further ahead than a day, a stamp comes from a server time that was wrong, and is recomputed.
        {{9999, 12, 31, 23, 59, 59}, {2027, 3, 1, 9, 30}, false, {2027, 3, 1, 16}},
        {{2027, 3, 2, 16}, {2027, 3, 1, 11}, false, {2027, 3, 1, 16}},
        // A server's clock that stands a little behind the one that set the stamp leaves it alone.
        {{2027, 3, 2, 16}, {2027, 3, 1, 15, 30}, false, {2027, 3, 2, 16}},
    };
    DailyMissionsService& daily = Start();
    for (const auto& [storedNext, now, resets, next] : cases) {
        // One service runs through all rows, so it has to take the stored time from the profile at
        // each check.
        profile.Part().SetDailyMissionsResetDateTime(storedNext);
        network.Online = true;
        network.Now = now.WithKind(DateTimeKind::Utc);
        EXPECT_EQ(daily.TryResetMissions(), resets) << now.ToIsoString();
        EXPECT_EQ(daily.NextResetTime(), next) << now.ToIsoString();
    }
}

TEST_F(DailyMissionsTest, AResetStampAheadOfTheServersTimeIsRecomputedAndWritten) {
    DailyMissionsService& daily = Start();
    profile.Part().SetDailyMissionsLastResetTimeStamp(253402300799);
    profile.Part().SetDailyMissionsResetDateTime(DateTime(9999, 12, 31, 23, 59, 59));
    const std::vector<DataTag> missions = Ids(daily.GetMissions());
    GoOnline({2027, 3, 1, 9, 30, 0, DateTimeKind::Utc});
    // The last reset moves back to the 16:00 that passed most recently, not to now, because no
    // reset took place.
    EXPECT_EQ(profile.Written().DailyMissionLastResetTimeStamp, DateTime(2027, 2, 28, 16, 0, 0).ToUnixSeconds());
    EXPECT_EQ(profile.Written().DailyMissionNextResetDateTime, DateTime(2027, 3, 1, 16, 0, 0));
    EXPECT_EQ(Ids(daily.GetMissions()), missions) << "the missions wait for that reset";

    network.Now = DateTime(2027, 3, 1, 16, 0, 1, DateTimeKind::Utc);
    EXPECT_TRUE(daily.TryResetMissions());
}

TEST_F(DailyMissionsTest, WithoutAServerTimeTheGameIsOfflineAndNothingResets) {
    network.Online = true;
    network.KnowsTime = false;
    DailyMissionsService& daily = Start();
    const std::vector<DataTag> first = Ids(daily.GetMissions());
    internet.Raise(true);

    EXPECT_FALSE(daily.IsOnline());
    EXPECT_FALSE(daily.ServerTime());
    EXPECT_FALSE(daily.TryResetMissions());
    EXPECT_EQ(Ids(daily.GetMissions()), first);
    // MinValue means that no reset time was set, so the first known server time is already past it
    // and brings the reset checked below.
    EXPECT_EQ(daily.NextResetTime(), DateTime::MinValue());

    int resets = 0;
    const Subscription counting = daily.OnMissionsReset.Subscribe([&] { ++resets; });
    network.KnowsTime = true;
    GoOnline({2027, 3, 1, 12, 0, 0, DateTimeKind::Utc});
    // The next reset now stands at 16:00, four hours ahead, so this second signal finds nothing
    // due.
    internet.Raise(true);
    EXPECT_EQ(resets, 1) << "one reset when the connection comes back, however often it is reported";
}

TEST_F(DailyMissionsTest, SlotsOpenWithTheLevelAndADamagedCountNeitherCrashesNorOpensSlots) {
    levels.Level = 5;
    DailyMissionsService& daily = Start();
    ASSERT_TRUE(daily.IsNewMissionSlotAvailable());
    // Level 5 opens the slots for 3 and 5 in one call; the third waits for level 8. The set grows
    // to five at once, without a reset.
    const auto opened = daily.TryUnlockMissionSlot();
    ASSERT_TRUE(opened);
    EXPECT_THAT(*opened, SizeIs(2));
    EXPECT_EQ(profile.Part().GetAdditionalUnlockedMissionSlots(), 2);
    EXPECT_EQ(daily.MissionSlotCount(), 5);
    EXPECT_THAT(daily.GetMissions(), SizeIs(5));
    EXPECT_FALSE(daily.TryUnlockMissionSlot());

    // A negative count is taken as 0, and one above the three defined unlocks as 3, so the slots
    // stay between 3 and 6.
    profile.Part().SetAdditionalUnlockedMissionSlots(-4);
    EXPECT_EQ(daily.MissionSlotCount(), 3);
    daily.ResetMissions(true);
    EXPECT_THAT(daily.GetMissions(), SizeIs(3));
    profile.Part().SetAdditionalUnlockedMissionSlots(40);
    EXPECT_EQ(daily.MissionSlotCount(), 6);
    levels.Level = 8;
    // Starting from -1 must still open three slots; a plain difference from the three unlocks
    // would give four.
    profile.Part().SetAdditionalUnlockedMissionSlots(-1);
    EXPECT_THAT(daily.TryUnlockMissionSlot().value(), SizeIs(3));
    EXPECT_EQ(daily.MissionSlotCount(), 6);
}

TEST_F(DailyMissionsTest, AClaimPaysOnceThroughTheFamilyOfItsId) {
    DailyMissionsService& daily = Start();
    const DataTag id = daily.GetMissions().front().Id();
    int paid = 0;
    const MissionGrant grant = [&](const MissionSnapshot&) { ++paid; };
    EXPECT_FALSE(daily.ClaimMission(id, grant));
    daily.GameplayMissionsService().SetMissionProgress(id, 10, true);
    EXPECT_TRUE(daily.HasPendingUpdate());
    EXPECT_TRUE(daily.ClaimMission(id, grant));
    EXPECT_FALSE(daily.ClaimMission(id, grant));
    EXPECT_FALSE(daily.ClaimMission(DataTags::Currencies::Coin, grant));
    EXPECT_EQ(paid, 1);

    // The reset puts other missions in place, so the old id no longer names one that can be
    // claimed.
    daily.ResetMissions(false);
    EXPECT_FALSE(daily.ClaimMission(id, grant)) << "a card left from before the reset pays nothing";
    EXPECT_EQ(paid, 1);
}

TEST_F(DailyMissionsTest, CompletingAMissionIsReportedAndAnnounced) {
    DailyMissionsService& daily = Start();
    struct Listener {
        int Heard = 0;
        void On(const DailyMissionCompletedEvent&) { ++Heard; }
    } listener;
    bus.Subscribe(&listener, &Listener::On);
    const std::vector<MissionSnapshot> missions = daily.GetMissions();
    // Four of ten completes nothing, so the one event heard comes from the next call; the same
    // four reappear below as 40 percent.
    daily.GameplayMissionsService().AddMissionProgress(missions[1].Id(), 4, false);
    daily.GameplayMissionsService().AddMissionProgress(missions[0].Id(), 10, false);
    // The bus belongs to the fixture and outlives the local listener whose address it was given,
    // so the listener has to be taken off here.
    bus.Unsubscribe(&listener, &Listener::On);

    EXPECT_EQ(listener.Heard, 1);
    ASSERT_THAT(analytics.Completed, SizeIs(1));
    EXPECT_EQ(analytics.Completed[0].first, missions[0].Id());
    EXPECT_FALSE(analytics.Completed[0].second);
    ASSERT_THAT(analytics.LastProgression, SizeIs(3));
    EXPECT_EQ(analytics.LastProgression[1].at("pct"), 40);
}

TEST_F(DailyMissionsTest, TheAdvertRefreshWaitsForClaimsAndTheFlagClearsAtTheReset) {
    DailyMissionsService& daily = Start();
    const std::vector<MissionSnapshot> missions = daily.GetMissions();
    const auto claim = [&](std::size_t index) {
        daily.GameplayMissionsService().SetMissionProgress(missions[index].Id(), 10, false);
        ASSERT_TRUE(daily.ClaimMission(missions[index].Id()));
    };
    claim(0);
    // One unclaimed mission is allowed. After the first claim two of the three are left, which is
    // too many; after the second, one is left.
    EXPECT_FALSE(daily.CanRefreshMissionsWithAds());
    claim(1);
    EXPECT_TRUE(daily.CanRefreshMissionsWithAds());

    daily.SetHasRefreshedDailyMissionsWithAd(true);
    daily.ResetMissions(true);
    EXPECT_TRUE(profile.Written().HasRefreshedDailyMissionsWithAd);
    EXPECT_EQ(daily.NextResetTime(), DateTime::MinValue()) << "the refresh leaves the reset time alone";
    // With the next reset still at MinValue, the first server time brings a regular reset, and
    // that clears the flag which the refresh had kept.
    GoOnline({2027, 3, 1, 12, 0, 0, DateTimeKind::Utc});
    EXPECT_FALSE(profile.Written().HasRefreshedDailyMissionsWithAd);
}

TEST_F(DailyMissionsTest, NothingIsNewWhileTheMissionsAreLocked) {
    unlocks.UnlockEntries.clear();
    DailyMissionsService& daily = Start();
    daily.GameplayMissionsService().SetMissionProgress(daily.GetMissions().front().Id(), 10, false);
    levels.Level = 8;
    // A finished mission and a new slot are both waiting, so the false below can be put down to
    // the lock.
    ASSERT_TRUE(daily.IsAnyMissionCompleteAndNotClaimed() && daily.IsNewMissionSlotAvailable());
    EXPECT_FALSE(daily.HasPendingUpdate());
}

TEST_F(DailyMissionsTest, StoredMissionsComeBackWithListenersForTheMetaOnesInProgress) {
    // Stored before Start(), these entries are taken over as the current set, and no new
    // assignment is reported.
    storage.Set({Gameplay::DM_Score_Easy, 4, false, false});
    storage.Set({DataTags::MetaMissions::MM_Spend_Coins_3000, 0, false, false});
    data.MetaMissions = {
        MetaMission(DataTags::MetaMissions::MM_Spend_Coins_3000, 3000, gamedata::MetaMissionType::Use_Currency)};
    // The provider was made with the fixture, before the meta mission was in the data, so it is
    // made again, ahead of the families that Start() builds from it.
    provider = DailyMissionsProvider(data);
    DailyMissionsService& daily = Start();
    EXPECT_THAT(Ids(daily.GetMissions()),
                testing::ElementsAre(Gameplay::DM_Score_Easy, DataTags::MetaMissions::MM_Spend_Coins_3000));
    EXPECT_THAT(handlers.Handled, testing::ElementsAre(DataTags::MetaMissions::MM_Spend_Coins_3000));
    EXPECT_TRUE(analytics.Assigned.empty());
}

} // namespace
} // namespace kestrel::missions
