// The META tab's panels over the services of a whole game: trials, missions, the season pass and the shop.
#include "debug/menu/DebugMenu.h"
#include "debug/panels/meta/DebugDailyMissionsPanel.h"
#include "debug/panels/meta/DebugMainlineMissionsPanel.h"
#include "debug/panels/meta/DebugPanelSeasonPass.h"
#include "debug/panels/meta/DebugPanelShop.h"
#include "debug/panels/meta/DebugPanelTrials.h"
#include "economy/boxes/MysteryBoxes.h"
#include "play/debug/PanelsGame.h"
#include "ui/localization/Localization.h"

namespace kestrel::debug::panels {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

class MetaPanels : public PanelsGame {
protected:
    void SetUp() override {
        // The edit goes into the save before the game starts, so the game loads a profile that is
        // already at level 4.
        ASSERT_NO_FATAL_FAILURE(Start(true, [](profile::Profile& veteran) { veteran.Level = 4; }));
    }
    [[nodiscard]] trials::ITrialsService& Trials() const { return Container().Get<trials::ITrialsService>(); }
    [[nodiscard]] trials::ITrialScheduler& Scheduler() const { return Container().Get<trials::ITrialScheduler>(); }
};

TEST_F(MetaPanels, TrialSchedulesAreCreatedOnceByTheirIdAndBadTextsAddNone) {
    auto panel = Build<DebugPanelTrials>();
    const std::size_t before = Scheduler().Schedules().size();
    // No type is chosen in this test, so the schedule gets the first tag by default; the id
    // expected below is built from that tag.
    EXPECT_EQ(panel->NewSchedule().TypeTag, DataTags::Trials::Tags.front());

    Finish(_panel.Type(_panel.Find<FakeInputField>("Start Date"), "05-01-2031 16:00:00"));
    Finish(_panel.Click(_panel.Find<FakeButton>("CREATE")));
    EXPECT_EQ(Scheduler().Schedules().size(), before) << "no duration";

    Finish(_panel.Type(_panel.Find<FakeInputField>("Duration"), "7.00:00:00"));
    Finish(_panel.Click(_panel.Find<FakeButton>("CREATE")));
    // The same texts give the same id, so this second click must add nothing: the list grows by
    // one, not by two.
    Finish(_panel.Click(_panel.Find<FakeButton>("CREATE")));
    const std::vector<trials::TrialScheduleRunTime> schedules = Scheduler().Schedules();
    ASSERT_EQ(schedules.size(), before + 1);
    // The id is the type tag's number, a dot and the start date exactly as typed. The duration is
    // no part of it, so two schedules differing in duration alone would share an id.
    const std::string id = std::to_string(DataTags::Trials::Tags.front().Id()) + ".05-01-2031 16:00:00";
    EXPECT_EQ(std::ranges::count(schedules, id, &trials::TrialScheduleRunTime::Id), 1);
    EXPECT_THAT(_panel.Failures, IsEmpty());
}

TEST_F(MetaPanels, ATrialRowSetsProgressAddsTicketsAndPlaysWithTheProfilesRider) {
    // The first trial is compared with the first row, since the `Find` calls below take index 0.
    // The test therefore counts on the panel listing the trials in this order.
    const std::vector<trials::Trial> trials = Trials().GetTrials();
    ASSERT_FALSE(trials.empty());
    const trials::Trial& trial = trials.front();
    const auto panel = Build<DebugPanelTrials>();
    const std::string title = ui::Localization::GetString("trials." + trial.LocalizationKey + ".title");
    EXPECT_THAT(_panel.Lines(), Contains("    Header " + title)) << "the trial's name heads its row";

    Finish(_panel.Slide(_panel.Find<FakeSlider>("Progress"), 123.75f));
    // 123.75 becomes 123: the fraction is dropped, where rounding would have given 124.
    EXPECT_EQ(Trials().GetProgress(trial.Id), 123);
    Finish(_panel.Click(_panel.Find<FakeButton>("Complete")));
    EXPECT_EQ(Trials().GetProgress(trial.Id), trial.LadderSteps.back().Score);

    // The tickets are counted beforehand, so the test does not depend on what the save holds. One
    // click must add one ticket for each of the trial's riders.
    std::vector<int> tickets;
    for (const DataTag rider : trial.GetRiderIds()) {
        tickets.push_back(Trials().GetTickets(trial.Id, rider));
    }
    Finish(_panel.Click(_panel.Find<FakeButton>("Add tickets")));
    for (std::size_t i = 0; i < tickets.size(); ++i) {
        EXPECT_EQ(Trials().GetTickets(trial.Id, trial.GetRiderIds()[i]), tickets[i] + 1);
    }

    const DataTag rider = Profile().ProgressionProfile().Character();
    // No menu is open over the game here, so the pause is set by hand to give PLAY something to
    // lift.
    Shared().Time.Paused = true;
    // Held as a task rather than passed to `Finish`, whose stepping would hide a delay: the click
    // has to end, lift the pause and send the hide event before another frame runs.
    const Task<> play = _panel.Click(_panel.Find<FakeButton>("PLAY"));
    ASSERT_TRUE(play.IsDone());
    EXPECT_FALSE(Shared().Time.Paused);
    EXPECT_EQ(Shared().Events.Count<HideDebugMenuEvent>(), 1) << "the menu closes in the same frame";
    ASSERT_TRUE(_game.Drive->Until([&] { return State() == run::GameState::Run; }, 1200));
    EXPECT_EQ(Shared().Run.TrialId, trial.Id);
    EXPECT_EQ(Shared().Run.Rider, rider);
    // Compared again once the run has begun, still against the counts from before the click on
    // "Add tickets"; a start that used up a ticket would bring one rider back to the old number.
    for (std::size_t i = 0; i < tickets.size(); ++i) {
        EXPECT_EQ(Trials().GetTickets(trial.Id, trial.GetRiderIds()[i]), tickets[i] + 1) << "no ticket is used";
    }
}

TEST_F(MetaPanels, ADailyRowFollowsTheMissionThatReplacedItsOwn) {
    auto& daily = Container().Get<missions::IDailyMissionsService>();
    missions::IGameplayMissionsService& gameplay = daily.GameplayMissionsService();
    const auto& provider = Container().Get<missions::DailyMissionsProvider>();
    const int count = gameplay.GetMissionsCount();
    ASSERT_GT(count, 0);
    const auto panel = Build<DebugDailyMissionsPanel>();

    // The gameplay rows follow the meta ones.
    const int firstGameplayRow = daily.MetaMissionsService().GetMissionsCount();
    // Dropdowns are numbered through the whole panel. With two meta missions, indexes 0 and 1 are
    // theirs and index 2 is the first gameplay row. The reference serves for both choices, so the
    // row must keep its dropdown when its mission changes.
    FakeDropdown& dropdown = _panel.FindDropdown(firstGameplayRow);
    std::vector<DataTag> unused;
    for (const gamedata::GameplayMissionData& mission : provider.Gameplay().GetAllMissions()) {
        // Missions already in play are left out, so that each choice below is a real replacement.
        if (!gameplay.TryGetMission(mission.MissionId)) {
            unused.push_back(mission.MissionId);
        }
    }
    ASSERT_GE(unused.size(), 2U);
    // Two choices are needed: on the second pass the row holds `unused[0]`, not the mission it was
    // built with. A row that still looked for its first mission would leave `unused[0]` in place,
    // which the check after the loop would catch.
    for (const DataTag choice : {unused[0], unused[1]}) {
        Finish(_panel.Choose(dropdown, std::to_string(choice.Id())));
        EXPECT_EQ(dropdown.SelectedId(), std::to_string(choice.Id()));
        EXPECT_EQ(gameplay.GetMissionsCount(), count) << "a second choice replaces the first, and adds no mission";
        EXPECT_TRUE(gameplay.TryGetMission(choice));
    }
    EXPECT_FALSE(gameplay.TryGetMission(unused[0]));

    // The row's slider and button act on the mission now in it.
    FakeSlider& slider = _panel.Find<FakeSlider>("Progress", firstGameplayRow);
    const int amount = provider.Gameplay().TryProvideMission(unused[1])->AmountToComplete;
    Finish(_panel.Slide(slider, 1.5f));
    // The slider's 1.5 counts as 1 whole step, and progress may not pass the mission's amount.
    EXPECT_EQ(gameplay.TryGetMission(unused[1])->Progress.Progress, std::min(1, amount));
    Finish(_panel.Click(_panel.Find<FakeButton>("Complete", firstGameplayRow)));
    EXPECT_TRUE(gameplay.TryGetMission(unused[1])->IsComplete());
    EXPECT_THAT(_panel.Failures, IsEmpty());
}

// Needs no game, because `NextMinute` is static and works on the time it is given.
TEST(DailyMissionsPanel, TheTestTimerFallsDueAtTheStartOfTheNextMinuteOfServerTime) {
    // The cases carry the minute over the end of a month and of a year. The second starts exactly
    // on a minute, 23:59:00, and must still move on a full minute to 00:00:00 instead of staying
    // where it is. The third is one second short of the next minute.
    const struct {
        DateTime now, due;
    } cases[] = {
        {DateTime(2026, 1, 31, 23, 59, 30, DateTimeKind::Utc), DateTime(2026, 2, 1, 0, 0, 0)},
        {DateTime(2026, 12, 31, 23, 59, 0, DateTimeKind::Utc), DateTime(2027, 1, 1, 0, 0, 0)},
        {DateTime(2026, 6, 1, 10, 15, 59, DateTimeKind::Utc), DateTime(2026, 6, 1, 10, 16, 0)},
    };
    for (const auto& [now, due] : cases) {
        const DateTime next = DebugDailyMissionsPanel::NextMinute(now);
        // Ticks are compared so that the kind plays no part: the input is marked Utc and the
        // result is Unspecified, which is checked separately.
        EXPECT_EQ(next.Ticks(), due.Ticks()) << now.ToString();
        EXPECT_EQ(next.Kind(), DateTimeKind::Unspecified) << "the clock reading is kept, unmarked";
    }
}

TEST_F(MetaPanels, AfterTheTestTimerTheDailyMissionsResetAtTheStartOfTheNextMinuteOfServerTime) {
    auto& daily = Container().Get<missions::IDailyMissionsService>();
    const auto panel = Build<DebugDailyMissionsPanel>();
    Finish(_panel.Click(_panel.Find<FakeButton>("Test timer next minute")));
    const DateTime due = daily.NextResetTime();
    const DateTime now = *daily.ServerTime();
    // Together these three checks pin the due time down without knowing the clock: it lies on a
    // whole minute, after the present and at most one minute away.
    EXPECT_EQ(due.Ticks() % TimeSpan::TicksPerMinute, 0);
    EXPECT_GT(due.Ticks(), now.Ticks());
    EXPECT_LE(due.Ticks() - now.Ticks(), TimeSpan::TicksPerMinute);
    EXPECT_EQ(_saves.ReadProfile().DailyMissionNextResetDateTime.Ticks(), due.Ticks());

    const int resets = daily.ResetCount();
    // Ten million ticks of 100 nanoseconds are one second. Waiting until just inside that last
    // second makes the refusal below a close check of the limit, not one made a long time ahead.
    ASSERT_TRUE(_game.Drive->Until([&] { return daily.ServerTime()->Ticks() >= due.Ticks() - 10'000'000; }, 4000));
    EXPECT_FALSE(daily.TryResetMissions()) << "a second before the minute";
    // Waits until the time is strictly past the due time, so the test leaves open what happens on
    // the exact tick.
    ASSERT_TRUE(_game.Drive->Until([&] { return daily.ServerTime()->Ticks() > due.Ticks(); }, 200));
    EXPECT_TRUE(daily.TryResetMissions());
    EXPECT_GT(daily.ResetCount(), resets);
}

TEST_F(MetaPanels, TheSeasonsPointsAreStoredAndAStartDateChangesOnlyTheLoadedGameData) {
    auto& season = Container().Get<economy::ISeasonPassService>();
    ASSERT_TRUE(season.TryGetModel());
    const auto panel = Build<DebugPanelSeasonPass>();
    // Zero is a proper amount here and must be stored, not taken for a missing input.
    Finish(_panel.Type(_panel.Find<FakeInputField>("Points"), "0"));
    EXPECT_EQ(season.TryGetModel()->AccumulatedPoints, 0);
    Finish(_panel.Type(_panel.Find<FakeInputField>("Points"), "345"));
    EXPECT_EQ(season.TryGetModel()->AccumulatedPoints, 345);
    EXPECT_EQ(_saves.ReadProfile().SeasonPass.Points, 345);

    // A reference into the loaded collection, not a copy, so that the panel's edit can be seen
    // through it below.
    const auto& seasons = Container().Get<IGamedataService>().Collection()->SeasonPassGameData.Seasons;
    ASSERT_FALSE(seasons.empty());
    Finish(_panel.Type(_panel.Find<FakeInputField>("StartDate"), "not a date"));
    // The text is put in as typed, without being parsed, so even one that is no date is accepted
    // and counts as no failure.
    EXPECT_EQ(seasons[0].StartDate, "not a date");
    EXPECT_THAT(_panel.Failures, IsEmpty());
}

TEST_F(MetaPanels, JackpotChancesAreHeldToPercentsAndTakeEffectUntilReset) {
    auto& shop = Container().Get<economy::IShopService>();
    auto& boxes = Container().Get<economy::IMysteryBoxProvider>();
    const auto listed = DebugPanelShop::GetAllMysteryBoxes(shop, boxes);
    ASSERT_FALSE(listed.empty());
    // The panel gets the container's own reward provider, the same one that opens the boxes below;
    // this is how its percentages reach those openings.
    const auto panel = std::make_shared<DebugPanelShop>(Container().Resolve<economy::IShopService>(),
                                                        Container().Resolve<economy::IMysteryBoxProvider>(),
                                                        Container().Resolve<economy::IMysteryBoxRewardProvider>());
    _panel.Build(*panel);
    const auto& [name, box] = listed.front();
    EXPECT_EQ(panel->Percentages().at(box.DataTag), box.JackpotPercentage);

    Finish(_panel.Type(_panel.Find<FakeInputField>(name), "150"));
    EXPECT_EQ(panel->Percentages().at(box.DataTag), 100);
    // The limit applies to the stored percentage, not to the text: the input keeps 150 while 100
    // is in force. The field of the same name, found by its different type, shows the held value
    // after the update.
    EXPECT_EQ(_panel.Find<FakeInputField>(name).Text, "150");
    Finish(_panel.Click(_panel.Find<FakeButton>("Update percentages")));
    EXPECT_EQ(_panel.Find<FakeField>(name).Shown, "100%");

    // A box of that tag whose jackpot is told apart by its reward: keys, where the other table pays coins.
    gamedata::MysteryBox fixture{.DataTag = box.DataTag, .JackpotPercentage = 50};
    fixture.Rewards.push_back({DataTags::Currencies::Coin, 1, 1, 1});
    fixture.JackpotRewards.push_back({DataTags::Currencies::Key, 1, 1, 1});
    auto& rewards = Container().Get<economy::IMysteryBoxRewardProvider>();
    // Counts the openings that gave a key, out of 50; several keys in one opening still count
    // once.
    const auto jackpots = [&] {
        int won = 0;
        for (int opening = 0; opening < 50; ++opening) {
            const std::vector<gamedata::Reward> got = rewards.GetRewardsFromMysteryBox(fixture);
            won += std::ranges::count(got, DataTags::Currencies::Key, &gamedata::Reward::RewardType) > 0 ? 1 : 0;
        }
        return won;
    };
    // The fixture's own chance is 50, so 50 wins out of 50 show that the panel's percentage is
    // found by the box's tag and goes before the box's own.
    EXPECT_EQ(jackpots(), 50) << "at 100 every opening wins";
    Finish(_panel.Type(_panel.Find<FakeInputField>(name), "-5"));
    EXPECT_EQ(panel->Percentages().at(box.DataTag), 0);
    EXPECT_EQ(jackpots(), 0) << "an edit after the update holds at once";
    Finish(_panel.Click(_panel.Find<FakeButton>("Reset percentages to default")));
    // A chance of 50 cannot give an exact count, so anything but none or all will do. If the
    // openings are independent, 50 equal results come up about once in 560 million million runs.
    const int own = jackpots();
    EXPECT_GT(own, 0) << "the box's own chance of 50 applies again";
    EXPECT_LT(own, 50);
    EXPECT_THAT(_panel.Failures, IsEmpty());
}
} // namespace
} // namespace kestrel::debug::panels
