/*
 * Covers one family of missions from adding through progress to claiming, with the catalogue as
 * the source of mission data and the daily part of the profile as the store. The family reads the
 * stored missions when it is built, so tests prepare the storage first and call Family afterwards.
 * Changes go to the live profile at once and reach the written copy only through a writing call,
 * which the tests follow by counting writes. Two further tests use the catalogue and the history
 * on their own.
 */
#include "missions/MissionsCatalogue.h"
#include "missions/MissionsFixture.h"
#include "missions/MissionsService.h"
#include "missions/daily/DailyMissionsProgressionStorage.h"
#include "missions/history/MissionHistoryService.h"

#include <gmock/gmock.h>

namespace kestrel::missions {
namespace {

using testing::ElementsAre;
namespace Meta = DataTags::MetaMissions;

struct MissionsServiceTest : testing::Test {
    MissionsServiceTest() {
        // With false, a second record of the same id would throw instead of replacing the first.
        catalogue.Add(GameplayMission(Gameplay::DM_PickupCoins_Easy, 10), false);
        catalogue.Add(GameplayMission(Gameplay::DM_Score_Easy, 7), false);
        metaCatalogue.Add(MetaMission(Meta::MM_Spend_Coins_3000, 3000, gamedata::MetaMissionType::Use_Currency), false);
    }

    // Builds a new family on each call and destroys the one before, so earlier references must not
    // be used after a second call.
    [[nodiscard]] GameplayMissionsService& Family() { return family.emplace(catalogue, storage); }

    ProfileFixture profile;
    DailyMissionsProgressionStorage storage{profile.Profiles};
    MissionsCatalogue<GameplayMissionData> catalogue;
    MissionsCatalogue<MetaMissionData> metaCatalogue;
    std::optional<GameplayMissionsService> family;
};

TEST_F(MissionsServiceTest, ProgressStopsAtTheAmountAndCompletesOnce) {
    GameplayMissionsService& missions = Family();
    int completions = 0;
    const Subscription counting = missions.OnMissionCompletedEvent.Subscribe([&](const auto&) { ++completions; });
    ASSERT_TRUE(missions.TryAddMission(Gameplay::DM_PickupCoins_Easy));
    // Taken before any change on purpose: the same object is read again below to show that it
    // follows the family.
    const auto mission = missions.TryGetMission(Gameplay::DM_PickupCoins_Easy);

    missions.AddMissionProgress(Gameplay::DM_PickupCoins_Easy, 4, false);
    EXPECT_EQ(mission->Progress.Progress, 4) << "a holder sees the family's changes";
    // The amount is 10, so 4 becomes 10, not 12, and the mission completes. The next two calls
    // find it complete and change nothing, neither down to 3 nor up by 5.
    missions.SetMissionProgress(Gameplay::DM_PickupCoins_Easy, 12, false);
    missions.SetMissionProgress(Gameplay::DM_PickupCoins_Easy, 3, false);
    missions.AddMissionProgress(Gameplay::DM_PickupCoins_Easy, 5, false);

    EXPECT_EQ(mission->Progress.Progress, 10);
    EXPECT_TRUE(mission->IsComplete());
    EXPECT_EQ(completions, 1);
    // The live profile follows even though none of these calls asked for a write.
    EXPECT_EQ(profile.Part().GetDailyMissions().Find(Gameplay::DM_PickupCoins_Easy)->Progress, 10);
    // The catalogue knows this id, but it was never added, so the progress is dropped and no
    // mission appears.
    missions.SetMissionProgress(Gameplay::DM_Score_Easy, 5, true);
    EXPECT_EQ(missions.GetMissionsCount(), 1) << "an id that is not active is ignored";
}

TEST_F(MissionsServiceTest, OnlyAWritingChangeReachesTheFile) {
    GameplayMissionsService& missions = Family();
    ASSERT_TRUE(missions.TryAddMission(Gameplay::DM_Score_Easy));
    // Adding a mission writes too, so counting starts after it.
    const int afterAdd = profile.Writes();
    missions.AddMissionProgress(Gameplay::DM_Score_Easy, 3, false);
    EXPECT_EQ(profile.Writes(), afterAdd);
    EXPECT_TRUE(profile.Profiles.PlayerProfile().IsDirty());
    // The written copy still has the 0 from adding the mission, while the live profile already has
    // 3 and is marked dirty.
    EXPECT_EQ(profile.Written().DailyMissions->Find(Gameplay::DM_Score_Easy)->Progress, 0);

    // Adding 0 changes no progress, but the write flag carries the earlier 3 into the file.
    missions.AddMissionProgress(Gameplay::DM_Score_Easy, 0, true);
    EXPECT_EQ(profile.Writes(), afterAdd + 1);
    EXPECT_EQ(profile.Written().DailyMissions->Find(Gameplay::DM_Score_Easy)->Progress, 3);
}

TEST_F(MissionsServiceTest, LoadingKeepsStoredFlagsDropsUnknownIdsAndLeavesTheOtherKind) {
    // 7 is the full amount, yet both flags are false, as in a record whose completion was never
    // noted.
    storage.Set({Gameplay::DM_Score_Easy, 7, false, false});
    // The catalogue has no record of this id, so loading removes it from the profile.
    storage.Set({Gameplay::DM_Revive_Hard, 1, false, false});
    // Gameplay and meta missions share this storage. The gameplay family must leave ids of the
    // other kind alone, or building it would erase the meta progress.
    storage.Set({Meta::MM_Spend_Coins_3000, 10, false, false});
    GameplayMissionsService& missions = Family();

    EXPECT_EQ(missions.GetMissionsCount(), 1);
    EXPECT_FALSE(profile.Part().GetDailyMissions().contains(Gameplay::DM_Revive_Hard));
    EXPECT_TRUE(profile.Part().GetDailyMissions().contains(Meta::MM_Spend_Coins_3000));
    // Built after the gameplay family over the same storage, it still finds its mission there.
    MetaMissionsService meta{metaCatalogue, storage};
    EXPECT_EQ(meta.GetMissionsCount(), 1);

    // Even a change of 0 compares progress with the amount again, which is what completes the
    // loaded mission.
    missions.AddMissionProgress(Gameplay::DM_Score_Easy, 0, false);
    EXPECT_TRUE(missions.TryGetMission(Gameplay::DM_Score_Easy)->IsComplete())
        << "a stored amount that was never marked complete completes on the next change";
}

TEST_F(MissionsServiceTest, AClaimPaysOnceAndShareItsWriteWithThePayment) {
    GameplayMissionsService& missions = Family();
    ASSERT_TRUE(missions.TryAddMission(Gameplay::DM_Score_Easy));
    int paid = 0;
    // Runs inside the claim and pays into the live profile. The counter shows whether refused
    // claims call it.
    const MissionGrant grant = [&](const MissionSnapshot& mission) {
        EXPECT_EQ(mission.Id(), Gameplay::DM_Score_Easy);
        profile.Profiles.PlayerProfile().ShopProfile().AddCurrency(DataTags::Currencies::Coin, 50);
        ++paid;
    };
    EXPECT_FALSE(missions.TryClaimMission(Gameplay::DM_Score_Easy, grant)) << "still in progress";

    missions.SetMissionProgress(Gameplay::DM_Score_Easy, 7, true);
    // The wallet may already hold coins, so the payment is measured against this count.
    const int coins = profile.Profiles.PlayerProfile().ShopProfile().GetOrAddCurrency(DataTags::Currencies::Coin).Count;
    const int before = profile.Writes();
    const auto claimed = missions.TryClaimMission(Gameplay::DM_Score_Easy, grant);
    ASSERT_TRUE(claimed);
    EXPECT_TRUE(claimed->IsClaimed());
    // The grant has to run before the claim is written. With separate writes, an interruption
    // between them could leave a claimed mission unpaid or a paid one still claimable.
    EXPECT_EQ(profile.Writes(), before + 1);
    EXPECT_TRUE(profile.Written().DailyMissions->Find(Gameplay::DM_Score_Easy)->IsClaimed);
    // Builds a fresh profile from the written copy, so the coins are read from what was saved and
    // not from the live wallet.
    EXPECT_EQ(
        profile::PlayerProfile(profile.Written()).ShopProfile().GetOrAddCurrency(DataTags::Currencies::Coin).Count,
        coins + 50)
        << "the payment is in the same write";
    // The first refusal is for a mission already claimed, the second for one that was never added;
    // neither calls the grant.
    EXPECT_FALSE(missions.TryClaimMission(Gameplay::DM_Score_Easy, grant));
    EXPECT_FALSE(missions.TryClaimMission(Gameplay::DM_PickupCoins_Easy, grant));
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(missions.AreMissionsClaimed());
}

TEST_F(MissionsServiceTest, AMissionWhoseRewardTheWalletCannotHoldIsNotClaimedAndPaysNothing) {
    GameplayMissionData unpayable = GameplayMission(Gameplay::DM_Revive_Hard, 1);
    // The reward is for unlocking a rider, which the wallet cannot hold as a currency count.
    unpayable.Rewards = {{DataTag::Composite(DataTags::Currencies::RiderUnlock, DataTags::Character::Tags[0]), 1}};
    catalogue.Add(unpayable, false);
    GameplayMissionsService& missions = Family();
    ASSERT_TRUE(missions.TryAddMission(Gameplay::DM_Revive_Hard));
    missions.SetMissionProgress(Gameplay::DM_Revive_Hard, 1, true);
    int paid = 0;
    // The reward is checked before the grant is called, so a refusal leaves no partial payment and
    // the mission stays complete and unclaimed.
    EXPECT_FALSE(missions.TryClaimMission(Gameplay::DM_Revive_Hard, [&](const MissionSnapshot&) { ++paid; }));
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(missions.TryGetMission(Gameplay::DM_Revive_Hard)->IsClaimed()) << "it stays to be claimed";
}

TEST_F(MissionsServiceTest, AddingAnActiveMissionAgainRestartsIt) {
    GameplayMissionsService& missions = Family();
    ASSERT_TRUE(missions.TryAddMission(Gameplay::DM_PickupCoins_Easy));
    ASSERT_TRUE(missions.TryAddMission(Gameplay::DM_Score_Easy));
    // Completes the mission without writing, so the restart below has to replace both the live
    // record and the written one.
    missions.SetMissionProgress(Gameplay::DM_PickupCoins_Easy, 10, false);
    ASSERT_TRUE(missions.TryAddMission(Gameplay::DM_PickupCoins_Easy));

    EXPECT_EQ(missions.TryGetMission(Gameplay::DM_PickupCoins_Easy)->Progress.Progress, 0);
    EXPECT_EQ(profile.Written().DailyMissions->Find(Gameplay::DM_PickupCoins_Easy)->Progress, 0);
    // The catalogue does not have this id. The count stays at 2, which also shows that adding the
    // coin mission again made no second entry.
    EXPECT_FALSE(missions.TryAddMission(Gameplay::DM_Revive_Hard));
    EXPECT_EQ(missions.GetMissionsCount(), 2);
}

TEST_F(MissionsServiceTest, AnEmptyFamilyHasNothingLeftToDo) {
    GameplayMissionsService& missions = Family();
    // With no missions, nothing is left open, so both checks on all of them hold, while the check
    // for any claimable one fails.
    EXPECT_TRUE(missions.AreMissionsCompleted());
    EXPECT_TRUE(missions.AreMissionsClaimed());
    EXPECT_FALSE(missions.IsAnyMissionCompletedAndNotClaimed());

    ASSERT_TRUE(missions.TryAddMission(Gameplay::DM_Score_Easy));
    missions.RemoveMission(Gameplay::DM_Score_Easy);
    // Removing a mission also takes its record out of the live profile, so a family built later
    // would not load it again.
    EXPECT_FALSE(profile.Part().GetDailyMissions().contains(Gameplay::DM_Score_Easy));
}

TEST(MissionsCatalogue, RefusesOrReplacesASecondRecordOfAnId) {
    TestRuntime game;
    MissionsCatalogue<GameplayMissionData> catalogue;
    catalogue.Add(GameplayMission(Gameplay::DM_Score_Easy, 1), true);
    catalogue.Add(GameplayMission(Gameplay::DM_Score_Easy, 2), true);
    // With true, the second record replaced the first, so the amount is 2.
    EXPECT_EQ(catalogue.TryProvideMission(Gameplay::DM_Score_Easy)->AmountToComplete, 2);
    EXPECT_THROW(catalogue.Add(GameplayMission(Gameplay::DM_Score_Easy, 3), false), InvalidOperationException);
    // The throw above added nothing, and an unknown id gives an empty result and an error in the
    // log.
    EXPECT_FALSE(catalogue.TryProvideMission(Gameplay::DM_Revive_Hard));
    // Exactly one error is expected for the whole test, so replacing a record does not log one.
    EXPECT_THAT(game.Errors(), ElementsAre(testing::HasSubstr("no such active mission")));
}

TEST(MissionHistory, RemovesOneOccurrenceOfEachAndMirrorsIntoTheProfile) {
    ProfileFixture profile;
    MissionHistoryService history{profile.Profiles};
    history.AddMissionToHistory(Gameplay::DM_Score_Easy);
    history.AddMissionToHistory(Gameplay::DM_Score_Easy);
    history.AddMissionToHistory(Gameplay::DM_Revive_Hard);
    // The last id was never in the history and is passed over. From score, score, revive, one
    // score and the revive go, and one score remains.
    const std::vector<DataTag> cleared{Gameplay::DM_Score_Easy, Gameplay::DM_Revive_Hard, Gameplay::DM_Score_Hard};
    history.ClearMissionsFromHistory(cleared);

    EXPECT_THAT(profile.Part().GetDailyMissionsHistory(), ElementsAre(Gameplay::DM_Score_Easy));
    EXPECT_TRUE(history.IsMissionInHistory(Gameplay::DM_Score_Easy));
    EXPECT_FALSE(history.DoesHistoryContainsAnyOfTheMissions(std::vector<DataTag>{Gameplay::DM_Revive_Hard}));
    // The history changes only the live profile; saving it is left to a later write.
    EXPECT_EQ(profile.Writes(), 0);
}

} // namespace
} // namespace kestrel::missions
