/*
 * A player is taken through an ordered list of mission sets: complete and claim each mission,
 * claim the set, then unlock the next. Start builds the provider, the two mission families and the
 * service over a profile that outlives them, so a second call acts as a restart of the game with
 * the same saved progress. Recording handlers and analytics show what the service does on the way.
 * Tests may edit the sets or the stored profile between two starts to imitate new game data or an
 * outdated save.
 */
#include "missions/MissionsFixture.h"
#include "missions/MissionsService.h"
#include "missions/mainline/MainlineMissionsProgressStorage.h"
#include "missions/mainline/MainlineMissionsProvider.h"
#include "missions/mainline/MainlineMissionsService.h"

#include <gmock/gmock.h>

namespace kestrel::missions {
namespace {

using testing::ElementsAre;
using testing::SizeIs;
using State = MainlineMissionSet::State;
namespace Meta = DataTags::MetaMissions;

// The only reward is coins, so a test can read a payment from the first entry.
gamedata::MainlineMissionSetData Set(std::vector<GameplayMissionData> gameplay, std::vector<MetaMissionData> meta,
                                     int coins) {
    gamedata::MainlineMissionSetData set;
    set.GameplayMissions = std::move(gameplay);
    set.MetaMissions = std::move(meta);
    set.Rewards = {{DataTags::Currencies::Coin, coins}};
    return set;
}

/// Three sets: coins and a spend, then score, then a revive.
std::vector<gamedata::MainlineMissionSetData> Sets() {
    // The spend needs 300 here, and the tests set exactly that amount to complete it. The rewards
    // 100, 200 and 300 differ, so a total tells which sets have paid.
    return {
        Set({GameplayMission(Gameplay::MM_Set1_Pickup_Coins, 50)},
            {MetaMission(Meta::MM_Spend_Coins_3000, 300, gamedata::MetaMissionType::Use_Currency)}, 100),
        Set({GameplayMission(Gameplay::MM_Set2_Score, 1000)}, {}, 200),
        Set({GameplayMission(Gameplay::MM_Set2_Revive, 1)}, {}, 300),
    };
}

struct MainlineMissionsTest : testing::Test {
    // Tears down in reverse order of dependence, the service before the families it uses and those
    // before their provider, then builds anew. A reference returned by an earlier call must not be
    // used afterwards, because its service has been destroyed.
    MainlineMissionsService& Start() {
        service.reset();
        families.reset();
        provider.emplace(sets);
        families.emplace(*provider, storage);
        return service.emplace(MainlineMissionsCollaborators{families->Gameplay, families->Meta, handlers, storage,
                                                             profile.Profiles, sets, unlocks, analytics});
    }
    // Completes and claims each mission of the current set but leaves the set's own reward
    // unclaimed. The current index must name an existing set, as the result is used unchecked.
    // Progress is set to the full amount first because an unfinished mission cannot be claimed.
    void ClaimAll(MainlineMissionsService& mainline) {
        // The set is held in a local, so the loops below walk this result while the services
        // change their missions.
        const std::optional<MainlineMissionSet> set = mainline.TryGetMissionSet(mainline.CurrentSetIndex());
        for (const MissionSnapshot& mission : set->GameplayMissions) {
            mainline.GameplayMissionsService().SetMissionProgress(mission.Id(), mission.Data.AmountToComplete, true);
            ASSERT_TRUE(mainline.GameplayMissionsService().TryClaimMission(mission.Id()));
        }
        for (const MissionSnapshot& mission : set->MetaMissions) {
            mainline.MetaMissionsService().SetMissionProgress(mission.Id(), mission.Data.AmountToComplete, true);
            ASSERT_TRUE(mainline.MetaMissionsService().TryClaimMission(mission.Id()));
        }
    }

    // Both families write to one storage, as they share the player's progress for a set.
    struct Families {
        Families(const MainlineMissionsProvider& provider, IMissionsProgressionStorage& storage)
            : Gameplay(provider.Gameplay(), storage), Meta(provider.Meta(), storage) {}
        GameplayMissionsService Gameplay;
        MetaMissionsService Meta;
    };

    ProfileFixture profile;
    // This copy belongs to the test, which may append a set and call Start again to make it known.
    std::vector<gamedata::MainlineMissionSetData> sets = Sets();
    MainlineMissionsProgressStorage storage{profile.Profiles};
    RecordingHandlers handlers;
    RecordingAnalytics analytics;
    economy::UnlocksCollectionConfig unlocks = OpenUnlocks();
    // Optionals let Start destroy and rebuild these three. They stand last so that they are also
    // destroyed before the storage, handlers and profile they work on.
    std::optional<MainlineMissionsProvider> provider;
    std::optional<Families> families;
    std::optional<MainlineMissionsService> service;
};

TEST_F(MainlineMissionsTest, ANewPlayerStartsTheFirstSetAndARestartOnlyListensAgain) {
    MainlineMissionsService& first = Start();
    // Gameplay missions are assigned before meta missions, and only the meta mission gets a
    // handler.
    EXPECT_THAT(analytics.Assigned, ElementsAre(Gameplay::MM_Set1_Pickup_Coins, Meta::MM_Spend_Coins_3000));
    EXPECT_THAT(handlers.Handled, ElementsAre(Meta::MM_Spend_Coins_3000));
    EXPECT_EQ(profile.Writes(), 2) << "one write per mission added";
    const std::optional<MainlineMissionSet> set = first.TryGetMissionSet(0);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->TryGetFirstMission()->Id(), Gameplay::MM_Set1_Pickup_Coins);
    EXPECT_EQ(set->MissionState, State::InProgress);
    EXPECT_FALSE(set->IsLastSet);
    // Three sets have indexes 0 to 2, so 3 gives an empty result.
    EXPECT_FALSE(first.TryGetMissionSet(3));

