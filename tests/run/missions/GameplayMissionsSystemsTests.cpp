/*
 * Plays short runs and checks how much progress the run's mission systems hand to the mission
 * families. StartRun registers an entity for each mission in progress, Coin raises the run's coins
 * and lets a frame measure the gain, and EndRun hands over the sums, saves and cleans up. The two
 * families and the profile are stand-alone recorders, so a test compares the calls they noted.
 * What the run hands over is the gain of this run, apart from what was stored before.
 */
#include "../SystemsFixture.h"
#include "economy/unlocks/UnlockService.h"
#include "gamedata/DataTags.h"
#include "missions/NullMissionsServices.h"
#include "run/missions/GameplayMissionsSystems.h"
#include "run/pickups/PickupEvents.h"

namespace kestrel::run {
namespace {

using gamedata::GameplayMissionData;
using gamedata::GameplayMissionPropertyType;
using MissionRef = missions::IGameplayMissionsService::MissionRef;

/// A family of gameplay missions that notes what the run hands it.
struct RecordingMissions : missions::NullMissionsService<missions::IGameplayMissionsService> {
    // The id goes into both the stored record and the mission data, which have to agree.
    // `progress` is what earlier runs have stored.
    void Add(DataTag id, GameplayMissionData data, int progress = 0) {
        data.MissionId = id;
        Missions.push_back(std::make_shared<missions::Mission<GameplayMissionData>>(
            missions::Mission<GameplayMissionData>{{.Id = id, .Progress = progress}, data}));
    }
    // Completeness is judged at each call from the stored progress, which AddMissionProgress
    // leaves as it is.
    std::vector<MissionRef> GetInProgressMissions() const override {
        std::vector<MissionRef> inProgress;
        for (const auto& mission : Missions) {
            if (!mission->IsComplete()) {
                inProgress.push_back(mission);
            }
        }
        return inProgress;
    }
    // Notes the call without raising the mission's progress. A mission therefore stays in progress
    // for a second StartRun, and the tests see the raw amounts, with no clamping to the goal.
    void AddMissionProgress(DataTag id, int progress, bool write) override { Added.push_back({id, progress, write}); }

    struct Call {
        DataTag Id;
        int Progress;
        bool Write;
        // ElementsAre compares whole calls, so the id, the amount and the write flag all have to
        // match.
        bool operator==(const Call&) const = default;
    };
    std::vector<std::shared_ptr<missions::Mission<GameplayMissionData>>> Missions;
    std::vector<Call> Added;
};

struct CountingProfile : profile::IProfileService {
    // Inside this class the method hides the type of the same name, hence the qualified
    // profile::PlayerProfile. The profile sits behind a shared pointer, so a const method can give
    // out a mutable reference.
    profile::PlayerProfile& PlayerProfile() const override { return *Live; }
    Task<profile::ProfileInitialization> LoadOrInitialize(CancellationToken) override { return {}; }
    Task<> WriteAsync(CancellationToken) override { return {}; }
    void Write() override {}
    // Counts the requests to save, whether or not the profile has changed; plain Write calls are
    // not counted.
    void WriteIfDirty() override { ++Writes; }
    void Reset() override {}
    Task<> Reset(CancellationToken) override { return {}; }

    std::shared_ptr<profile::PlayerProfile> Live = profile::PlayerProfile::Empty();
    int Writes = 0;
};

GameplayMissionData Coins(int amount) {
    GameplayMissionData data;
    data.AmountToComplete = amount;
    data.ProgressProperties = {GameplayMissionPropertyType::Pickup_Coin};
    return data;
}

// The values are arbitrary but must differ, because the recorded calls are told apart by them.
constexpr DataTag CoinMission(101), JumpMission(102), OtherRider(103), OneRun(104), Second(105);
constexpr DataTag Rider(7);

/// A run from its preparation to its end, with the missions of two families.
class MissionsInRun : public SystemsFixture {
protected:
    // One unlock is present from the start, since without any the registration creates no
    // missions. A test that needs another state changes the list before StartRun.
    MissionsInRun() {
        unlocks.UnlockEntries.push_back({.Name = DataTags::UnlockEntries::MainlineMissions});
        _shared.Run.Rider = Rider;
    }

    // Builds a new registration system for the run from the unlocks and families as they stand at
    // this moment. Coins already in the run at this point are the base and do not count.
    void StartRun() {
        auto registration = std::make_shared<RegisterGameplayMissionsSystem>(profile, unlocks);
        registration->AddGameplayMissionService(first);
        registration->AddGameplayMissionService(second);
        Start(registration, std::make_shared<GameplayMissionsUpdateSystem>());
    }
    // One call is one frame, so a gain is judged by the components that the player has right then.
    void Coin(int amount) {
        _shared.Run.Coins += amount;
        Frame();
    }
    // The end systems do their work in Init, on the same world as the run. Their order matters:
    // the last progress is taken, the sums go to the families and the profile is saved, then the
    // entities are removed. An earlier cleanup would leave nothing to hand over.
    void EndRun() {
        EcsSystems over(_world, _shared);
        over.Add(std::make_shared<EndRunGameplayMissionsUpdateSystem>());
        over.Add(std::make_shared<GameplayMissionsProgressUpdateSystem>(profile));
        over.Add(std::make_shared<EndRunCleanupMissionEntitiesSystem>());
        over.Inject().Prepare().Init();
    }
    int MissionEntities() { return _world.Filter<MissionComponent>().Count(); }

