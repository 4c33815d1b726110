#include "profile/timers/ServerStamps.h"
#include "support/RecordingChannel.h"
#include "support/TestRuntime.h"
#include "trials/TrialStorage.h"
#include "trials/TrialsService.h"

#include <gmock/gmock.h>

namespace kestrel::trials {
namespace {

using namespace std::string_literals;
using core::ILogChannel;
using core::LogLevel;
using testing::ElementsAre;
using testing::HasSubstr;

// Stored ids begin with a trial's number, and some tests spell this one out in text, so the two
// must change together.
constexpr DataTag Intro = 1627064688;
constexpr DataTag Stomp = -1559434526;
constexpr DataTag Surf = 910966250;
constexpr DataTag RiderA = 101, RiderB = 102, RiderC = 103;
constexpr DataTag Brooklyn = 555;

class Network final : public net::INetworkService {
public:
    bool Online = true;
    bool Dated = true;
    DateTime Now{2026, 3, 10, 15, 45, 0, DateTimeKind::Utc};

    bool IsOnline() const override { return Online; }
    net::NetworkStatus NetworkStatus() const override { return net::NetworkStatus::ConnectedToWIFI; }
    // Two flags are needed because a game can be online and still have no date from the server.
    bool HasServerTime() const override { return Online && Dated; }
    // Without a server time this gives MinValue, a date before any schedule, so code that forgets
    // to ask HasServerTime shows up in the tests.
    DateTime ServerTime() const override { return HasServerTime() ? Now : DateTime::MinValue(); }
    Task<bool> CheckConnection(TimeSpan, CancellationToken) override { return {}; }
    Task<bool> CheckConnection(CancellationToken) override { return {}; }
};

class Profiles final : public profile::IProfileService {
public:
    profile::PlayerProfile& PlayerProfile() const override { return *Profile; }
    Task<profile::ProfileInitialization> LoadOrInitialize(CancellationToken) override { return {}; }
    Task<> WriteAsync(CancellationToken) override { return {}; }
    // Only this way of writing is counted. Tests compare the count to see how many times a change
    // was saved.
    void Write() override { ++Writes; }
    void WriteIfDirty() override {}
    void Reset() override {}
    Task<> Reset(CancellationToken) override { return {}; }

    // Held by pointer, so that the const PlayerProfile() can still give out a profile that may be
    // changed.
    std::shared_ptr<profile::PlayerProfile> Profile = std::make_shared<profile::PlayerProfile>();
    int Writes = 0;
};

class Unlocks final : public economy::IUnlockService {
public:
    bool Trials = true;
    // One answer serves for any tag, so a test locks or unlocks trials with a single flag.
    bool IsUnlocked(DataTag) const override { return Trials; }
};

class Content final : public net::IRemoteContentService {
public:
    Task<> UpdateDownloadSizeForAllContent() override { return {}; }
    // Content counts as present and never pending, so no trial waits for a download.
    bool IsContentAvailable(const std::vector<DataTag>&) const override { return true; }
    bool IsDownloadPending(const std::vector<DataTag>&) const override { return false; }
    std::int64_t EstimateDownloadSize(const std::vector<DataTag>&) const override { return 0; }
    net::DownloadHandle DownloadContent(const std::vector<DataTag>&) override { return {}; }
};

/// Only whether a rider is unlocked matters to trials.
class Riders final : public economy::IRiderService {
public:
    // Tests fill this set directly; SetRiderUnlocked does nothing here.
    std::set<DataTag> Unlocked;
    void UnlockInitialRiders() override {}
    std::span<const gamedata::Rider> GetAllRiders() const override { return {}; }
    gamedata::Rider GetRider(DataTag) const override { return {}; }
    void SetRiderUnlocked(DataTag, bool) override {}
    bool IsRiderUnlocked(DataTag rider) const override { return Unlocked.contains(rider); }
    void SetRiderSeen(DataTag, bool) override {}
    bool WasRiderSeen(DataTag) const override { return false; }
    void SetSelectedRider(DataTag) override {}
    bool IsRiderSelected(DataTag) const override { return false; }
    int GetRiderLevel(DataTag) const override { return 0; }
    int GetRiderMaxLevel(DataTag) const override { return 0; }
    int GetAmountOfTokensNeededToReachMaxLevel(DataTag) const override { return 0; }
    std::string GetRiderName(DataTag) const override { return {}; }
    DataTag GetSelectedRider() const override { return {}; }
    std::vector<DataTag> GetAllRidersOfUnlockType(gamedata::UnlockType) const override { return {}; }
    std::vector<DataTag> GetAllUnlockedRidersForMysteryBox(DataTag) const override { return {}; }
    gamedata::UnlockType GetUnlockTypeForRider(DataTag) const override { return {}; }
    std::string GetLocalizedUnlockedMessageForRider(DataTag) const override { return {}; }
};

// Gives the trial a single ladder step, "step-1" at a score of 1000, which the claim test uses.
gamedata::TrialGameData GameData(DataTag type, std::vector<DataTag> riders) {
    gamedata::TrialGameData data;
    data.TypeTag = type;
    data.Riders = std::move(riders);
    data.District = Brooklyn;
    gamedata::LadderStep step;
    step.Id = "step-1"s;
    step.Score = 1000;
    data.LadderSteps = std::vector{step};
    return data;
}

// The amounts go by the riders' order: {3, 2, 1} for Stomp means three tickets for RiderA, two for
// RiderB and one for RiderC. The list needs one amount for each rider of the type.
TrialConfig Config(DataTag type, std::vector<int> tickets) {
    TrialConfig config;
    config.TypeTag = type;
    config.DefaultTicketAmounts = std::move(tickets);
    config.DistrictTag = Brooklyn;
    return config;
}

/// Two regular types and the introduction, with a claim delay of a day. The game's clock stands at 10 March 2026.
struct Trials : testing::Test {
    Trials() {
        // The order here matches that of `config.Configurations`; tests take Stomp from both at
        // index 1.
        collection.Trials = std::vector{GameData(Intro, {RiderA, RiderB}), GameData(Stomp, {RiderA, RiderB, RiderC}),
                                        GameData(Surf, {RiderA})};
        // Durations are written as days, a dot and a time, so the introduction lasts seven days.
        collection.IntroductionTrial = {Intro, "01-01-2000 00:00:00"s, "7.00:00:00"s};
        collection.ClaimDelay = "1.00:00:00"s;
        config.Configurations = {Config(Intro, {3, 3}), Config(Stomp, {3, 2, 1}), Config(Surf, {2})};
    }

    // Makes the timers and the scheduler anew over the same storage and profile, so a second call
    // is a restart with the stored data kept. The timers come first because the scheduler is given
    // a reference to them.
    TrialScheduler& Scheduler() {
        timers.emplace(network, *profiles.Profile);
        scheduler.emplace(storage, network, *timers, collection, config, core::Log(log));
        return *scheduler;
    }
    // Making the service already schedules what is due, so tests that call this need no
    // ScheduleTrials of their own.
    TrialsService& Service() {
        Scheduler();
        service.emplace(TrialsCollaborators{storage, *scheduler, riders, content, profiles, unlocks}, core::Log(log));
        return *service;
    }
    std::vector<std::string> StoredIds() const {
        std::vector<std::string> ids;
        for (const profile::TrialData& data : storage.GetTrialDatas()) {
            // An entry without an id shows as an empty string, so the number of entries stays
            // right.
            ids.push_back(data.Id.value_or(""));
        }
        return ids;
    }
    bool Logged(std::string_view text) const {
        return std::ranges::any_of(log->Lines, [&](const std::string& line) { return line.find(text) != line.npos; });
    }
    /// The game's warning of the stamps put right, told at the end of the turn.
    std::vector<std::string> Repairs() {
        // The warning is held back for a quiet time, so each of the two frames lasts that long.
        Game.Step(2, profile::StampRepairs::QuietSeconds);
        std::vector<std::string> told;
        // These are the lines of the game's own log since the test began, not those of `log`, so a
        // repair made earlier in the test is counted too.
        for (const std::string& line : Game.Lines()) {
            if (line.starts_with("A wrong server time had left stamps ahead")) {
                told.push_back(line);
            }
        }
        return told;
    }

    // The order of the members matters. The game stands before whatever uses it, `profiles` before
    // `storage`, and the three optionals come last, so that each goes before the members it refers
    // to.
    TestRuntime Game;
    gamedata::TrialCollection collection;
    TrialSetConfig config;
    Network network;
    Profiles profiles;
    TrialStorage storage{profiles};
    Unlocks unlocks;
    Content content;
    Riders riders;
    std::shared_ptr<RecordingChannel> log = std::make_shared<RecordingChannel>();
    std::optional<profile::TimerService> timers;
    std::optional<TrialScheduler> scheduler;
    std::optional<TrialsService> service;
};

// The introduction's id carries its start in this form, so time and text must agree in both
// directions. The hours around midnight and noon are the tricky ones: 0:30 is written 12:30 AM,
// and 12:30 stays 12:30 PM. The day stands first, so 05/01 is 5 January.
TEST(TrialDate, ReadsBackTheTwelveHourFormItWrites) {
    const struct {
        DateTime time;
        const char* text;
    } cases[] = {
        {{2026, 1, 5, 0, 30, 0}, "05/01/2026 12:30 AM"},
        {{2026, 1, 5, 12, 30, 0}, "05/01/2026 12:30 PM"},
        {{2026, 1, 5, 13, 5, 0}, "05/01/2026 01:05 PM"},
        {{2026, 12, 31, 11, 59, 0}, "31/12/2026 11:59 AM"},
    };
    for (const auto& [time, text] : cases) {
        EXPECT_EQ(time.ToString(IntroductionStartPattern), text);
        EXPECT_EQ(TryParseTrialDate(text), std::optional(time)) << text;
    }
    // The same parser reads the 24-hour form of the schedules, which has dashes and no AM or PM.
    EXPECT_EQ(TryParseTrialDate("05-01-2026 16:00:00"), std::optional(DateTime(2026, 1, 5, 16, 0, 0)));
    // With AM or PM the hour must lie from 1 to 12, so 13 and 00 are refused and not wrapped
    // round.
    for (const char* bad : {"05/01/2026 13:30 PM", "05/01/2026 00:30 AM", "05/01/2026 AM", "garbage PM"}) {
        EXPECT_FALSE(TryParseTrialDate(bad)) << bad;
    }
}

TEST_F(Trials, IntroductionComesOnceAtTheServerTimeAndKeepsItsIdAcrossRestarts) {
    // Both schedules run from 1 to 31 March and are thus open at the test's date.
    collection.Schedules = std::vector<gamedata::TrialSchedule>{{Intro, "01-03-2026 00:00:00"s, "30.00:00:00"s},
                                                                {Stomp, "01-03-2026 00:00:00"s, "30.00:00:00"s}};
    EXPECT_TRUE(Scheduler().ScheduleTrials());
    // The id is the type's number, a dot and the server's time when the trial was given. A regular
    // trial has its schedule's start text there instead, just as the document writes it.
    const std::string introId = "1627064688.10/03/2026 03:45 PM";
    // The regular schedule of the introduction's type waits until the introduction is over.
    EXPECT_EQ(StoredIds(), (std::vector{introId, std::to_string(Stomp.Id()) + ".01-03-2026 00:00:00"}));
    EXPECT_EQ(storage.GetIntroductionTrialStartDate(), network.Now);
    // The end includes the claim delay: 10 March 15:45 plus seven days to play and one to claim is
    // 18 March 15:45.
    EXPECT_EQ(scheduler->IntroductionSchedule().EndDate, DateTime(2026, 3, 18, 15, 45, 0));

    // The progress serves as a mark: an entry that was wiped and added again would have lost it.
    storage.SetTrialDataAndPersist({.Id = introId, .TypeTag = Intro, .Progress = 700});
    // An id made from the present time would now read 11/03/2026 09:45 PM, so the old one can only
    // come from the stored start.
    network.Now += TimeSpan::FromHours(30);
    EXPECT_FALSE(Scheduler().ScheduleTrials()) << "a restart rebuilds the same id, so nothing is added or wiped";
    EXPECT_EQ(storage.TryGetTrialData(introId)->Progress, 700);
    EXPECT_EQ(scheduler->IntroductionSchedule().Id, introId);

    // Past its end and the claim delay it goes, and is never given again; the regular one of its type comes.
    network.Now = DateTime(2026, 3, 19, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_TRUE(Scheduler().ScheduleTrials());
    // Stomp comes first because its entry stayed in place, and the new one was added behind it.
    EXPECT_EQ(StoredIds(), (std::vector{std::to_string(Stomp.Id()) + ".01-03-2026 00:00:00",
                                        std::to_string(Intro.Id()) + ".01-03-2026 00:00:00"}));
    // The start outlives the entry. It is the sign that the introduction has been given, and
    // clearing it would bring the introduction back.
    EXPECT_EQ(storage.GetIntroductionTrialStartDate(), DateTime(2026, 3, 10, 15, 45, 0, DateTimeKind::Utc));
}

TEST_F(Trials, NothingIsScheduledOfflineOrWithoutTheServersTime) {
    // The first pair is offline, the second online without a date.
    for (const auto& [online, dated] : {std::pair{false, true}, std::pair{true, false}}) {
        network.Online = online;
        network.Dated = dated;
        EXPECT_FALSE(Scheduler().ScheduleTrials());
        EXPECT_TRUE(StoredIds().empty());
        EXPECT_EQ(storage.GetIntroductionTrialStartDate(), DateTime::MinValue()) << "online " << online;
    }
    network.Dated = true;
    EXPECT_TRUE(Scheduler().ScheduleTrials());
    // The collection has no schedules here, so the introduction is the only entry.
    ASSERT_EQ(StoredIds().size(), 1U);
    // Pings without a date afterwards leave the introduction, its progress and its tickets alone.
    const std::string id = StoredIds()[0];
    // The tickets differ from the defaults of {3, 3}, so a refill would be noticed.
    storage.SetTrialDataAndPersist({.Id = id, .TypeTag = Intro, .Progress = 40, .Tickets = std::vector<Count>{1, 0}});
    network.Dated = false;
    // The server time is MinValue now, and against it the stored start looks far ahead. That must
    // not count as a wrong start to be moved.
    EXPECT_FALSE(Scheduler().ScheduleTrials());
    EXPECT_EQ(storage.TryGetTrialData(id)->Progress, 40);
    EXPECT_EQ(storage.TryGetTrialData(id)->Tickets, (std::vector<Count>{1, 0}));
}

TEST_F(Trials, ARegularTrialLivesFromItsStartUntilTheClaimDelayAfterItsEnd) {
    // An introduction that began in 2020 is long over, which leaves only the regular schedules at
    // work.
    storage.SetIntroductionTrialStartDate(DateTime(2020, 1, 1, 0, 0, 0));
    // Surf plays from 11 to 13 March and can be claimed until the 14th. Stomp ended on 2 March,
    // and its claim time on the 3rd. The last start cannot be parsed.
    collection.Schedules = std::vector<gamedata::TrialSchedule>{{Surf, "11-03-2026 00:00:00"s, "2.00:00:00"s},
                                                                {Stomp, "01-03-2026 00:00:00"s, "1.00:00:00"s},
                                                                {Stomp, "bad date"s, "1.00:00:00"s}};
    const std::string surf = std::to_string(Surf.Id()) + ".11-03-2026 00:00:00";
    EXPECT_FALSE(Scheduler().ScheduleTrials()) << "before its start, and long after the other's end";
    // A schedule that cannot be read is logged and passed over, and the others go on.
    EXPECT_TRUE(Logged("Invalid Trial Schedule: " + std::to_string(Stomp.Id())));

    network.Now = DateTime(2026, 3, 12, 21, 0, 0, DateTimeKind::Utc);
    EXPECT_TRUE(Scheduler().ScheduleTrials());
    EXPECT_EQ(StoredIds(), std::vector{surf});
    // The timer leaves out the claim delay: from 12 March 21:00 to the end of play at midnight are
    // three hours.
    EXPECT_EQ(scheduler->TryGetTrialTimeSpan(TrialTimerId(surf)), std::optional(TimeSpan::FromHours(3)));

    network.Now = DateTime(2026, 3, 13, 12, 0, 0, DateTimeKind::Utc);
    EXPECT_FALSE(Scheduler().ScheduleTrials()) << "in its claim period it stays";
    // A trial in its claim period has a time of zero, while one that is gone has no time at all,
    // as the last check shows.
    EXPECT_EQ(scheduler->TryGetTrialTimeSpan(TrialTimerId(surf)), std::optional(TimeSpan()));

    // One second past the end of the claim period, 14 March at midnight.
    network.Now = DateTime(2026, 3, 14, 0, 0, 1, DateTimeKind::Utc);
    EXPECT_TRUE(Scheduler().ScheduleTrials());
    EXPECT_TRUE(StoredIds().empty());
    EXPECT_FALSE(scheduler->TryGetTrialTimeSpan(TrialTimerId(surf)));
}

TEST_F(Trials, AStartThatAWrongTimeLeftAheadMovesToNowWithTheProgressAndTicketsKept) {
    // A wrong server time gave the introduction two days ahead, and the player has played it since.
    network.Now += TimeSpan::FromDays(2);
    ASSERT_TRUE(Scheduler().ScheduleTrials());
    // This id carries 12 March 15:45, the start taken from the wrong time.
    const std::string wrongId = scheduler->IntroductionSchedule().Id;
    storage.SetTrialDataAndPersist({.Id = wrongId,
                                    .TypeTag = Intro,
                                    .Progress = 1234,
                                    .Tickets = std::vector<Count>{2, 1},
                                    .TicketsUsed = std::vector<Count>{1, 2}});
    // The server is right again, and the stored start now lies two days ahead of it.
    network.Now -= TimeSpan::FromDays(2);

    // True, because the entry moves to a new id although no trial is added.
    EXPECT_TRUE(Scheduler().ScheduleTrials());
    const std::string id = "1627064688.10/03/2026 03:45 PM";
    EXPECT_EQ(StoredIds(), std::vector{id});
    EXPECT_EQ(storage.GetIntroductionTrialStartDate(), network.Now);
    const profile::TrialData kept = *storage.TryGetTrialData(id);
    EXPECT_EQ(kept.Progress, 1234);
    EXPECT_EQ(kept.Tickets, (std::vector<Count>{2, 1}));
    EXPECT_EQ(kept.TicketsUsed, (std::vector<Count>{1, 2}));
    // This message writes the month first, unlike the ids, so 03/10/2026 is 10 March. One element
    // means that the repair is told once.
    EXPECT_THAT(Repairs(),
                ElementsAre(HasSubstr("it starts at 03/10/2026 15:45:00, with its progress and tickets kept")));
    // The timer under the old id must go as well, or it would run on without an entry.
    EXPECT_FALSE(timers->TryGetTimerFor(TrialTimerId(wrongId)));
    // Seven days to play and a day to claim, from now.
    EXPECT_EQ(scheduler->TryGetTrialTimeSpan(TrialTimerId(id)), std::optional(TimeSpan::FromDays(7)));

    network.Now += TimeSpan::FromDays(5);
    // On 15 March the moved trial is still in play, since it now ends on the 17th.
    EXPECT_FALSE(Scheduler().ScheduleTrials()) << "nothing more moves, and the schedule still runs";
    EXPECT_EQ(storage.TryGetTrialData(id)->Progress, 1234);
}

TEST_F(Trials, ATimerPutRightFromAWrongStartEndsWithItsScheduleNotBefore) {
    storage.SetIntroductionTrialStartDate(DateTime(2020, 1, 1, 0, 0, 0));
    // Twenty days from 1 March end on 21 March at midnight.
    collection.Schedules = std::vector<gamedata::TrialSchedule>{{Surf, "01-03-2026 00:00:00"s, "20.00:00:00"s}};
    const std::string surf = std::to_string(Surf.Id()) + ".01-03-2026 00:00:00";
    // Given at a server time three days ahead, its timer's start was later moved to the right time, cooldown kept.
    network.Now += TimeSpan::FromDays(3);
    ASSERT_TRUE(Scheduler().ScheduleTrials());
    network.Now -= TimeSpan::FromDays(3);
    const DateTime end(2026, 3, 21, 0, 0, 0); // the claim period aside
    // Given on 13 March 15:45, the timer got 7 days, 8 hours and 15 minutes. Counted from 10 March
    // 15:45 that ends on 18 March, three days before the schedule does.
    EXPECT_EQ(scheduler->TryGetTrialTimeSpan(TrialTimerId(surf)), std::optional(end - network.Now.AddDays(3)))
        << "the timer service moves the start to now, and the end three days sooner";
    storage.SetTrialDataAndPersist({.Id = surf, .TypeTag = Surf, .Progress = 900});

    // No entry comes or goes, so the result is false, yet this call sets the timer's end right.
    EXPECT_FALSE(Scheduler().ScheduleTrials());
    EXPECT_THAT(Repairs(), ElementsAre(HasSubstr("it ends with its schedule at")));
    EXPECT_EQ(scheduler->TryGetTrialTimeSpan(TrialTimerId(surf)), std::optional(end - network.Now));
    // This moment lies between the moved end, 18 March, and the true one, 21 March. A scheduler
    // that trusted the moved timer could drop the entry here.
    network.Now = DateTime(2026, 3, 19, 12, 0, 0, DateTimeKind::Utc);
    EXPECT_FALSE(Scheduler().ScheduleTrials()) << "past the end of the moved timer";
    EXPECT_EQ(storage.TryGetTrialData(surf)->Progress, 900);
}

TEST_F(Trials, ATrialWhoseRidersOutnumberTheTicketDefaultsIsLeftOutAndTheRestPlay) {
    // Index 1 is Stomp, which now has four riders but still three ticket amounts.
    collection.Trials[1].Riders.push_back(DataTag(999)); // the server's document names a fourth rider
    collection.Schedules = std::vector<gamedata::TrialSchedule>{{Stomp, "01-03-2026 00:00:00"s, "30.00:00:00"s},
                                                                {Surf, "01-03-2026 00:00:00"s, "30.00:00:00"s}};
    TrialsService& trials = Service();
    // All three are stored, Stomp too. It is left out only when the service builds its playable
    // trials.
    ASSERT_EQ(StoredIds().size(), 3U);
    std::vector<DataTag> types;
    for (const Trial& trial : trials.GetTrials()) {
        types.push_back(trial.TypeTag);
    }
    EXPECT_EQ(types, (std::vector<DataTag>{Intro, Surf}));
    EXPECT_TRUE(Logged("Missing ticket defaults for trial " + std::to_string(Stomp.Id())));
}

TEST_F(Trials, StoredListsOfAnotherLengthFallBackToTheDefaults) {
    const profile::TrialData data{.Id = "x"s,
                                  .TypeTag = Stomp,
                                  .Progress = 5,
                                  .Tickets = std::vector<Count>{0, 0},
                                  .TicketsUsed = std::vector<Count>{1, 2, 3},
                                  .WatchedAds = std::vector{true}};
    // Each stored list is judged by itself against the three riders. Tickets has two values and
    // WatchedAds one, so both fall back; TicketsUsed has three and is kept.
    const Trial trial = Trial::Create(collection.Trials[1], config.Configurations[1], data);
    ASSERT_EQ(trial.GetRiderIds(), (std::vector{RiderA, RiderB, RiderC}));
    const std::vector<TrialRider>& riders = trial.Riders->All();
    EXPECT_EQ(riders[1].Tickets, 2);
    EXPECT_EQ(riders[2].TicketsUsed, 3);
    // The stored list said true for this rider, but a list of the wrong length is dropped whole
    // and not read as far as it goes.
    EXPECT_FALSE(riders[0].WatchedAd);
    // Writing back gives a full list again, so the next save also corrects the stored length.
    EXPECT_EQ(trial.ToTrialData().Tickets, (std::vector<Count>{3, 2, 1}));
}

/// The introduction trial in hand, riders A and B with three tickets each.
struct TrialsInHand : Trials {
    TrialsInHand() {
        // The riders are set before the service is made, so that it sees them from the start.
        riders.Unlocked = {RiderA, RiderB};
        Service();
        // No schedules are set, so the first entry is the introduction; `at` throws if nothing was
        // scheduled.
        id = StoredIds().at(0);
        // Writes made while setting up do not count for the tests.
        profiles.Writes = 0;
    }
    std::string id;
};

TEST_F(TrialsInHand, TicketsAreTakenOneAtATimeAndStored) {
    service->SetTickets(id, RiderA, 1);
    EXPECT_TRUE(service->TryUseTicket(id, RiderA));
    EXPECT_EQ(service->GetTickets(id, RiderA), 0);
    const int writes = profiles.Writes;
    EXPECT_FALSE(service->TryUseTicket(id, RiderA));
    EXPECT_EQ(profiles.Writes, writes) << "a refused ticket writes nothing";
    // Tickets are stored in the riders' order: RiderA's is gone, and RiderB still has the default
    // of three.
    EXPECT_EQ(storage.TryGetTrialData(id)->Tickets, (std::vector<Count>{0, 3}));

    log->Lines.clear();
    service->AddTicket(id, RiderC);
    // RiderC is not on the introduction. The exact count is held, so a change in how often one
    // AddTicket call reports the rider fails here.
    EXPECT_EQ(std::ranges::count(log->Lines, "Rider 103 on Trial " + id + " not found exception"), 2);
    // An unknown trial is refused and logged, and nothing is thrown.
    EXPECT_FALSE(service->TryUseTicket("nothing", RiderA));
    EXPECT_TRUE(Logged("Trial nothing not found exception"));
}

TEST_F(TrialsInHand, AnAdvertsTicketAndItsMarkAreWrittenTogether) {
    service->SetTickets(id, RiderA, 0);
    const int writes = profiles.Writes;
    service->AddTicketForAdvert(id, RiderA);
    // Ticket and mark go out in one write. With two, a game that ended between them could keep the
    // ticket without the mark.
    EXPECT_EQ(profiles.Writes, writes + 1);
    const std::optional<profile::TrialData> stored = storage.TryGetTrialData(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Tickets, (std::vector<Count>{1, 3}));
    // Only RiderA's mark is set; RiderB can still watch an advert.
    EXPECT_EQ(stored->WatchedAds, (std::vector{true, false}));
}

TEST_F(TrialsInHand, ProgressRemembersWhatItWasBeforeTheLastRun) {
    service->SetProgress(id, 300);
    service->SetProgress(id, 500);
    EXPECT_EQ(service->TryGetTrial(id)->Progress, 500);
    EXPECT_EQ(service->TryGetTrial(id)->PreviousProgress, 300);
    service->SetProgress(id, 100);
    // When the progress falls from 500 to 100, the previous value becomes 100 as well and not 500,
    // so it does not stand above the progress.
    EXPECT_EQ(service->TryGetTrial(id)->PreviousProgress, 100);
    EXPECT_EQ(storage.TryGetTrialData(id)->Progress, 100);
}

TEST_F(TrialsInHand, ALadderStepIsClaimedOnce) {
    // The step stands at a score of 1000 and no progress has been set, so TryClaimLadderReward
    // does not look at the score.
    EXPECT_TRUE(service->TryClaimLadderReward(id, "step-1"));
    EXPECT_FALSE(service->TryClaimLadderReward(id, "step-1"));
    EXPECT_EQ(storage.TryGetTrialData(id)->RewardsClaimed, std::vector{"step-1"s});
}

TEST_F(TrialsInHand, TheSelectedRiderIsTheFirstUnlockedOneWithTickets) {
    // RiderA comes first and has tickets but is locked, so the choice passes to RiderB.
    riders.Unlocked = {RiderB};
    EXPECT_EQ(service->GetSelectedRider(id), RiderB);
    // Asking for the rider also stores the choice on the trial.
    EXPECT_EQ(service->TryGetTrial(id)->SelectedRider, RiderB);

    service->SetTickets(id, RiderA, 0);
    service->SetTickets(id, RiderB, 0);
    unlocks.Trials = false;
    // The old service goes first, because Service() replaces the scheduler that it refers to.
    service.reset();
    Service(); // a rebuild forgets the choice
    // No rider has a ticket left, so the answer falls back to the trial's first rider, although
    // RiderA is locked.
    EXPECT_EQ(service->GetSelectedRider(id), RiderA);
    // The fallback is only an answer. It is not kept as the choice, so a rider who gets tickets
    // later can still be picked.
    EXPECT_EQ(service->TryGetTrial(id)->SelectedRider, DataTag::None);
    EXPECT_FALSE(service->TryRefreshTrials()) << "nothing is scheduled while trials are locked";
}

// Callers can use this service like the real one: lists are empty, a ticket is refused and the
// banners have no value.
TEST(NullTrialsService, HoldsNothing) {
    NullTrialsService trials;
    EXPECT_TRUE(trials.GetTrials().empty());
    EXPECT_FALSE(trials.TryUseTicket("x", 1));
    EXPECT_FALSE(trials.GetActiveBannerReferences().has_value());
}

} // namespace
} // namespace kestrel::trials
