#include <gmock/gmock.h>

#include "core/container/DiContainer.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Files.h"
#include "gamedata/DataTags.h"
#include "net/connection/NetworkConnectionListener.h"
#include "net/connection/ServerTimeWindow.h"
#include "play/support/Play.h"
#include "profile/PlayerProfile.h"
#include "profile/timers/ServerStamps.h"
#include "standins/server/StandInServices.h"
#include "startup/Game.h"

#include <atomic>

namespace kestrel {
namespace {

using namespace testing;

/// The first ping of the game is answered with that Date, every other answer with the server's clock.
std::function<void(startup::Game&)> FirstPingDated(DateTime date) {
    // The date is captured by value, because the returned function runs after this one has ended.
    return [date](startup::Game& game) {
        // Made anew for each game, so that every game has its own first ping. It is shared because
        // the handler below is copied into a std::function, and an atomic cannot be copied.
        auto pings = std::make_shared<std::atomic<int>>(0);
        game.BuiltinServices()->Server.Intercept(
            [date, pings](const standins::ServiceRequest& request, standins::ServiceResponse& response) {
                // The path is tested first, so that requests for other paths leave the count
                // alone. The old value is compared: the first ping sees 0 and gets the date, the
                // second sees 1 and keeps its own.
                if (request.Path == "/ping" && (*pings)++ == 0) {
                    response.Date = date;
                }
            });
    };
}

// Gives the ids in the order of the stored map, and an empty list where the profile has no trials.
// Callers check the size for a trial lost or doubled, and the end of the id for the start it was
// made with.
std::vector<std::string> IntroductionTrials(const profile::Profile& stored) {
    std::vector<std::string> ids;
    if (stored.Trials) {
        for (const auto& [id, trial] : *stored.Trials) {
            if (trial.TypeTag == DataTags::Trials::BR_Trial_Intro) {
                ids.push_back(id);
            }
        }
    }
    return ids;
}

/// The lines of the game that tell of a time ignored, or of a stamp put right.
std::vector<std::string> TimeWarnings(const std::vector<std::string>& lines) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        for (const std::string_view mark :
             {"Ignored the time", "Ignored the Date", "A wrong server time had left stamps ahead"}) {
            // Leaving at the first mark found counts a line that holds two marks once, so the size
            // of the result is a number of lines.
            if (line.find(mark) != std::string::npos) {
                found.push_back(line);
                break;
            }
        }
    }
    return found;
}

// The first session gives the profile that the second is measured against. Both play the same way,
// so what differs afterwards comes from the one bad ping.
TEST(ServerTime, OneAnswerFromTheYear9999IsIgnoredWithOneWarningAndCostsNothing) {
    const SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) { veteran.Level = 4; });
    {
        Play game(Play::Online(saves));
        game.ReachHome();
        game.Step(120);
    }
    const profile::Profile before = saves.ReadProfile();
    // Without this the last check could compare two empty lists and pass.
    ASSERT_THAT(IntroductionTrials(before), SizeIs(1));
    {
        Play game(Play::Online(saves), FirstPingDated(DateTime(9999, 12, 31, 23, 59, 59, DateTimeKind::Utc)));
        // Declared after the game and so destroyed before it: the hook that writes to it must be
        // removed while both still live.
        std::atomic<int> refusals = 0;
        const auto hook = PerGame<EngineLog>().AddHook([&](LogType, std::string_view, std::string_view text) {
            // The comparison adds 1 for a matching line and 0 for any other, so a repeated warning
            // would make the sum 2.
            refusals += text.starts_with("Ignored the time 12/31/9999 23:59:59 that the ping's server answered");
        });
        game.ReachHome();
        game.Step(120);
        PerGame<EngineLog>().RemoveHook(hook);
        EXPECT_EQ(refusals, 1);
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
    const profile::Profile after = saves.ReadProfile();
    EXPECT_EQ(after.DailyMissionLastResetTimeStamp, before.DailyMissionLastResetTimeStamp);
    // Compared as ticks, so that a difference in the kind of the two dates plays no part.
    EXPECT_EQ(after.DailyMissionNextResetDateTime.Ticks(), before.DailyMissionNextResetDateTime.Ticks());
    EXPECT_EQ(IntroductionTrials(after), IntroductionTrials(before));
}

// Damages a stored profile the way a wrong server time would, lets one start mend it, and checks
// each stamp against the hour played. The season is the counterexample: its beginning also lies
// ahead, yet it has to survive untouched.
TEST(ServerTime, StampsThatAWrongServerTimeLeftAheadArePutRightAtTheNextStart) {
    // The clock of every test game, and so of its server.
    const DateTime played(2026, 12, 1, 12, 0, 0, DateTimeKind::Utc);
    constexpr int TimerId = 7;
    const struct {
        DateTime introductionStart; ///< Its trial was dropped when a wrong time ended its timer.
        // How the trial's id must end after the start, with the day before the month. A start on
        // 29 November, two days before the hour played, is kept; one in June 2028 lies ahead and
        // gives way to the hour played, 1 December.
        std::string_view introductionStartText;
    } cases[] = {
        {played.AddDays(-2), "29/11/2026 12:00 PM"},
        {DateTime(2028, 6, 1, 12, 0, 0, DateTimeKind::Utc), "01/12/2026 12:00 PM"},
    };
    // A season of the game data that begins in the spring after: its points and claimed tiers stay until the next.
    const profile::SeasonPassProfile season{std::to_string(DateTime(2027, 4, 1, 10, 0, 0).Ticks()), 500, true,
                                            std::vector<std::string>{"harbor_lights-1-free"}};
    for (const auto& [introductionStart, introductionStartText] : cases) {
        const SaveFolder saves;
        saves.WriteVeteran([&](profile::Profile& damaged) {
            damaged.SeasonPass = season;
            damaged.Level = 4;
            // The same moment as the next line's, in Unix seconds where that one is a date.
            damaged.DailyMissionLastResetTimeStamp = 253402300799;
            damaged.DailyMissionNextResetDateTime = DateTime(9999, 12, 31, 23, 59, 59, DateTimeKind::Utc);
            damaged.IntroductionTrialStartDate = introductionStart;
            // The emplace puts an empty map in place of whatever timers were stored, so timer 7 is
            // the only one and the warning can be matched by its number. It starts in 2029, more
            // than two years ahead of the clock.
            damaged.Timers.emplace().Append(
                TimerId, profile::TimerData{TimerId, DateTime(2029, 1, 1).Ticks(), TimeSpan::FromHours(1).Ticks()});
        });
        std::vector<std::string> lines;
        {
            // Declared before the game, so that it outlives it. The lock keeps the vector whole
            // should lines be logged from several threads.
            std::mutex mutex;
            Play game(Play::Online(saves));
            const auto hook = PerGame<EngineLog>().AddHook([&](LogType, std::string_view, std::string_view line) {
                const std::lock_guard lock(mutex);
                lines.emplace_back(line);
            });
            game.ReachHome();
            game.Step(120);
            PerGame<EngineLog>().RemoveHook(hook);
            EXPECT_THAT(game.Errors(), IsEmpty());
        }
        // One warning tells all that the start put right.
        const std::vector<std::string> warnings = TimeWarnings(lines);
        // Fatal, since the loop below reads the first element.
        ASSERT_THAT(warnings, SizeIs(1)) << introductionStartText;
        for (const std::string_view repaired :
             {"the timers 7 had started after it", "the daily missions' next reset moved", "the introduction trial",
              "the season pass holds the season that begins at 04/01/2027 10:00:00"}) {
            EXPECT_THAT(warnings[0], HasSubstr(repaired)) << introductionStartText;
        }
        const profile::Profile healed = saves.ReadProfile();
        EXPECT_EQ(healed.SeasonPass.Id, season.Id);
        EXPECT_EQ(healed.SeasonPass.Points, season.Points);
        EXPECT_EQ(healed.SeasonPass.ClaimedRewards, season.ClaimedRewards);
        // Play begins at 12:00, so the next 16:00 falls on the same day.
        EXPECT_EQ(healed.DailyMissionNextResetDateTime.Ticks(), DateTime(2026, 12, 1, 16, 0, 0).Ticks());
        // The last reset may lie anywhere from the 16:00 before, on 30 November, to a few minutes
        // after the start.
        EXPECT_GE(healed.DailyMissionLastResetTimeStamp, DateTime(2026, 11, 30, 16, 0, 0).ToUnixSeconds());
        EXPECT_LE(healed.DailyMissionLastResetTimeStamp, played.AddMinutes(5).ToUnixSeconds());
        const std::vector<std::string> introductions = IntroductionTrials(healed);
        ASSERT_THAT(introductions, SizeIs(1)) << introductionStartText;
        EXPECT_THAT(introductions[0], EndsWith(introductionStartText));
        const profile::TimerData* timer = healed.Timers->Find(TimerId);
        // Find gives a pointer, so a dropped timer has to stop the test here, before the reads
        // below.
        ASSERT_TRUE(timer);
        // A mended timer starts again at the present. The clock moves on during play, hence a
        // range of five minutes and no exact value.
        EXPECT_GE(timer->ServerTimeAsTicks, played.Ticks());
        EXPECT_LT(timer->ServerTimeAsTicks, played.AddMinutes(5).Ticks());
    }
}

/// Every answer of the services is dated `offset` from their clock, or carries `text` for a Date.
std::function<void(startup::Game&)> EveryAnswerDated(TimeSpan offset, std::optional<std::string> text) {
    return [offset, text](startup::Game& game) {
        game.BuiltinServices()->Server.Intercept(
            [offset, text](const standins::ServiceRequest& request, standins::ServiceResponse& response) {
                // Worked out for each request, so the error keeps its size while the clock moves
                // on.
                response.Date = request.Now + offset;
                response.DateText = text;
            });
    };
}

// What a wrong time could cost the player, taken out of a profile so that two moments can be
// compared with one ==. The other stamps of the profile may move from start to start and are left
// out.
struct Kept {
    std::vector<std::string> Introductions;
    int Progress = 0;
    std::vector<Count> Tickets;
    std::vector<std::pair<DataTag, int>> Missions;
    std::int64_t NextReset = 0;
    std::optional<std::string> Season;
    int SeasonPoints = 0;

    static Kept From(const profile::Profile& stored) {
        // Sets the first member only; the others keep their defaults, which stand for a profile
        // without an introduction trial.
        Kept kept{IntroductionTrials(stored)};
        if (!kept.Introductions.empty()) {
            // The id was just read from this same map, so Find has an entry to point to.
            const profile::TrialData& trial = *stored.Trials->Find(kept.Introductions[0]);
            kept.Progress = trial.Progress;
            kept.Tickets = trial.Tickets.value_or(std::vector<Count>());
        }
        // value_or returns by value, and the loop keeps that temporary alive to its end. Where
        // there are no missions it gives no rounds.
        for (const auto& [id, mission] :
             stored.DailyMissions.value_or(OrderedMap<DataTag, profile::MissionProgress>())) {
            kept.Missions.emplace_back(id, mission.Progress);
        }
        kept.NextReset = stored.DailyMissionNextResetDateTime.Ticks();
        kept.Season = stored.SeasonPass.Id;
        kept.SeasonPoints = stored.SeasonPass.Points;
        return kept;
    }
    // Compares member by member, the lists in order: the same missions in another order count as a
    // difference.
    bool operator==(const Kept&) const = default;
};

// GoogleTest finds this by its name and argument when a comparison fails. Of the lists it prints
// only the sizes, so two unequal values can read the same, for instance when one ticket's amount
// differs.
void PrintTo(const Kept& kept, std::ostream* out) {
    *out << kept.Introductions.size() << " introductions, progress " << kept.Progress << ", " << kept.Tickets.size()
         << " tickets, " << kept.Missions.size() << " missions, next reset " << kept.NextReset << ", season "
         << kept.Season.value_or("none") << " with " << kept.SeasonPoints << " points";
}

// For each case a right start builds the profile, the test gives it progress worth losing, then
// one start runs at the wrong time and one at the right time again. After both the profile must
// equal what was written.
TEST(ServerTime, AServerTimeWrongEitherWayForOneStartCostsNoProgressAndIsOneWarning) {
    const TimeSpan hours = TimeSpan::FromHours(2), day = TimeSpan::FromDays(1), months = TimeSpan::FromDays(61);
    const struct {
        TimeSpan offset;
        std::optional<std::string> text;
        std::string_view warning;
    } cases[] = {
        {-hours, {}, "behind the device's clock"},
        {-day, {}, "behind the device's clock"},
        {-months, {}, "behind the device's clock"},
        {hours, {}, "ahead of the device's clock"},
        {day, {}, "ahead of the device's clock"},
        {months, {}, "ahead of the device's clock"},
        {{}, "yesterday at noon", "Ignored the Date \"yesterday at noon\""},
    };
    // Inside the times that the build trusts, so that only the other witnesses can tell a wrong one.
    drive::DriverOptions options;
    for (const auto& [offset, text, warning] : cases) {
        const std::string name = text ? *text : offset.ToString();
        const SaveFolder saves;
        saves.WriteVeteran([](profile::Profile& veteran) { veteran.Level = 4; });
        options = Play::Online(saves);
        // Noon on the 92nd day after the build date: a build of 1 March gives 1 June, 12:00.
        // Sixty-one days back from there is still 31 days after the build. All games of a case
        // start at this clock, so no reset falls due merely because days have passed.
        options.Clock = net::ServerTimeWindow::BuildDate().Date().AddDays(92).AddHours(12).WithKind(DateTimeKind::Utc);
        {
            Play game(options);
            game.ReachHome();
            game.Step(120);
        }
        profile::Profile played = saves.ReadProfile();
        const std::vector<std::string> introductions = IntroductionTrials(played);
        ASSERT_THAT(introductions, SizeIs(1)) << name;
        profile::TrialData& trial = *played.Trials->Find(introductions[0]);
        // A value of its own tells the kept trial from one begun anew.
        trial.Progress = 1234;
        // Keeps the number of tickets and sets each to 1; a trial without a ticket list gets two.
        trial.Tickets = std::vector<Count>(trial.Tickets.value_or(std::vector<Count>(2)).size(), 1);
        // With no missions the loop below would do nothing and the comparison would say nothing
        // about them.
        ASSERT_TRUE(played.DailyMissions && !played.DailyMissions->empty()) << name;
        for (auto& [id, mission] : *played.DailyMissions) {
            mission.Progress = 1;
        }
        ASSERT_TRUE(played.SeasonPass.Id) << name;
        played.SeasonPass.Points = 300;
        // Replaces the file between two sessions, while no game is open to write over it.
        WriteFile(saves.Path() / "profile", played.ToText());
        const Kept before = Kept::From(played);

        // The wrong start comes first, so that the right one also shows damage that only appears
        // once the time is right again.
        for (const bool wrong : {true, false}) {
            std::vector<std::string> lines;
            std::mutex mutex;
            {
                // Both arms of the conditional need one type, hence the empty std::function
                // spelled out.
                Play game(options, wrong ? EveryAnswerDated(offset, text) : std::function<void(startup::Game&)>());
                const auto hook = PerGame<EngineLog>().AddHook([&](LogType, std::string_view, std::string_view line) {
                    const std::lock_guard lock(mutex);
                    lines.emplace_back(line);
                });
                game.ReachHome();
                game.Step(600);
                PerGame<EngineLog>().RemoveHook(hook);
                EXPECT_THAT(game.Errors(), IsEmpty()) << name;
            }
            const std::vector<std::string> warnings = TimeWarnings(lines);
            if (wrong) {
                ASSERT_THAT(warnings, SizeIs(1)) << name;
                EXPECT_THAT(warnings[0], HasSubstr(warning)) << name;
            } else {
                EXPECT_THAT(warnings, IsEmpty()) << name << " at the right time again";
            }
            // Read after the session's scope has closed, so it covers what the game stores on its
            // way out.
            EXPECT_EQ(Kept::From(saves.ReadProfile()), before) << name << (wrong ? "" : " at the right time again");
        }
    }
}

// Two days behind is believed as long as no stamp speaks against it. A profile put in place during
// play brings such a stamp, and the time has to be judged again without a restart.
TEST(ServerTime, AProfileLoadedFromTheCloudInTheGameJudgesTheServersTimeByItsStamps) {
    // Inside the times that the build trusts, two days behind the device and with no stamps to refute it, the
    // server is believed.
    const DateTime played =
        net::ServerTimeWindow::BuildDate().Date().AddDays(92).AddHours(12).WithKind(DateTimeKind::Utc);
    const SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) { veteran.Level = 4; });
    drive::DriverOptions options = Play::Online(saves);
    options.Clock = played;
    Play game(options, EveryAnswerDated(-TimeSpan::FromDays(2), {}));
    std::vector<std::string> lines;
    std::mutex mutex;
    const auto hook = PerGame<EngineLog>().AddHook([&](LogType, std::string_view, std::string_view line) {
        const std::lock_guard lock(mutex);
        lines.emplace_back(line);
    });
    game.ReachHome();
    net::NetworkConnectionListener& listener = PerGame<net::NetworkConnectionListener>();
    // The server's time stands about two days behind; the limit of one day leaves room for the
    // minutes played.
    ASSERT_LT(listener.ServerTime(), played.AddDays(-1));
    EXPECT_THAT(TimeWarnings(lines), IsEmpty());

    // The cloud's copy was played at the right time since.
    profile::PlayerProfile& player = game.Game().Entry().Container().Get<profile::PlayerProfile>();
    profile::Profile cloud = player.AsProfile();
    // The only change to the copy: a stamp two days ahead of the time the game believes.
    cloud.DailyMissionLastResetTimeStamp = played.ToUnixSeconds();
    player.Replace(cloud);
    game.Step(60);
    // The lines and the mutex were declared after the game and die before it, so the hook cannot
    // stay until the end.
    PerGame<EngineLog>().RemoveHook(hook);
    EXPECT_GE(listener.ServerTime(), played);
    EXPECT_LT(listener.ServerTime(), played.AddMinutes(10));
    const std::vector<std::string> warnings = TimeWarnings(lines);
    ASSERT_THAT(warnings, SizeIs(1));
    EXPECT_THAT(warnings[0], HasSubstr("behind the stored stamps of " + played.ToString()));
}

// Here the device is the wrong witness. The stamps and the server agree, and together they must
// prevail over its clock.
TEST(ServerTime, ADeviceClockAYearBehindTheStampsDoesNotOutweighAServerThatAgreesWithThem) {
    const DateTime right =
        net::ServerTimeWindow::BuildDate().Date().AddDays(400).AddHours(12).WithKind(DateTimeKind::Utc);
    const SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) { veteran.Level = 4; });
    drive::DriverOptions options = Play::Online(saves);
    // Two sessions a day apart, each closed at the end of its round, leave stamps up to the second
    // day in the profile.
    for (const int day : {0, 1}) {
        options.Clock = right.AddDays(day);
        Play game(options);
        game.ReachHome();
        game.Step(120);
    }
    ASSERT_GE(profile::LatestServerStamp(saves.ReadProfile()), right.AddDays(1)) << "the two starts stamped it";

    // The first answer comes before the profile, and so its stamps, is read.
    options.Clock = right.AddDays(2).AddYears(-1);
    // The difference is one year, 365 or 366 days. Added to a clock set back by that year, it
    // dates the answers at the right day again.
    Play game(options, EveryAnswerDated(right.AddDays(2) - *options.Clock, {}));
    game.ReachHome();
    const DateTime server = PerGame<net::NetworkConnectionListener>().ServerTime();
    EXPECT_GE(server, right.AddDays(2));
    EXPECT_LT(server, right.AddDays(2).AddMinutes(5));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel
