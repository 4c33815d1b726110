// The missions programmes as the whole game builds them: their first missions, the daily reset by the server's clock,
// and profiles that a crash or an old version left behind.
#include "core/container/DiContainer.h"
#include "core/events/MetaEventBus.h"
#include "drive/Commands.h"
#include "engine/base/Files.h"
#include "gamedata/DataTags.h"
#include "missions/daily/IDailyMissionsService.h"
#include "missions/mainline/IMainlineMissionsService.h"
#include "play/support/Play.h"
#include "startup/Entrypoint.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
namespace Gameplay = DataTags::GameplayMissions;

// The service belongs to the container of this game, so the reference must not outlive it.
missions::IDailyMissionsService& Daily(Play& game) {
    return game.Game().Entry().Container().Get<missions::IDailyMissionsService>();
}

// A profile without a daily part counts as one with no missions. The ids keep the order of the
// map, which matters where two lists are compared as a whole.
std::vector<DataTag> DailyIds(const profile::Profile& profile) {
    std::vector<DataTag> ids;
    for (const auto& [id, progress] : profile.DailyMissions.value_or(OrderedMap<DataTag, profile::MissionProgress>())) {
        ids.push_back(id);
    }
    return ids;
}

/// The ids of the "mission_assigned" events of that set type.
std::vector<std::string> Assigned(const SaveFolder& saves, std::string_view setType) {
    // Sees only what the server has received so far, so a test has to call AwaitUpload first. The
    // name is checked before the set type, because other events need not have one.
    std::vector<std::string> ids;
    for (const Json& event : saves.ReceivedEvents()) {
        if (event["event_name"] == Json("mission_assigned") && event["custom"]["set_type"] == Json(setType)) {
            ids.push_back(event["custom"]["mission_id"].AsString());
        }
    }
    return ids;
}

// Options with a fixed start of the clock, marked as UTC so that the tests do not depend on the
// machine's time zone.
drive::DriverOptions At(const SaveFolder& saves, DateTime clock, std::string services) {
    drive::DriverOptions options = Play::Options(saves);
    options.Clock = clock.WithKind(DateTimeKind::Utc);
    options.Services = std::move(services);
    return options;
}

