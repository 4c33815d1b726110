#include <gmock/gmock.h>

#include "engine/base/EngineLog.h"
#include "engine/base/Files.h"
#include "gamedata/DataTags.h"
#include "net/connection/ServerTimeWindow.h"
#include "play/support/Play.h"
#include "standins/server/StandInServices.h"
#include "startup/Game.h"

#include <atomic>

namespace kestrel {
namespace {

using namespace testing;

/// The first ping of the game is answered with that Date, every other answer with the server's clock.
std::function<void(startup::Game&)> FirstPingDated(DateTime date) {
    return [date](startup::Game& game) {
        auto pings = std::make_shared<std::atomic<int>>(0);
        game.BuiltinServices()->Server.Intercept(
            [date, pings](const standins::ServiceRequest& request, standins::ServiceResponse& response) {
                if (request.Path == "/ping" && (*pings)++ == 0) {
                    response.Date = date;
                }
            });
    };
}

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

TEST(ServerTime, OneAnswerFromTheYear9999IsIgnoredWithOneWarningAndCostsNothing) {
    const SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) { veteran.Level = 4; });
    {
        Play game(Play::Online(saves));
        game.ReachHome();
        game.Step(120);
    }
    const profile::Profile before = saves.ReadProfile();
    ASSERT_THAT(IntroductionTrials(before), SizeIs(1));
    {
        Play game(Play::Online(saves), FirstPingDated(DateTime(9999, 12, 31, 23, 59, 59, DateTimeKind::Utc)));
        std::atomic<int> refusals = 0;
        const auto hook = PerGame<EngineLog>().AddHook([&](LogType, std::string_view, std::string_view text) {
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
    EXPECT_EQ(after.DailyMissionNextResetDateTime.Ticks(), before.DailyMissionNextResetDateTime.Ticks());
    EXPECT_EQ(IntroductionTrials(after), IntroductionTrials(before));
}

TEST(ServerTime, StampsThatAWrongServerTimeLeftAheadArePutRightAtTheNextStart) {
    // The clock of every test game, and so of its server.
    const DateTime played(2026, 12, 1, 12, 0, 0, DateTimeKind::Utc);
    constexpr int TimerId = 7;
    const struct {
        DateTime introductionStart; ///< Its trial was dropped when a wrong time ended its timer.
        std::string_view introductionStartText;
    } cases[] = {
        {played.AddDays(-2), "29/11/2026 12:00 PM"},
        {DateTime(2028, 6, 1, 12, 0, 0, DateTimeKind::Utc), "01/12/2026 12:00 PM"},
    };
    for (const auto& [introductionStart, introductionStartText] : cases) {
        const SaveFolder saves;
        saves.WriteVeteran([&](profile::Profile& damaged) {
            damaged.Level = 4;
            damaged.DailyMissionLastResetTimeStamp = 253402300799;
            damaged.DailyMissionNextResetDateTime = DateTime(9999, 12, 31, 23, 59, 59, DateTimeKind::Utc);
            damaged.IntroductionTrialStartDate = introductionStart;
            damaged.Timers.emplace().Append(
                TimerId, profile::TimerData{TimerId, DateTime(2029, 1, 1).Ticks(), TimeSpan::FromHours(1).Ticks()});
        });
        {
            Play game(Play::Online(saves));
            game.ReachHome();
            game.Step(120);
            EXPECT_THAT(game.Errors(), IsEmpty());
        }
        const profile::Profile healed = saves.ReadProfile();
        EXPECT_EQ(healed.DailyMissionNextResetDateTime.Ticks(), DateTime(2026, 12, 1, 16, 0, 0).Ticks());
        EXPECT_GE(healed.DailyMissionLastResetTimeStamp, DateTime(2026, 11, 30, 16, 0, 0).ToUnixSeconds());
        EXPECT_LE(healed.DailyMissionLastResetTimeStamp, played.AddMinutes(5).ToUnixSeconds());
        const std::vector<std::string> introductions = IntroductionTrials(healed);
        ASSERT_THAT(introductions, SizeIs(1)) << introductionStartText;
        EXPECT_THAT(introductions[0], EndsWith(introductionStartText));
        const profile::TimerData* timer = healed.Timers->Find(TimerId);
        ASSERT_TRUE(timer);
        EXPECT_GE(timer->ServerTimeAsTicks, played.Ticks());
        EXPECT_LT(timer->ServerTimeAsTicks, played.AddMinutes(5).Ticks());
    }
}

/// Every answer of the services is dated `offset` from their clock, or carries `text` for a Date.
std::function<void(startup::Game&)> EveryAnswerDated(TimeSpan offset, std::optional<std::string> text) {
    return [offset, text](startup::Game& game) {
        game.BuiltinServices()->Server.Intercept(
            [offset, text](const standins::ServiceRequest& request, standins::ServiceResponse& response) {
                response.Date = request.Now + offset;
                response.DateText = text;
            });
    };
}

/// The lines of the game that tell of a time ignored, or of a stamp put right.
std::vector<std::string> TimeWarnings(const std::vector<std::string>& lines) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        for (const std::string_view mark :
             {"Ignored the time", "Ignored the Date", "had started after the server's time", "were stamped ahead",
              "introduction trial was to start", "was missing while it runs", "it ends with its schedule"}) {
            if (line.find(mark) != std::string::npos) {
                found.push_back(line);
                break;
            }
        }
    }
    return found;
}

struct Kept {
    std::vector<std::string> Introductions;
    int Progress = 0;
    std::vector<int> Tickets;
    std::vector<std::pair<DataTag, int>> Missions;
    std::int64_t NextReset = 0;

    static Kept From(const profile::Profile& stored) {
        Kept kept{IntroductionTrials(stored)};
        if (!kept.Introductions.empty()) {
            const profile::TrialData& trial = *stored.Trials->Find(kept.Introductions[0]);
            kept.Progress = trial.Progress;
            kept.Tickets = trial.Tickets.value_or(std::vector<int>());
        }
        for (const auto& [id, mission] :
             stored.DailyMissions.value_or(OrderedMap<DataTag, profile::MissionProgress>())) {
            kept.Missions.emplace_back(id, mission.Progress);
        }
        kept.NextReset = stored.DailyMissionNextResetDateTime.Ticks();
        return kept;
    }
    bool operator==(const Kept&) const = default;
};

void PrintTo(const Kept& kept, std::ostream* out) {
    *out << kept.Introductions.size() << " introductions, progress " << kept.Progress << ", " << kept.Tickets.size()
         << " tickets, " << kept.Missions.size() << " missions, next reset " << kept.NextReset;
}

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
        trial.Progress = 1234;
        trial.Tickets = std::vector<int>(trial.Tickets.value_or(std::vector<int>(2)).size(), 1);
        ASSERT_TRUE(played.DailyMissions && !played.DailyMissions->empty()) << name;
        for (auto& [id, mission] : *played.DailyMissions) {
            mission.Progress = 1;
        }
        WriteFile(saves.Path() / "profile", played.ToText());
        const Kept before = Kept::From(played);

        for (const bool wrong : {true, false}) {
            std::vector<std::string> lines;
            std::mutex mutex;
            {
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
            EXPECT_EQ(Kept::From(saves.ReadProfile()), before) << name << (wrong ? "" : " at the right time again");
        }
    }
}

} // namespace
} // namespace kestrel