    economy::UnlocksCollectionConfig unlocks;
    CountingProfile profile;
    RecordingMissions first, second;
};

TEST_F(MissionsInRun, ACoinMissionGainsExactlyTheRunsCoinsWithOneWrite) {
    first.Add(CoinMission, Coins(300), 20);
    second.Add(Second, Coins(300));
    _shared.Run.Coins = 9; // taken before the run's missions existed
    StartRun();
    EXPECT_EQ(MissionEntities(), 2);
    Coin(5);
    Frame();
    Coin(12);
    EndRun();
    // 5 + 12 = 17: the 9 coins from before the start and the 20 already stored are both left out.
    EXPECT_THAT(first.Added, testing::ElementsAre(RecordingMissions::Call{CoinMission, 17, false}));
    EXPECT_THAT(second.Added, testing::ElementsAre(RecordingMissions::Call{Second, 17, false}));
    // Two families received progress, but the profile is saved once for both.
    EXPECT_EQ(profile.Writes, 1);
    EXPECT_EQ(MissionEntities(), 0);
}

TEST_F(MissionsInRun, GatesCountOnlyWhatHappensWhileTheyHold) {
    GameplayMissionData jumping = Coins(300);
    jumping.ConditionProperties = {GameplayMissionPropertyType::Action_Jumping};
    jumping.RiderTag = Rider;
    first.Add(JumpMission, jumping);
    GameplayMissionData otherRider = Coins(300);
    otherRider.RiderTag = DataTag(99);
    first.Add(OtherRider, otherRider);
    StartRun();
    Coin(4); // on the ground
    _world.Add<Jumping>(_player);
    Coin(3);
    _world.Del<Jumping>(_player);
    Coin(6);
    // Of 4 + 3 + 6 coins the jump mission keeps the 3 taken in the air. The other mission wants
    // rider 99 while 7 is riding; it is still handed over, with 0.
    EndRun();
    // The rider's property is worth 1 at the end of a run with that rider, as a progress property only; here it is a
    // condition, so nothing is added at the end.
    EXPECT_THAT(first.Added, testing::ElementsAre(RecordingMissions::Call{JumpMission, 3, false},
                                                  RecordingMissions::Call{OtherRider, 0, false}));
}

TEST_F(MissionsInRun, AOneRunMissionThatFallsShortStoresNothing) {
    GameplayMissionData reached = Coins(10);
    reached.CompleteInOneRun = true;
    GameplayMissionData tooFar = Coins(500);
    tooFar.CompleteInOneRun = true;
    first.Add(OneRun, tooFar, 200);
    first.Add(Second, reached);
    StartRun();
    Coin(6);
    Coin(6);
    // 12 coins fall short of 500, so that mission gets no call, not even one with 0. The other is
    // handed the full 12 although its goal is 10.
    EndRun();
    EXPECT_THAT(first.Added, testing::ElementsAre(RecordingMissions::Call{Second, 12, false}))
        << "the family clamps, the run does not";
    EXPECT_EQ(profile.Writes, 1);
}

TEST_F(MissionsInRun, ACompleteMissionIsNoLongerAskedAndIsMarkedOnlyWhileItMoves) {
    first.Add(CoinMission, Coins(10), 8);
    StartRun();
    Coin(1);
    EXPECT_EQ(_world.Filter<MissionProgressedComponent>().Count(), 1);
    // Removed by hand, so that a marker found after the next frame would have to be a new one.
    _world.Del<MissionProgressedComponent>(_world.Filter<MissionProgressedComponent>().First());
    Frame();
    EXPECT_EQ(_world.Filter<MissionProgressedComponent>().Count(), 0);
    // 8 stored + 1 + 5 = 14 passes the goal of 10, so the next 5 coins are not added and the run's
    // own progress stays at 6.
    Coin(5);
    Coin(5);
    const MissionComponent& mission = _world.Get<MissionComponent>(_world.Filter<MissionComponent>().First());
    EXPECT_EQ(mission.InRunProgress, 6);
    EXPECT_TRUE(mission.IsComplete());
}

TEST_F(MissionsInRun, LockedMissionsRegisterNothing) {
    unlocks.UnlockEntries.clear();
    unlocks.UnlockEntries.push_back({.Name = DataTags::UnlockEntries::DailyMissions});
    first.Add(CoinMission, Coins(10));
    StartRun();
    EXPECT_EQ(MissionEntities(), 1) << "either unlock registers both programmes";
    unlocks.UnlockEntries.clear();
    // Removes the first run's entity. The mission itself is still in progress, so the 0 below
    // comes from the missing unlock.
    EndRun();
    StartRun();
    EXPECT_EQ(MissionEntities(), 0);
}

} // namespace
} // namespace kestrel::run