TEST(MissionsPlay, ANewPlayerOnlineHasThreeDailiesOutsideTheHistoryAndTheFirstMainlineSet) {
    SaveFolder saves;
    saves.WriteVeteran();
    // One minute before the daily reset at 16:00, so the next reset is still due on the same day.
    Play game(At(saves, {2027, 3, 1, 15, 59, 0}, "builtin"));
    game.ReachHome();
    // The events checked below are read from what was received, so they have to be uploaded first.
    game.AwaitUpload();

    const profile::Profile profile = saves.ReadProfile();
    const std::vector<DataTag> daily = DailyIds(profile);
    ASSERT_THAT(daily, SizeIs(3));
    for (const DataTag id : daily) {
        // A mission enters the history when a reset replaces it, so the current ones must not be
        // there yet.
        EXPECT_THAT(profile.DailyMissionHistory.value_or(std::vector<DataTag>()), Not(Contains(id)));
        EXPECT_THAT(Assigned(saves, "daily"), Contains(std::to_string(id.Id())));
    }
    EXPECT_EQ(profile.DailyMissionNextResetDateTime, DateTime(2027, 3, 1, 16, 0, 0));
    EXPECT_THAT(Assigned(saves, "mainline"), SizeIs(3));
    int scoreMissions = 0;
    // Looks for one known mission of the first mainline set, to check every value its event
    // carries.
    for (const Json& event : saves.ReceivedEvents()) {
        if (event["event_name"] == Json("mission_assigned") &&
            event["custom"]["mission_id"] == Json(std::to_string(Gameplay::MM_Score_5000.Id()))) {
            ++scoreMissions;
            EXPECT_EQ(event["custom"]["type"], Json("Score"));
            EXPECT_EQ(event["custom"]["objective_val"].AsInt64(), 5000);
            EXPECT_EQ(event["custom"]["conditions"], Json(""));
            // The event carries the time of the last daily reset, though this is a mainline
            // mission.
            EXPECT_EQ(event["custom"]["creation_uts"].AsInt64(), profile.DailyMissionLastResetTimeStamp);
        }
    }
    // Shows that the checks in the loop did run, and that the mission was not reported twice.
    EXPECT_EQ(scoreMissions, 1);
    EXPECT_THAT(*profile.MainlineMissions, SizeIs(3));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(MissionsPlay, ACompletedDailyMissionIsReportedWithTheProgressOfTheSet) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play game(At(saves, {2027, 3, 1, 12, 0, 0}, "builtin"));
    game.ReachHome();
    missions::IDailyMissionsService& daily = Daily(game);
    const std::vector<missions::MissionSnapshot> current = daily.GetMissions();
    ASSERT_THAT(current, SizeIs(3));
    // Sets the progress straight to the full amount, so no run has to be played to complete the
    // mission.
    daily.GameplayMissionsService().SetMissionProgress(current[0].Id(), current[0].Data.AmountToComplete, true);
    game.AwaitUpload();

    std::vector<Json> updates;
    for (const Json& event : saves.ReceivedEvents()) {
        if (event["event_name"] == Json("mission_update")) {
            updates.push_back(event["custom"]);
        }
    }
    // One completed mission gives one event, not one for each mission in the set.
    ASSERT_THAT(updates, SizeIs(1));
    // The first Id gives the mission's tag and the second the number of that tag. The event
    // carries it as text here, but as a number in its list of missions.
    EXPECT_EQ(updates[0]["mission_id"], Json(std::to_string(current[0].Id().Id())));
    EXPECT_EQ(updates[0]["set_type"], Json("daily"));
    // One of the three missions is complete, so the set is not.
    EXPECT_EQ(updates[0]["set_complete"], Json(false));
    const auto& progression = updates[0]["missions"].AsArray();
    ASSERT_EQ(progression.size(), 3U);
    // The list follows the order of GetMissions: the completed mission comes first with 100
    // percent, and the next one is still at 0.
    EXPECT_EQ(progression.at(0)["id"].AsInt64(), current[0].Id().Id());
    EXPECT_EQ(progression.at(0)["pct"].AsInt64(), 100);
    EXPECT_EQ(progression.at(1)["pct"].AsInt64(), 0);
}

TEST(MissionsPlay, OfflineOrWithoutServerTimeNothingResetsAndOneSeedGivesTheSameDailies) {
    std::vector<std::vector<DataTag>> starts;
    // "none" comes twice to show that two equal starts give equal missions. The third is a server
    // that answers without a date, which has to count as offline.
    for (const std::string services : {"none", "none", "builtin-without-date"}) {
        // A new folder on each pass, so no missions are carried over from the one before.
        SaveFolder saves;
        saves.WriteVeteran();
        Play game(At(saves, {2027, 3, 1, 15, 59, 0}, services));
        game.ReachHome();
        missions::IDailyMissionsService& daily = Daily(game);
        EXPECT_FALSE(daily.IsOnline()) << services;
        // At 60 frames a second this is more than 61 seconds, so the clock goes from 15:59 past
        // the reset at 16:00.
        game.Step(3700);
        EXPECT_FALSE(daily.TryResetMissions()) << services;
        // Giving out the first set counts as a reset, so one is the lowest count a started game
        // can have.
        EXPECT_EQ(daily.ResetCount(), 1) << "only the first set, given at once";
        const profile::Profile profile = saves.ReadProfile();
        EXPECT_THAT(profile.DailyMissionHistory.value_or(std::vector<DataTag>()), IsEmpty());
        starts.push_back(DailyIds(profile));
    }
    EXPECT_THAT(starts[0], SizeIs(3));
    // The lists are compared with their order, so the same missions in other slots would fail.
    EXPECT_EQ(starts[0], starts[1]);
    EXPECT_EQ(starts[0], starts[2]);
}