    // 300 is the full amount, so this mission is stored as complete before the restart.
    first.MetaMissionsService().SetMissionProgress(Meta::MM_Spend_Coins_3000, 300, true);
    // Forgets the handler from the first start, so that anything found later was added by the
    // restart.
    handlers.Handled.clear();
    Start();
    EXPECT_TRUE(handlers.Handled.empty()) << "a complete meta mission needs no listener";
    // The two entries are those of the first start; a restart does not report stored missions as
    // assigned again.
    EXPECT_THAT(analytics.Assigned, SizeIs(2));
}

TEST_F(MainlineMissionsTest, AClaimedSetPaysOnceAndOpensTheNext) {
    MainlineMissionsService& mainline = Start();
    int paid = 0;
    // Adds up the coins of each payment, so a repeated or wrong payment shows in the total.
    const auto grant = [&](const std::vector<gamedata::Reward>& rewards) { paid += rewards.at(0).Value; };
    EXPECT_FALSE(mainline.ClaimCurrentSet(grant)) << "missions are left to claim";
    EXPECT_FALSE(mainline.TryUnlockNextMissionSet());

    // 50 of 50 completes the mission without claiming it, which is what makes an update pending.
    mainline.GameplayMissionsService().SetMissionProgress(Gameplay::MM_Set1_Pickup_Coins, 50, true);
    EXPECT_TRUE(mainline.HasPendingUpdate());
    ClaimAll(mainline);
    EXPECT_EQ(mainline.GetMissionSetState(0), State::Completed);
    EXPECT_TRUE(mainline.IsSetCompleted());
    // Claiming the missions wrote as well, so the count is taken here to isolate the write of the
    // set claim.
    const int writes = profile.Writes();
    EXPECT_TRUE(mainline.ClaimCurrentSet(grant));
    EXPECT_EQ(profile.Writes(), writes + 1);
    EXPECT_TRUE(profile.Written().IsCurrentMainlineMissionSetClaimed);
    EXPECT_FALSE(mainline.ClaimCurrentSet(grant)) << "a second close pays nothing";
    EXPECT_EQ(paid, 100);

    EXPECT_TRUE(mainline.TryUnlockNextMissionSet());
    EXPECT_EQ(mainline.CurrentSetIndex(), 1U);
    EXPECT_EQ(mainline.GetMissionSetState(0), State::Claimed);
    // The claimed mark belongs to the current set only. If it survived the move from 0 to 1, the
    // new set would read as claimed at once.
    EXPECT_EQ(mainline.GetMissionSetState(1), State::InProgress);
    EXPECT_FALSE(mainline.ClaimCurrentSet(grant));
    // The refused claim on the second set adds nothing; its 200 coins would have made 300.
    EXPECT_EQ(paid, 100);
    EXPECT_THAT(mainline.TryGetMissionSet(1)->GameplayMissions, SizeIs(1));
}

TEST_F(MainlineMissionsTest, TheLastSetStaysClaimedUntilAGameDataUpdateAddsAnother) {
    MainlineMissionsService& mainline = Start();
    for (int set = 0; set < 3; ++set) {
        ClaimAll(mainline);
        // A claim without a grant callback is accepted and still marks the set as claimed.
        ASSERT_TRUE(mainline.ClaimCurrentSet(nullptr));
        // Sets 0 and 1 have a successor, so unlocking works twice and fails after set 2.
        EXPECT_EQ(mainline.TryUnlockNextMissionSet(), set < 2);
    }
    EXPECT_EQ(mainline.CurrentSetIndex(), 2U);
    EXPECT_FALSE(mainline.HasSetToUnlock());
    EXPECT_EQ(mainline.GetMissionSetState(2), State::Claimed);

    sets.push_back(Set({GameplayMission(Gameplay::MM_Score_5000, 5000)}, {}, 400));
    // No unlock call is needed here: starting with a claimed set and a new one behind it moves the
    // player on, and the new index is written.
    MainlineMissionsService& updated = Start();
    EXPECT_EQ(updated.CurrentSetIndex(), 3U);
    EXPECT_EQ(updated.GetMissionSetState(3), State::InProgress);
    EXPECT_TRUE(updated.GameplayMissionsService().TryGetMission(Gameplay::MM_Score_5000));
    EXPECT_EQ(profile.Written().CurrentMainlineMissionSetIndex, 3U);
}

TEST_F(MainlineMissionsTest, AStoredSetPastTheLastReadsAsTheFirst) {
    Start();
    // Index 7 is past the last set, 2. The claimed mark is stored with it, so falling back to set
    // 0 must drop the mark too, or the first set would count as claimed.
    profile.Part().SetCurrentMainlineMissionSetIndex(7);
    profile.Part().SetCurrentMainlineMissionSetClaimed(true);
    MainlineMissionsService& mainline = Start();
    EXPECT_EQ(mainline.CurrentSetIndex(), 0U);
    EXPECT_EQ(mainline.GetMissionSetState(0), State::InProgress);
    EXPECT_THAT(mainline.TryGetMissionSet(0)->GameplayMissions, SizeIs(1));
}

TEST_F(MainlineMissionsTest, ResetStartsOverAndCompletionsAreReported) {
    MainlineMissionsService& mainline = Start();
    // The completion is reported although nothing is written, so analytics do not depend on the
    // write flag.
    mainline.GameplayMissionsService().SetMissionProgress(Gameplay::MM_Set1_Pickup_Coins, 50, false);
    ASSERT_THAT(analytics.Completed, SizeIs(1));
    EXPECT_FALSE(analytics.Completed[0].second) << "the spend is still open";
    // The progression covers both missions of the set, not just the completed one.
    EXPECT_THAT(analytics.LastProgression, SizeIs(2));

    ClaimAll(mainline);
    ASSERT_TRUE(mainline.ClaimCurrentSet(nullptr));
    ASSERT_TRUE(mainline.TryUnlockNextMissionSet());
    mainline.Reset();
    EXPECT_EQ(mainline.CurrentSetIndex(), 0U);
    // One clear in the whole test means that it came from the reset; neither starting nor
    // unlocking the next set clears the handlers.
    EXPECT_EQ(handlers.Clears, 1);
    EXPECT_EQ(mainline.GetMissionSetState(0), State::InProgress);
    EXPECT_FALSE(mainline.GameplayMissionsService().TryGetMission(Gameplay::MM_Set2_Score));
}

TEST(MainlineMissionsProvider, KeepsTheLaterSetsRecordOfAnId) {
    TestRuntime game;
    auto sets = Sets();
    sets[2].GameplayMissions.push_back(GameplayMission(Gameplay::MM_Set1_Pickup_Coins, 70));
    const MainlineMissionsProvider provider{sets};
    EXPECT_EQ(provider.Gameplay().TryProvideMission(Gameplay::MM_Set1_Pickup_Coins)->AmountToComplete, 70);
    // Four records share three ids: the 70 coins of the last set replace the 50 of the first
    // instead of adding an entry.
    EXPECT_THAT(provider.Gameplay().GetAllMissions(), SizeIs(3));
}

} // namespace
} // namespace kestrel::missions