TEST(MissionsPlay, TheConnectionComingBackPastTheResetTimeResetsOnce) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play game(At(saves, {2027, 3, 1, 15, 59, 0}, "builtin"));
    game.ReachHome();
    missions::IDailyMissionsService& daily = Daily(game);
    ASSERT_TRUE(daily.IsOnline());
    // Kept as a number to count from, because the first set has already raised it.
    const int resets = daily.ResetCount();
    const std::vector<missions::MissionSnapshot> before = daily.GetMissions();
    drive::Commands commands(game);
    EXPECT_FALSE(commands.Execute("network off")["online"].AsBool());
    // Takes the clock past 16:00 while offline, so the reset is overdue but must wait.
    game.Step(3700);
    EXPECT_EQ(daily.ResetCount(), resets) << "offline the missions stay, however old";

    EXPECT_TRUE(commands.Execute("network on")["online"].AsBool());
    game.Step(60);
    // Exactly one more: the overdue reset is made up for when the connection returns and does not
    // repeat in the frames after it.
    EXPECT_EQ(daily.ResetCount(), resets + 1);
    // Counted on to the next day, as 16:00 on the first has already passed.
    EXPECT_EQ(daily.NextResetTime(), DateTime(2027, 3, 2, 16, 0, 0));
    const profile::Profile profile = saves.ReadProfile();
    for (const missions::MissionSnapshot& old : before) {
        // A reset moves the replaced missions into the history. Claiming one of them is then
        // refused, and the callback that would pay for it must not run, so it reports a failure
        // itself if it does.
        EXPECT_THAT(*profile.DailyMissionHistory, Contains(old.Id()));
        EXPECT_FALSE(daily.ClaimMission(old.Id(), [](const auto&) { ADD_FAILURE() << "a stale card paid"; }));
    }
}

TEST(MissionsPlay, ADamagedMissionsPartStartsWithoutTheUnknownMissions) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& profile) {
        // A negative number of extra slots must not take away from the three basic ones, as the
        // slot count below shows.
        profile.AdditionalUnlockedMissionSlots = -3;
        profile.MainlineMissions.emplace()[Gameplay::MM_Run_1000m] = {Gameplay::MM_Run_1000m, 4, false, false};
    });
    // A record cut short, two of missions that the daily catalogue does not have, and a history that is null.
    Json stored = Json::Parse(ReadFile(saves.Path() / "profile"));
    stored["dailyMissions"] = Json::Parse(R"({"-285292619": {"id": -285292619, "progress": 40},
                                              "271692227": {"id": 271692227, "progress": 1, "isComplete": false},
                                              "123597802": {"id": 123597802, "progress": 1}})");
    stored["dailyMissionHistory"] = Json();
    WriteFile(saves.Path() / "profile", stored.Text());

    Play game(saves);
    game.ReachHome();
    missions::IDailyMissionsService& daily = Daily(game);
    EXPECT_EQ(daily.MissionSlotCount(), 3);
    // Only the record with progress 40 is kept; the field it lacks does not cost it its place. The
    // slots of the two dropped missions are not refilled at the start.
    ASSERT_THAT(daily.GetMissions(), SizeIs(1));
    EXPECT_EQ(daily.GetMissions()[0].Id(), Gameplay::DM_PickupCoins_Easy);
    EXPECT_EQ(daily.GetMissions()[0].Progress.Progress, 40);
    auto& mainline = game.Game().Entry().Container().Get<missions::IMainlineMissionsService>();
    EXPECT_FALSE(mainline.GameplayMissionsService().TryGetMission(Gameplay::MM_Run_1000m));
    // The last checks read the save again after a run has started, so the dropped missions must be
    // gone from the stored profile as well as from the services.
    game.StartRun();
    const profile::Profile written = saves.ReadProfile();
    EXPECT_FALSE(written.DailyMissions->contains(Gameplay::MM_Run_1000m));
    EXPECT_FALSE(written.DailyMissions->contains(DataTags::MetaMissions::Test_Lvl_Reached));
    EXPECT_FALSE(written.MainlineMissions->contains(Gameplay::MM_Run_1000m));
}

TEST(MissionsPlay, TheShippedSlotsOpenAtLevelsEightAndFifteenAndEachGetsAMission) {
    // One level just below the first threshold, then each of the two thresholds. At 15 both slots
    // are opened by a single unlock.
    const struct {
        int level, opened;
    } cases[] = {{7, 0}, {8, 1}, {15, 2}};
    for (const auto& [level, opened] : cases) {
        SaveFolder saves;
        // The profile counts levels from zero, so level 8 is stored as 7.
        saves.WriteVeteran([level](profile::Profile& profile) { profile.Level = level - 1; });
        Play game(saves);
        game.ReachHome();
        missions::IDailyMissionsService& daily = Daily(game);
        ASSERT_THAT(daily.GetMissions(), SizeIs(3));
        EXPECT_EQ(daily.IsNewMissionSlotAvailable(), opened > 0) << level;
        // Gives the missions for all newly opened slots together, or nothing when none has opened,
        // which counts as zero here.
        const auto missions = daily.TryUnlockMissionSlot();
        EXPECT_EQ(missions.value_or(std::vector<missions::MissionSnapshot>()).size(), static_cast<std::size_t>(opened))
            << level;
        EXPECT_THAT(daily.GetMissions(), SizeIs(3 + opened)) << level;
        // The catalogue cycles through its history without ever leaving a slot empty.
        for (int day = 0; day < 40; ++day) {
            daily.ResetMissions(false);
            ASSERT_THAT(daily.GetMissions(), SizeIs(3 + opened)) << "day " << day << " at level " << level;
        }
        EXPECT_THAT(game.Errors(), IsEmpty()) << level;
    }
}

TEST(MissionsPlay, AStoredMainlineSetListensAgainAndALevelAlreadyReachedCompletesAtOnce) {
    namespace Meta = DataTags::MetaMissions;
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& profile) {
        // Set before the game starts, so no event for reaching the level will come. The mission
        // has to compare the stored level by itself when it is loaded.
        profile.Level = 6;
        profile.CurrentMainlineMissionSetIndex = 3;
        auto& stored = profile.MainlineMissions.emplace();
        // The three missions of the set at index 3, stored without progress. The first is a
        // gameplay mission and the other two are meta missions, which a different service looks
        // after.
        for (const DataTag id : {DataTag(Gameplay::MM_Set4_Collect_BoardCharge), DataTag(Meta::MM_Set4_ReachXP),
                                 DataTag(Meta::MM_Spend_Coins_3000)}) {
            stored[id] = {id, 0, false, false};
        }
    });
    Play game(saves);
    game.ReachHome();
    auto& mainline = game.Game().Entry().Container().Get<missions::IMainlineMissionsService>();
    EXPECT_TRUE(mainline.MetaMissionsService().TryGetMission(Meta::MM_Set4_ReachXP)->IsComplete());
    EXPECT_TRUE(mainline.HasPendingUpdate());

    // Reports the spending on the bus without buying anything. Only a mission that listens again
    // after being loaded can count it, and the progress must be in the stored profile at once,
    // without waiting for a run to end.
    game.Game().Entry().Container().Get<IMetaEventBus>().Raise(CurrencySpentEvent{{}, DataTags::Currencies::Coin, 500});
    EXPECT_EQ(mainline.MetaMissionsService().TryGetMission(Meta::MM_Spend_Coins_3000)->Progress.Progress, 500);
    EXPECT_EQ(saves.ReadProfile().MainlineMissions->Find(Meta::MM_Spend_Coins_3000)->Progress, 500);
    ASSERT_TRUE(mainline.TryGetMissionSet(3));
    EXPECT_THAT(mainline.TryGetMissionSet(3)->MetaMissions, SizeIs(2));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel
